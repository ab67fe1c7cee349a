// Controller: the menus' direct questions about one player's raw devices. Nothing here changes
// state. The search orders decide which of several inputs pressed together is reported.

#include <initializer_list>
#include <utility>
#include <vector>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/impl/ControllerState.h"

#include "morvane/poison_clock.h"

using namespace controller_state;

namespace {

using Range = std::pair<int, int>;

// Inclusive ranges, searched in order.
const std::vector<Range> kMappablePad = {{8, 17}, {0, 5}, {29, 29}, {28, 28}, {22, 25}, {30, 39}};
// The order is the priority among held keys: with 13 and 65 down, 48-90 is reached first and 65 is
// reported. Id 34 is in no range, so holding it alone gives kKeyNone.
const std::vector<Range> kKeysFirstHeld = {
    {48, 90},   {96, 105},  {37, 40},   {13, 13},   {186, 186}, {188, 188}, {190, 190}, {191, 191},
    {219, 219}, {221, 221}, {220, 220}, {222, 222}, {32, 32},   {33, 33},   {36, 36},   {45, 45},
    {107, 107}, {106, 106}, {109, 109}, {111, 111}, {160, 163}, {46, 46},   {35, 35},   {20, 20}};
// The ranges may include keys the player uses for directions. AnyMappableKeyButtonPressed drops
// those by looking at the layout, not through this list.
const std::vector<Range> kKeysNonDirection = {
    {48, 90},   {96, 105},  {37, 40},   {13, 13},   {32, 32}, {186, 186}, {188, 188},
    {190, 190}, {191, 191}, {219, 221}, {33, 34},   {36, 36}, {45, 45},   {106, 106},
    {109, 109}, {107, 107}, {111, 111}, {160, 163}, {46, 46}, {35, 35},   {20, 20}};
const std::vector<Range> kKeysAnyPress = {
    {48, 90},   {96, 105},  {37, 40},   {186, 186}, {188, 188}, {190, 190}, {191, 191},
    {219, 222}, {13, 13},   {32, 34},   {36, 36},   {45, 45},   {107, 107}, {109, 109},
    {111, 111}, {106, 106}, {160, 163}, {46, 46},   {35, 35},   {20, 20}};
// Used only for a yes-or-no answer, so the order has no effect on the result. Inputs 30-39 are
// covered by the direction list below.
const std::vector<Range> kPadAnyMappable = {{0, 17}, {22, 25}, {29, 29}, {28, 28}};
const std::vector<Range> kPadAnyMappableDirection = {
    {0, 17}, {22, 25}, {29, 29}, {28, 28}, {30, 39}};

// Stops at the first id that passes the test, so range order comes before id order. The value of
// `none` must lie outside the ranges, or callers could not tell it from a hit.
template <class Test>
int FirstOf(const std::vector<Range>& ranges, int none, Test test) {
    for (const Range& range : ranges) {
        for (int id = range.first; id <= range.second; ++id) {
            if (test(id)) {
                return id;
            }
        }
    }
    return none;
}

// `held` chooses between inputs that are down and inputs that went down this frame. A missing pad
// slot gives the same answer as no input.
int FirstPad(const InputManager* input, int player, bool held) {
    const int slot = Controller::GetPadNum(player);
    if (slot < 0) {
        return InputManager::kPadNone;
    }
    return FirstOf(kMappablePad, InputManager::kPadNone, [&](int id) {
        return held ? input->GetRawGamepadInputIsDown(slot, id)
                    : input->GetRawGamepadInputWasPressed(slot, id);
    });
}

// `pad` is the action's input, or its direction equivalent.
bool PadIs(int pad, int code) {
    // Without the kPadNone check, an entry whose code equals that marker would match while nothing
    // is pressed.
    return pad != InputManager::kPadNone &&
           (code == pad || code == InputManager::GetGamepadDirectionEquivalent(pad));
}

bool PadActionPressed(const InputManager* input, int player,
                      std::initializer_list<Map::ButtonEnum> actions) {
    if (!ValidPlayer(player)) {
        return false;
    }
    // One input is fetched and compared with every listed action. If 8 and 12 go down in the same
    // frame, 8 is reported and an action bound to 12 gives false.
    const int pad = Controller::GetFirstMappablePadButtonPressed(input, player);
    for (Map::ButtonEnum action : actions) {
        if (PadIs(pad, gPadMaps[player].ButtonFor(action).code)) {
            return true;
        }
    }
    return false;
}

bool KeyActionPressed(const InputManager* input, int player,
                      std::initializer_list<Map::ButtonEnum> actions) {
    // This is the assigned layout, which need not be the one at the player's own index. Without
    // one, no key can count for this player.
    const Map* layout = ValidPlayer(player) ? AssignedLayout(player) : nullptr;
    if (layout == nullptr) {
        return false;
    }
    // The search takes no player, so it yields the lowest id that went down on the whole keyboard.
    // With 65 and 70 pressed together, an action bound to 70 gives false.
    const int key = Controller::GetFirstKeyButtonPressed(input);
    for (Map::ButtonEnum action : actions) {
        if (layout->ButtonFor(action).code == key) {
            return true;
        }
    }
    return false;
}

// Asks for held inputs, so the GamePad...Pressed methods built on it stay true for as long as the
// direction is held. A caller that wants one step per push has to detect the change itself.
bool DirectionPressed(const InputManager* input, int player, Map::ButtonEnum dpad) {
    const Map* layout = ValidPlayer(player) ? AssignedLayout(player) : nullptr;
    if (layout == nullptr) {
        return false;
    }
    const Map& pad = gPadMaps[player];
    const int held = Controller::GetFirstMappablePadButtonPressedDown(input, player);
    // Only the first held pad input is compared. Buttons 8-17 are searched before 0-5, so holding
    // 12 together with 0 hides the direction bound to 0.
    if (held != InputManager::kPadNone &&
        (held == pad.ButtonFor(dpad).code ||
         held == pad.ButtonFor(static_cast<Map::ButtonEnum>(dpad + Map::StickUp)).code)) {
        return true;
    }
    return Controller::GetFirstKeyboardButtonPressedDown(input) == layout->ButtonFor(dpad).code;
}

// Compares codes only, so it serves keyboard layouts and pad maps alike.
bool IsOwnDirection(const Map& map, int code) {
    for (int action = Map::Up; action <= Map::StickRight; ++action) {
        if (map.ButtonFor(static_cast<Map::ButtonEnum>(action)).code == code) {
            return true;
        }
    }
    return false;
}

}  // namespace

int Controller::GetFirstMappablePadButtonPressed(const InputManager* input, int player) {
    return FirstPad(input, player, false);
}

int Controller::GetFirstMappablePadButtonPressedDown(const InputManager* input, int player) {
    return FirstPad(input, player, true);
}

// Searches all key ids upwards from 0, without the ranges above. "Nothing pressed" is therefore
// kKeyNone, not 0 as in the mapping code.
int Controller::GetFirstKeyButtonPressed(const InputManager* input) {
    for (int key = 0; key < InputManager::kNumKeys; ++key) {
        if (input->GetRawKeyWasPressed(key)) {
            return key;
        }
    }
    return InputManager::kKeyNone;
}

int Controller::GetFirstKeyButtonPressedDown(const InputManager* input) {
    for (int key = 0; key < InputManager::kNumKeys; ++key) {
        if (input->GetRawKeyIsDown(key)) {
            return key;
        }
    }
    return InputManager::kKeyNone;
}

// Follows the priority of kKeysFirstHeld, so it can name a different key than
// GetFirstKeyButtonPressedDown. With 13 and 65 held, this gives 65 and the other gives 13.
int Controller::GetFirstKeyboardButtonPressedDown(const InputManager* input) {
    return FirstOf(kKeysFirstHeld, InputManager::kKeyNone,
                   [&](int key) { return input->GetRawKeyIsDown(key); });
}

bool Controller::AnyAcceptButtonPressed(const InputManager* input, int player) {
    return PadActionPressed(input, player, {Map::LightPunch, Map::MediumPunch, Map::LightKick});
}

bool Controller::AnyCancelButtonPressed(const InputManager* input, int player) {
    return PadActionPressed(input, player, {Map::Select, Map::MediumKick});
}

bool Controller::AnyAcceptKeyPressed(const InputManager* input, int player) {
    return KeyActionPressed(input, player, {Map::LightPunch, Map::MediumPunch, Map::LightKick});
}

bool Controller::AnyCancelKeyPressed(const InputManager* input, int player) {
    return KeyActionPressed(input, player, {Map::Select, Map::MediumKick});
}

bool Controller::StartPressed(const InputManager* input, int player) {
    // The layout is required even for the pad's Start: a player with no assigned layout gets false
    // whatever the pad reports.
    if (!ValidPlayer(player) || AssignedLayout(player) == nullptr) {
        return false;
    }
    return PadActionPressed(input, player, {Map::Start}) ||
           KeyActionPressed(input, player, {Map::Start});
}

bool Controller::GamePadUpPressed(const InputManager* input, int player) {
    return DirectionPressed(input, player, Map::Up);
}

bool Controller::GamePadDownPressed(const InputManager* input, int player) {
    return DirectionPressed(input, player, Map::Down);
}

bool Controller::GamePadLeftPressed(const InputManager* input, int player) {
    return DirectionPressed(input, player, Map::Left);
}

bool Controller::GamePadRightPressed(const InputManager* input, int player) {
    return DirectionPressed(input, player, Map::Right);
}

bool Controller::AnyMappableKeyButtonPressed(const InputManager* input, int player) {
    if (!ValidPlayer(player)) {
        return false;
    }
    const Map& own = gKeyboardLayouts[player];
    // The direction check sits inside the test, so the search goes on past a direction key. If one
    // is pressed together with an ordinary key from the ranges, the result is still true. The
    // layout is the player's own, not the assigned one.
    const int key = FirstOf(kKeysNonDirection, InputManager::kKeyNone, [&](int id) {
        return input->GetRawKeyWasPressed(id) && !IsOwnDirection(own, id);
    });
    return key != InputManager::kKeyNone;
}

// Takes no player and filters nothing, so direction keys count, as does a key from either player.
bool Controller::AnyMappableKeyButtonPressedDirection(const InputManager* input) {
    return FirstOf(kKeysAnyPress, InputManager::kKeyNone, [&](int id) {
               return input->GetRawKeyWasPressed(id);
           }) != InputManager::kKeyNone;
}

bool Controller::AnyMappablePadButtonPressed(const InputManager* input, int player) {
    const int slot = GetPadNum(player);
    if (slot < 0) {
        return false;
    }
    const Map& pad = gPadMaps[player];
    // Directions are recognised by the pad map, so a button remapped onto Up is skipped, while a
    // d-pad input that no direction action uses any more counts.
    return FirstOf(kPadAnyMappable, InputManager::kPadNone, [&](int id) {
               return input->GetRawGamepadInputWasPressed(slot, id) && !IsOwnDirection(pad, id);
           }) != InputManager::kPadNone;
}

bool Controller::AnyMappablePadButtonPressedDirection(const InputManager* input, int player) {
    const int slot = GetPadNum(player);
    if (slot < 0) {
        return false;
    }
    return FirstOf(kPadAnyMappableDirection, InputManager::kPadNone, [&](int id) {
               return input->GetRawGamepadInputWasPressed(slot, id);
           }) != InputManager::kPadNone;
}

bool Controller::AnyInput(const InputManager* input, int player) {
    const int slot = GetPadNum(player);
    // The slot test comes first so that a negative slot is not passed on. The keyboard plays no
    // part in the answer.
    return slot >= 0 && input->AnyGamepadInput(slot);
}
