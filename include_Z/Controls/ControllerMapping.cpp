// Controller: the button configuration screen's remappings and its questions about the maps.
// "Own keyboard layout" is the layout of the player's own index, whichever keyboard the player
// is assigned.

#include <string>
#include <utility>
#include <vector>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/impl/ControllerState.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace controller_state;

namespace {

bool ValidKeyCode(int key) {
    return key >= 0 && key < InputManager::kNumKeys;
}

bool ValidPadCode(int input) {
    return input >= 0 && input < InputManager::kNumGamepadInputs;
}

Map::ButtonEnum Action(int i) {
    return static_cast<Map::ButtonEnum>(i);
}

// Writes into entry i, or into its D-Pad/Analog pair when i is a direction action.
void WriteKeyEntryOrPair(Map* map, int i, Controller::ks_struct value) {
    if (IsDirectionAction(i)) {
        const int dpad = i % 4;
        map->ButtonFor(Action(dpad)) = value;
        map->ButtonFor(Action(dpad + Map::StickUp)) = value;
    } else {
        map->ButtonFor(Action(i)) = value;
    }
}

bool IsDpadKeyOfEitherLayout(int code) {
    for (const Map& layout : gKeyboardLayouts) {
        for (int d = Map::Up; d <= Map::Right; ++d) {
            if (layout.ButtonFor(Action(d)).code == code) {
                return true;
            }
        }
    }
    return false;
}

// The D-Pad name and the Analog name of a direction action.
bool DirectionNames(const std::string& action, std::string* dpad, std::string* analog) {
    const std::string counterpart = Map::GetGamepadDirectionStringEquivalent(action);
    if (counterpart == "NOTMAPPED") {
        return false;
    }
    const bool isDpad = action.rfind("D-Pad", 0) == 0;
    *dpad = isDpad ? action : counterpart;
    *analog = isDpad ? counterpart : action;
    return true;
}

// A key whose old binding was a d-pad key moves the action and, for a direction, its
// counterpart. A non-direction action has no counterpart: only the action is set, so no other
// binding is overwritten.
void SetMappedKey(int player, const std::string& action, bool coupled, int key) {
    const auto id = static_cast<InputManager::KeyId>(key);
    std::string dpad;
    std::string analog;
    if (coupled && DirectionNames(action, &dpad, &analog)) {
        Controller::SetButton(player, dpad, id);
        Controller::SetButton(player, analog, id);
    } else {
        Controller::SetButton(player, action, id);
    }
}

struct WalkResult {
    bool conflict = false;
};

// Swaps `key` away from the own-layout action holding it (writing `old` there) or notes a
// conflict with the other player's layout.
WalkResult WalkKeys(int player, const std::string& action, int key, Controller::ks_struct old) {
    Map& own = gKeyboardLayouts[player];
    const Map& other = gKeyboardLayouts[player == 0 ? 1 : 0];
    WalkResult result;
    for (int i = 0; i < Map::NumButtons; ++i) {
        if (own.ButtonFor(Action(i)).code == key) {
            WriteKeyEntryOrPair(&own, i, old);
            ZOutputFunc("Swapped %s with %s\n", action.c_str(), Map::ActionName(Action(i)));
            return result;
        }
        if (other.ButtonFor(Action(i)).code == key) {
            result.conflict = true;
        }
    }
    if (!result.conflict) {
        ZOutputFunc("Mapped %s\n", action.c_str());
    }
    return result;
}

int FirstPressedKeyFromOne(const InputManager* input) {
    for (int key = 1; key < InputManager::kNumKeys; ++key) {
        if (input->GetRawKeyWasPressed(key)) {
            return key;
        }
    }
    return 0;
}

bool IsPadDirectionInput(const Map& pad, int code) {
    for (int i = Map::Up; i <= Map::StickRight; ++i) {
        if (pad.ButtonFor(Action(i)).code == code) {
            return true;
        }
    }
    return false;
}

// `code` in d-pad form (0-3) and in left-stick form.
int AsDpad(int code) {
    return InputManager::IsDpadDirection(code) ? code
                                               : InputManager::GetGamepadDirectionEquivalent(code);
}
int AsStick(int code) {
    return InputManager::IsDpadDirection(code) ? InputManager::GetGamepadDirectionEquivalent(code)
                                               : code;
}

}  // namespace

void Controller::SetButton(int player, const std::string& action, InputManager::KeyId key) {
    if (!ValidPlayer(player) || !ValidKeyCode(key)) {
        ZOutputFunc("SetButton: refused key %d for player %d\n", static_cast<int>(key), player);
        return;
    }
    gKeyboardLayouts[player].ButtonFor(action) = {0, key};
}

void Controller::SetButton(int player, const std::string& action,
                           InputManager::GamepadInputId input) {
    if (!ValidPlayer(player) || !ValidPadCode(input)) {
        ZOutputFunc("SetButton: refused pad input %d for player %d\n", static_cast<int>(input),
                    player);
        return;
    }
    gPadMaps[player].ButtonFor(action) = {1, input};
}

int Controller::MapKey(int player, const std::string& action, InputManager::KeyId key) {
    if (!ValidPlayer(player) || gPadNum[player] == -1 || !ValidKeyCode(key)) {
        return 0;
    }
    const ks_struct old = gKeyboardLayouts[player].ButtonFor(action);
    const bool coupled = IsDpadKeyOfEitherLayout(old.code);
    if (WalkKeys(player, action, key, old).conflict) {
        ZOutputFunc(
            "Cant Map this key. Already Mapped by other player. Just map to previous key.\n");
        return old.code;
    }
    SetMappedKey(player, action, coupled, key);
    return key;
}

int Controller::MapKey(const InputManager* input, int player, const std::string& action,
                       bool* refused) {
    if (!ValidPlayer(player) || gKeyNum[player] < 0) {
        return 0;
    }
    const int key = FirstPressedKeyFromOne(input);
    if (key == 0) {
        return 0;
    }
    const ks_struct old = gKeyboardLayouts[player].ButtonFor(action);
    const bool coupled = IsDpadKeyOfEitherLayout(old.code);
    if (WalkKeys(player, action, key, old).conflict) {
        *refused = true;
    }
    if (*refused) {
        ZOutputFunc("This key is owned and CANT be mapped by player %d\n", player);
        return key;
    }
    SetMappedKey(player, action, coupled, key);
    return key;
}

int Controller::MapButton(int player, const std::string& action,
                          InputManager::GamepadInputId input) {
    if (!ValidPlayer(player) || gPadNum[player] == -1 || !ValidPadCode(input)) {
        return InputManager::kPadInvalid;
    }
    Map& pad = gPadMaps[player];
    const ks_struct old = pad.ButtonFor(action);
    bool swapped = false;
    for (int i = Map::LightPunch; i < Map::NumButtons; ++i) {
        if (pad.ButtonFor(Action(i)).code == input) {
            pad.ButtonFor(Action(i)) = old;
            ZOutputFunc("B-Swapped %s with %s\n", action.c_str(), Map::ActionName(Action(i)));
            swapped = true;
        }
    }
    if (!swapped) {
        ZOutputFunc("B-Mapped %s\n", action.c_str());
    }
    pad.ButtonFor(action) = {1, input};
    return input;
}

int Controller::MapButton(const InputManager* input, int player, const std::string& action) {
    static const std::vector<std::pair<int, int>> kOrder = {{8, 17},  {0, 5},   {22, 25},
                                                            {29, 29}, {28, 28}, {30, 39}};
    const int slot = GetPadNum(player);
    if (slot < 0) {
        return InputManager::kPadInvalid;
    }
    int n = InputManager::kPadInvalid;
    for (const auto& range : kOrder) {
        for (int id = range.first; id <= range.second && n == InputManager::kPadInvalid; ++id) {
            if (input->GetRawGamepadInputWasPressed(slot, id)) {
                n = id;
            }
        }
        if (n != InputManager::kPadInvalid) {
            break;
        }
    }
    if (n == InputManager::kPadInvalid) {
        return n;
    }
    Map& pad = gPadMaps[player];
    const ks_struct old = pad.ButtonFor(action);
    const bool oldDir = IsPadDirectionInput(pad, old.code);
    const bool newDir = IsPadDirectionInput(pad, n);
    const int nEquivalent = InputManager::GetGamepadDirectionEquivalent(n);

    bool matched = false;
    for (int i = 0; i < Map::NumButtons && !matched; ++i) {
        const int code = pad.ButtonFor(Action(i)).code;
        if (code != n && code != nEquivalent) {
            continue;
        }
        matched = true;
        if (IsDirectionAction(i)) {
            const int dpad = i % 4;
            if (oldDir) {
                pad.ButtonFor(Action(dpad)) = {1, AsDpad(old.code)};
                pad.ButtonFor(Action(dpad + Map::StickUp)) = {1, AsStick(old.code)};
            } else {
                pad.ButtonFor(Action(dpad)) = old;
                pad.ButtonFor(Action(dpad + Map::StickUp)) = old;
            }
        } else if (oldDir && !InputManager::IsDpadDirection(old.code)) {
            pad.ButtonFor(Action(i)) = {1, InputManager::GetGamepadDirectionEquivalent(old.code)};
        } else {
            pad.ButtonFor(Action(i)) = old;
        }
        ZOutputFunc("(MapButton) Swapped %s with %s\n", action.c_str(), Map::ActionName(Action(i)));
    }
    if (!matched) {
        ZOutputFunc("(MapButton) Mapped %s\n", action.c_str());
    }

    std::string dpadName;
    std::string analogName;
    if (oldDir && DirectionNames(action, &dpadName, &analogName)) {
        const int dpadCode = newDir ? AsDpad(n) : n;
        const int stickCode = newDir ? AsStick(n) : n;
        SetButton(player, dpadName, static_cast<InputManager::GamepadInputId>(dpadCode));
        SetButton(player, analogName, static_cast<InputManager::GamepadInputId>(stickCode));
    } else if (oldDir) {
        // A non-direction action that held a direction input has no counterpart: only the
        // action is set, so no other binding is overwritten.
        const int code = newDir ? AsDpad(n) : n;
        SetButton(player, action, static_cast<InputManager::GamepadInputId>(code));
    } else {
        SetButton(player, action, static_cast<InputManager::GamepadInputId>(AsDpad(n)));
    }
    return n;
}
