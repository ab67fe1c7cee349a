/*
 * Turns the first key and the first pad button pressed this frame into menu steps and flags. Each
 * player's pad map and keyboard layout are walked action by action, and a match updates both the
 * combined element and that player's own. Nothing is kept between calls, so repeat and hold
 * behaviour are not handled here.
 */
#include "system/InputUtil.h"

#include <algorithm>

#include "include_Z/Controls/Controller.h"
#include "system/InputManager.h"

namespace {

// The code that InputManager's key map gives for SDLK_ESCAPE, not the SDL key code.
constexpr int kEscapeKey = 27;
// The range test in ParseMenuInput needs the stick actions to be consecutive in the enum, from
// StickUp to StickRight.
constexpr int kFirstStickAction = Controller::map_struct::StickUp;
constexpr int kLastStickAction = Controller::map_struct::StickRight;

// One step of a combined counter and the player's own value derived from it.
void StepUp(int* values, int player) {
    // The combined value ends at 0 or above, so the player's value is at least 1 even against an
    // opposite step. Player 1 down gives -1 and -2; player 2 up then gives 0 combined and 1 for
    // player 2.
    values[0] = std::max(values[0] + 1, 0);
    values[player + 1] = values[0] + 1;
}

void StepDown(int* values, int player) {
    // The mirror case: the combined value ends at 0 or below, and the player's at -1 or below.
    values[0] = std::min(values[0] - 1, 0);
    values[player + 1] = values[0] - 1;
}

// The same input, or the same direction in d-pad and left-stick form. "Nothing pressed" never
// matches, so a map entry holding that id does not fire every frame.
bool PadMatches(int pad, int code) {
    return pad != InputManager::kPadNone &&
           (pad == code || InputManager::GetGamepadDirectionEquivalent(code) == pad);
}

}  // namespace

void InputUtil::ParseMenuInput(const InputManager* input, const ZInput* /*fightInput*/,
                               bool* accept, bool* back, int* vertical, int* horizontal,
                               bool* start, int* page) {
    using Map = Controller::map_struct;
    std::fill(accept, accept + 3, false);
    std::fill(back, back + 3, false);
    std::fill(vertical, vertical + 3, 0);
    std::fill(horizontal, horizontal + 3, 0);
    std::fill(start, start + 3, false);
    if (page != nullptr) {
        std::fill(page, page + 3, 0);
    }

    // One key serves both players, so if their layouts share it, both react.
    const int key = Controller::GetFirstKeyButtonPressed(input);
    // Later code only ever sets this flag, so Escape is not lost; it belongs to neither player's
    // own element.
    back[0] = input->GetRawKeyWasPressed(kEscapeKey);

    for (int player = 0; player < Controller::kNumPlayers; ++player) {
        const int pad = Controller::GetFirstMappablePadButtonPressed(input, player);
        const Map* padMap = Controller::GetPadMap(player);
        const Map* keyMap = Controller::GetKeyboardLayout(Controller::GetKeyNum(player));
        for (int i = 0; i < Map::NumButtons; ++i) {
            const auto action = static_cast<Map::ButtonEnum>(i);
            bool match = padMap != nullptr && PadMatches(pad, padMap->ButtonFor(action).code);
            // The keyboard is asked only when the pad did not match, so pressing both counts as
            // one step. Stick actions are left out for keys.
            if (!match && keyMap != nullptr &&
                (action < kFirstStickAction || action > kLastStickAction)) {
                match = key != InputManager::kKeyNone && key == keyMap->ButtonFor(action).code;
            }
            if (!match) {
                continue;
            }
            switch (action) {
                case Map::Up:
                    StepUp(vertical, player);
                    break;
                case Map::Down:
                    StepDown(vertical, player);
                    break;
                case Map::Left:
                    StepDown(horizontal, player);
                    break;
                case Map::Right:
                    StepUp(horizontal, player);
                    break;
                case Map::LightPunch:
                case Map::LightKick:
                    accept[0] = accept[player + 1] = true;
                    break;
                case Map::MediumPunch:
                case Map::MediumKick:
                case Map::Select:
                    back[0] = back[player + 1] = true;
                    break;
                case Map::HardPunch:
                    if (page != nullptr) {
                        StepUp(page, player);
                    }
                    break;
                case Map::HardKick:
                    if (page != nullptr) {
                        StepDown(page, player);
                    }
                    break;
                case Map::Start:
                    start[0] = start[player + 1] = true;
                    break;
                default:
                    break;
            }
        }
    }
}
