#include "include_Z/Controls/Controller.h"

#include "include_Z/Character/ZInput.h"
#include "system/InputManager.h"

#include "morvane/poison_clock.h"

namespace {

Controller::map_struct sMaps[Controller::kNumPlayers];
int sKeyNum[Controller::kNumPlayers] = {0, 1};
int sPadNum[Controller::kNumPlayers] = {0, 1};

bool ValidPlayer(int player) {
    return player >= 0 && player < Controller::kNumPlayers;
}

}  // namespace

bool Controller::GetZInput(InputManager* /*input*/, int /*player*/, ZInput& out) {
    out.Init();
    return true;
}

bool Controller::IsPlayerAssigned(int /*player*/) {
    return true;
}
bool Controller::ReAssignPlayer(int /*player*/) {
    return true;
}
bool Controller::IsRemoteMultiP2Mode() {
    return false;
}

Controller::map_struct* Controller::GetMap(int index) {
    return ValidPlayer(index) ? &sMaps[index] : nullptr;
}

int Controller::GetKeyNum(int player) {
    return ValidPlayer(player) ? sKeyNum[player] : -1;
}

void Controller::SetKeyNum(int player, int keyboard) {
    if (ValidPlayer(player)) {
        sKeyNum[player] = keyboard;
    }
}

int Controller::GetPadNum(int player) {
    return ValidPlayer(player) ? sPadNum[player] : -1;
}

void Controller::SetPadNum(int player, int slot) {
    if (ValidPlayer(player)) {
        sPadNum[player] = slot;
    }
}

int Controller::GetFirstKeyButtonPressed(const InputManager* input) {
    for (int key = 0; key < kNoKey; ++key) {
        if (input->GetRawKeyWasPressed(key)) {
            return key;
        }
    }
    return kNoKey;
}

int Controller::GetFirstMappablePadButtonPressed(const InputManager* input, int player) {
    static const int kOrder[] = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 0,  1,  2,  3,  4,  5,
                                 29, 28, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    const int slot = GetPadNum(player);
    if (!input->IsGamepadConnected(slot)) {
        return kNoPadInput;
    }
    for (int id : kOrder) {
        if (input->GetRawGamepadInputWasPressed(slot, id)) {
            return id;
        }
    }
    return kNoPadInput;
}
