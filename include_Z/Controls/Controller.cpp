/*
 * Keeps the two players' key layouts, pad maps, device numbers and previous inputs for the whole
 * process, and serves lookups and assignments on them. A lookup by name goes from the name to a
 * ButtonEnum, then to a storage slot, then to the entry; an unknown name or value ends at Light
 * Punch instead of failing. Keyboards are reached through a number held per player, with -1 for
 * none, while pad maps are indexed by the player directly. At start player n has device n and the
 * default bindings.
 */
#include "include_Z/Controls/Controller.h"

#include "include_Z/Controls/ControllerSceneQueries.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Controls/impl/ControllerState.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace controller_state {

namespace {

// Device 0 marks the entry as a key. The loop counts in ButtonEnum order, so it writes through
// ButtonFor, which puts each default in its storage slot.
Map MakeKeyboardLayout(int layout) {
    Map map;
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<Map::ButtonEnum>(action);
        map.ButtonFor(a) = {0, DefaultButtons::Key(layout, a)};
    }
    return map;
}

Map MakePadMap() {
    Map map;
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<Map::ButtonEnum>(action);
        map.ButtonFor(a) = {1, DefaultButtons::PadInput(a)};
    }
    return map;
}

ZInput NeutralMatchAnything() {
    ZInput input;
    input.Init();
    input.SetDir(ZInput::kDirNeutral);
    return input;
}

}  // namespace

int gKeyNum[Controller::kNumPlayers] = {0, 1};
int gPadNum[Controller::kNumPlayers] = {0, 1};
bool gMultiP2Swap = false;
// These initialisers run code during static initialisation. ButtonFor can be called that early
// because the only table it reads, kStorageSlot, is constexpr and ready before any dynamic
// initialisation.
Map gKeyboardLayouts[Controller::kNumKeyboards] = {MakeKeyboardLayout(0), MakeKeyboardLayout(1)};
Map gPadMaps[Controller::kNumPlayers] = {MakePadMap(), MakePadMap()};
ZInput gPrevFightInputs[Controller::kNumPlayers] = {NeutralMatchAnything(), NeutralMatchAnything()};
ZInput gPrevMenuInputs[Controller::kNumPlayers] = {NeutralMatchAnything(), NeutralMatchAnything()};
bool gUseMenuMappingThisFrame[Controller::kNumPlayers] = {};
bool gCircleIsNotCancelThisFrame[Controller::kNumPlayers] = {};

}  // namespace controller_state

using namespace controller_state;

namespace {

struct ActionNames {
    const char* name;
    // The short direction name, or null.
    const char* alias;
};

// Indexed by ButtonEnum.
constexpr ActionNames kActionNames[Map::NumButtons] = {
    {"D-Pad Up", "Up"},           {"D-Pad Down", "Down"},         {"D-Pad Left", "Left"},
    {"D-Pad Right", "Right"},     {"Analog Up", nullptr},         {"Analog Down", nullptr},
    {"Analog Left", nullptr},     {"Analog Right", nullptr},      {"Light Punch", nullptr},
    {"Medium Punch", nullptr},    {"Hard Punch", nullptr},        {"Light Kick", nullptr},
    {"Medium Kick", nullptr},     {"Hard Kick", nullptr},         {"Start Button", nullptr},
    {"Select Button", nullptr},   {"Macro 1", nullptr},           {"Macro 2", nullptr},
    {"Right Analog Up", nullptr}, {"Right Analog Down", nullptr},
};

// Storage slot by ButtonEnum: punches and kicks interleave by strength.
constexpr int kStorageSlot[Map::NumButtons] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  10,
                                               12, 9, 11, 13, 14, 15, 16, 17, 18, 19};

// The match is exact and case-sensitive; "Up" and "D-Pad Up" both give 0. A misspelt name is not
// reported, so a caller that writes through the result changes the Light Punch binding.
Map::ButtonEnum ActionByName(const std::string& name) {
    for (int action = 0; action < Map::NumButtons; ++action) {
        const ActionNames& names = kActionNames[action];
        if (name == names.name || (names.alias != nullptr && name == names.alias)) {
            return static_cast<Map::ButtonEnum>(action);
        }
    }
    return Map::LightPunch;
}

// The no-pad mark -1 is not a valid slot here, so AssignPadToPlayer tests for it separately.
bool ValidPadSlot(int slot) {
    return slot >= 0 && slot < InputManager::kNumGamepads;
}

}  // namespace

Controller::ks_struct& Controller::map_struct::ButtonFor(const std::string& name) {
    return ButtonFor(ActionByName(name));
}

const Controller::ks_struct& Controller::map_struct::ButtonFor(const std::string& name) const {
    return ButtonFor(ActionByName(name));
}

Controller::ks_struct& Controller::map_struct::ButtonFor(ButtonEnum action) {
    return entries[StorageSlot(action)];
}

const Controller::ks_struct& Controller::map_struct::ButtonFor(ButtonEnum action) const {
    return entries[StorageSlot(action)];
}

// The range check keeps the table index in bounds. MediumPunch (9) maps to slot 10 and LightKick
// (11) to slot 9, so code that indexes `entries` directly must go through this.
int Controller::map_struct::StorageSlot(ButtonEnum action) {
    const int valid = action >= 0 && action < NumButtons ? action : LightPunch;
    return kStorageSlot[valid];
}

const char* Controller::map_struct::ActionName(ButtonEnum action) {
    return action >= 0 && action < NumButtons ? kActionNames[action].name : "";
}

// Relies on the four stick directions following the four D-Pad ones in the same order, StickUp (4)
// places later: "D-Pad Left" is found at d = 2 and answers name 6, "Analog Left". Short names such
// as "Left" and the right-stick names do not match.
const char* Controller::map_struct::GetGamepadDirectionStringEquivalent(const std::string& name) {
    for (int d = Up; d <= Right; ++d) {
        if (name == kActionNames[d].name) {
            return kActionNames[d + StickUp].name;
        }
        if (name == kActionNames[d + StickUp].name) {
            return kActionNames[d].name;
        }
    }
    return "NOTMAPPED";
}

// The pointer leads to the live layout, so a write through it changes the binding for every later
// reader.
Controller::map_struct* Controller::GetKeyboardLayout(int keyboard) {
    return keyboard >= 0 && keyboard < kNumKeyboards ? &gKeyboardLayouts[keyboard] : nullptr;
}

Controller::map_struct* Controller::GetPadMap(int player) {
    return ValidPlayer(player) ? &gPadMaps[player] : nullptr;
}

int Controller::GetPadNum(int player) {
    return ValidPlayer(player) ? gPadNum[player] : -1;
}

int Controller::GetKeyNum(int player) {
    return ValidPlayer(player) ? gKeyNum[player] : -1;
}

// Each element is judged alone: {2, 7} gives the first player slot 2 and logs the 7, leaving the
// second player as before. A value below -1 is skipped without a log line. Both players may hold
// the same slot.
void Controller::AssignPadToPlayer(const int (&slots)[kNumPlayers]) {
    for (int player = 0; player < kNumPlayers; ++player) {
        const int slot = slots[player];
        if (slot == -1 || ValidPadSlot(slot)) {
            gPadNum[player] = slot;
        } else if (slot >= InputManager::kNumGamepads) {
            ZOutputFunc("AssignPadToPlayer: no pad slot %d, player %d unchanged\n", slot, player);
        }
    }
}

void Controller::AssignKeyToPlayer(const int (&keyboards)[kNumPlayers]) {
    for (int player = 0; player < kNumPlayers; ++player) {
        const int keyboard = keyboards[player];
        if (keyboard >= -1 && keyboard < kNumKeyboards) {
            ZOutputFunc("Assigning KEY %d to PLAYER %d\n", keyboard, player);
            gKeyNum[player] = keyboard;
        } else if (keyboard >= kNumKeyboards) {
            ZOutputFunc("AssignKeyToPlayer: no keyboard %d, player %d unchanged\n", keyboard,
                        player);
        }
    }
}

int Controller::GetPadAssignment(int slot) {
    // Without this check -1 would match a player who has no pad, whose number is also -1.
    if (!ValidPadSlot(slot)) {
        return -1;
    }
    for (int player = 0; player < kNumPlayers; ++player) {
        if (gPadNum[player] == slot) {
            return player;
        }
    }
    return -1;
}

// Leaves the device numbers alone; passing -1 to AssignPadToPlayer or AssignKeyToPlayer is what
// takes a device away.
void Controller::UnAssignPlayer(unsigned /*player*/) {}

bool Controller::ReAssignPlayer(unsigned /*player*/) {
    return true;
}

bool Controller::IsPlayerAssigned(unsigned /*player*/) {
    return true;
}

void Controller::SetRemoteMultiP2Mode(bool on) {
    ZOutputFunc("Controller::SetRemoteMultiP2Mode - %d\n", on ? 1 : 0);
    gMultiP2Swap = on;
    ControllerSceneQueries::Get().SendBannerMessage("Global", "StayBanner1", "");
}

bool Controller::IsRemoteMultiP2Mode() {
    return gMultiP2Swap;
}
