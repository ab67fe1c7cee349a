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

// Bounds a key id before it is cast to KeyId or stored in a layout. Zero passes this test,
// although both MapKey versions also return 0 when they map nothing.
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
    // The direction actions form two rows of four, and i % 4 gives the same direction in either
    // row, so both halves of a pair receive the value. This holds only while the StickUp row
    // starts at a multiple of four, so the order of the enum matters here.
    if (IsDirectionAction(i)) {
        const int dpad = i % 4;
        map->ButtonFor(Action(dpad)) = value;
        map->ButtonFor(Action(dpad + Map::StickUp)) = value;
    } else {
        map->ButtonFor(Action(i)) = value;
    }
}

// Searches the d-pad rows of both players, not just the row of the player being mapped, and
// compares codes only.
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
    // An action without a counterpart leaves both output strings as they were, so callers must
    // test the result before using them.
    const std::string counterpart = Map::GetGamepadDirectionStringEquivalent(action);
    if (counterpart == "NOTMAPPED") {
        return false;
    }
    // With position 0, rfind can match only at the start, which makes this a prefix test. It
    // decides which output receives the name that was passed in.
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
    // Both conditions are needed. A direction whose old key was no d-pad key changes alone, and so
    // does a punch that happened to hold one.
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
        // The first match in the own layout ends the walk, so at most one own entry or pair is
        // rewritten. Example: LightPunch on 65 is to take 66, which LightKick holds and the other
        // layout does not use. LightKick receives 65 here, and MapKey then puts 66 on LightPunch.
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

// Starts at 1 so that 0 can stand for "no key pressed". Ids are searched upwards: of 65 and 70
// pressed in the same frame, 65 is taken.
int FirstPressedKeyFromOne(const InputManager* input) {
    for (int key = 1; key < InputManager::kNumKeys; ++key) {
        if (input->GetRawKeyWasPressed(key)) {
            return key;
        }
    }
    return 0;
}

// A direction here is whatever the pad map currently binds to the d-pad and stick actions, not a
// fixed set of ids. A button remapped onto Up counts as one, and the answer can change as soon as
// the map is written.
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
    // Stores the binding without looking for duplicates; the swapping is done by MapKey. The
    // leading 0 marks a keyboard binding and the 1 in the pad version a gamepad binding, which
    // GetKeyOrButton uses to choose the device.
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

// Maps a key chosen by the caller. Returns the new key on success, the old code on a conflict with
// the other player's layout, and 0 when the player, the pad number or the key is refused at the
// start.
int Controller::MapKey(int player, const std::string& action, InputManager::KeyId key) {
    if (!ValidPlayer(player) || gPadNum[player] == -1 || !ValidKeyCode(key)) {
        return 0;
    }
    // Copied before the walk, which may hand this binding to another action. The coupling is
    // decided early for the same reason: a swap can move d-pad keys within the layout.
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

// Maps the key that went down this frame. A refused key is still returned, so the caller has to
// look at *refused and not at the result. Without a keyboard number or a pressed key the result is
// 0 and *refused stays untouched.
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
    // The flag is set above but not cleared in this method, so callers must pass it in as false. A
    // true value left from an earlier call refuses this key as well.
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
    // Entries with an index below LightPunch keep their binding even if they hold the same input.
    // There is no early exit: if two actions hold the input, both receive the old binding.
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
    // Written after the walk. Set earlier, the walk could find the action's own entry and put the
    // old binding back.
    pad.ButtonFor(action) = {1, input};
    return input;
}

int Controller::MapButton(const InputManager* input, int player, const std::string& action) {
    // Inclusive id ranges in search order, where the first pressed id wins. With 12 and 0 pressed
    // in one frame, 8-17 is searched first and 12 is mapped. SameMappedButtonPressed goes through
    // the same ranges in reverse.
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
    // Both tests must read the map before the loop rewrites it; afterwards the same codes could
    // belong to other actions.
    const bool oldDir = IsPadDirectionInput(pad, old.code);
    const bool newDir = IsPadDirectionInput(pad, n);
    const int nEquivalent = InputManager::GetGamepadDirectionEquivalent(n);

    bool matched = false;
    for (int i = 0; i < Map::NumButtons && !matched; ++i) {
        const int code = pad.ButtonFor(Action(i)).code;
        // The equivalent code counts as a match too, so a stick push finds an entry that stores
        // the d-pad form of that direction.
        if (code != n && code != nEquivalent) {
            continue;
        }
        matched = true;
        if (IsDirectionAction(i)) {
            const int dpad = i % 4;
            // Two directions trade places with each entry keeping its own form, d-pad or stick.
            // Any other old binding has no second form and goes to both: with LightPunch on 12 and
            // input 0 held by Up, Up and StickUp both become 12.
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
    // Mapping button 12 onto a D-Pad action that held a direction comes here with newDir false, so
    // the D-Pad and the Analog entry both become 12. If the new input is a direction, each entry
    // gets its matching form.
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
    // This is the input as pressed, which can differ from the stored code, since a stick direction
    // may have been stored in d-pad form.
    return n;
}

void Controller::SetMacro(int player, int slot, const std::set<ZInput::Buttons>& buttons) {
    if (!ValidPlayer(player) || slot < 0 || slot >= kNumMacros) {
        return;
    }
    std::vector<ZInput::Buttons>& pad = gPadMaps[player].macros[slot];
    // Iterating a std::set yields the buttons in ascending order without repeats.
    pad.assign(buttons.begin(), buttons.end());
    std::vector<ZInput::Buttons>& keyboard = gKeyboardLayouts[player].macros[slot];
    keyboard.insert(keyboard.end(), buttons.begin(), buttons.end());
}

void Controller::ClearMacro(int player, int slot) {
    if (ValidPlayer(player) && slot >= 0 && slot < kNumMacros) {
        gPadMaps[player].macros[slot].clear();
    }
}

void Controller::ClearMacroKeyboard(int player, int slot) {
    if (ValidPlayer(player) && slot >= 0 && slot < kNumMacros) {
        gKeyboardLayouts[player].macros[slot].clear();
    }
}

bool Controller::SameMappedButtonPressed(const InputManager* input, int player,
                                         const std::string& action) {
    // A player without a pad gets false before the keyboard is looked at.
    const int slot = GetPadNum(player);
    if (slot < 0) {
        return false;
    }
    // Highest priority first.
    static const std::vector<std::pair<int, int>> kPadPriority = {{30, 39}, {28, 28}, {29, 29},
                                                                  {22, 25}, {0, 5},   {8, 17}};
    static const std::vector<std::pair<int, int>> kKeyPriority = {
        {20, 20},   {35, 35},   {46, 46},   {163, 163}, {162, 162}, {161, 161}, {160, 160},
        {111, 111}, {109, 109}, {106, 106}, {107, 107}, {45, 45},   {36, 36},   {33, 33},
        {32, 32},   {222, 222}, {220, 220}, {219, 219}, {191, 191}, {190, 190}, {188, 188},
        {186, 186}, {13, 13},   {37, 40},   {96, 105},  {48, 90}};
    int pad = InputManager::kPadInvalid;
    for (const auto& range : kPadPriority) {
        for (int id = range.first; id <= range.second && pad == InputManager::kPadInvalid; ++id) {
            if (input->GetRawGamepadInputWasPressed(slot, id)) {
                pad = id;
            }
        }
    }
    // Only the input found first is compared. With 30 and 12 pressed together pad is 30, so an
    // action bound to 12 is not matched here and the keys decide.
    if (pad == gPadMaps[player].ButtonFor(action).code) {
        return true;
    }
    int key = 0;
    // The same rule for keys: 13 comes before 48-90, so with 13 and 65 pressed together only 13 is
    // compared.
    for (const auto& range : kKeyPriority) {
        for (int id = range.first; id <= range.second && key == 0; ++id) {
            if (input->GetRawKeyWasPressed(id)) {
                key = id;
            }
        }
    }
    return key == gKeyboardLayouts[player].ButtonFor(action).code;
}

int Controller::GetKeyboardMapping(int player, InputManager::KeyId key) {
    static constexpr int kDirectionCode[4] = {ZInput::kDirUp, ZInput::kDirDown, ZInput::kDirBack,
                                              ZInput::kDirForward};
    if (!ValidPlayer(player)) {
        return ZInput::kDirNone;
    }
    const Map& own = gKeyboardLayouts[player];
    for (int i = Map::Up; i <= Map::StickRight; ++i) {
        if (own.ButtonFor(Action(i)).code == key) {
            // Both direction rows reduce to the same four indices, so kDirectionCode has to keep
            // the order of the direction actions.
            return kDirectionCode[i % 4];
        }
    }
    return ZInput::kDirNone;
}

int Controller::GetPadMapping(int player, InputManager::GamepadInputId input) {
    static constexpr int kNoButton = 11;
    if (!ValidPlayer(player)) {
        return kNoButton;
    }
    const Map& pad = gPadMaps[player];
    // Select and Start are asked before the attacks, so an input bound to both Start and a punch
    // is reported as kStart. For attacks, the position in kAttacks is itself the returned button
    // number, 0 to 5.
    if (pad.ButtonFor(Map::Select).code == input) {
        return ZInput::kSelect;
    }
    if (pad.ButtonFor(Map::Start).code == input) {
        return ZInput::kStart;
    }
    static constexpr Map::ButtonEnum kAttacks[6] = {Map::LightPunch, Map::MediumPunch,
                                                    Map::HardPunch,  Map::LightKick,
                                                    Map::MediumKick, Map::HardKick};
    for (int b = 0; b < 6; ++b) {
        if (pad.ButtonFor(kAttacks[b]).code == input) {
            return b;
        }
    }
    return kNoButton;
}

bool Controller::IsDirection(int player, InputManager::GamepadInputId input) {
    return ValidPlayer(player) && IsPadDirectionInput(gPadMaps[player], input);
}

void Controller::SwapKeyMappings() {
    for (int i = 0; i < Map::NumButtons; ++i) {
        if (i == Map::Macro1 || i == Map::Macro2) {
            continue;
        }
        // The references let std::swap change both layouts in place. Only the codes change hands,
        // while the macro keys and macro lists stay with their player. A second call in a row
        // restores the earlier state.
        int& a = gKeyboardLayouts[0].ButtonFor(Action(i)).code;
        int& b = gKeyboardLayouts[1].ButtonFor(Action(i)).code;
        std::swap(a, b);
    }
}
