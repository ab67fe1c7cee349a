/*
 * Holds the default bindings as tables of key and pad ids and writes them to two places: the
 * options container, as glyph text, and the live controller maps, as numbers. A full reset for one
 * player fills the container first, then resets that player's live maps, then saves both players'
 * live maps back into the container and applies them. The live reset has to come before that save,
 * or the old live bindings would replace the defaults just written. The container pointer must not
 * be null.
 */
#include "include_Z/Controls/DefaultButtons.h"

#include <string>

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

namespace {

using Map = Controller::map_struct;

constexpr int kU = InputManager::kKeyUnmapped;

// Indexed by ButtonEnum. Layout 0: arrows, A S D / Z X C, Return, F, V G H B. Layout 1 shares
// no key with it, so two players fit on one keyboard: I K J L for the directions, number-pad
// 4 5 6 / 1 2 3 for the attacks, pad + for Start, pad - for Select, 7 9 8 0 for the rest.
constexpr int kKeys[2][Map::NumButtons] = {
    {38, 40, 37, 39, 38, 40, 37, 39, 65, 83, 68, 90, 88, 67, 13, 70, 86, 71, 72, 66},
    {73, 75, 74, 76, 73, 75, 74, 76, 100, 101, 102, 97, 98, 99, 107, 109, 103, 105, 104, 96},
};
// Uses the same index order as kKeys. Entries 0 to 3 are the d-pad and 4 to 7 the stick, which has
// its own pad ids, whereas kKeys repeats the same four keys for both groups.
constexpr int kPad[Map::NumButtons] = {0, 1,  2,  3,  25, 24, 22, 23, 14, 15,
                                       9, 12, 13, 17, 4,  5,  8,  16, 29, 28};

bool ValidAction(int action) {
    return action >= 0 && action < Map::NumButtons;
}

std::string Suffix(int n) {
    return std::to_string(n);
}

}  // namespace

int DefaultButtons::Key(int layout, ButtonEnum action) {
    // An action outside the table yields the unmapped key instead of reading past the row.
    return ValidAction(action) ? kKeys[layout == 0 ? 0 : 1][action] : kU;
}

int DefaultButtons::PadInput(ButtonEnum action) {
    return ValidAction(action) ? kPad[action] : InputManager::kPadUnmapped;
}

void DefaultButtons::RestoreDefaultKeys(OptionsContainer* buttonConfig, int n) {
    const int layout = n == 0 ? 0 : 1;
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<ButtonEnum>(action);
        // Bindings are stored as glyph names, not ids: 65 in layout 0 is written as "A Key", and
        // 100 in layout 1 as "4 NumPad Key".
        buttonConfig->SetOptionString(
            ButtonConfigStorage::BindingKey(a, ButtonConfigStorage::Device::Key, n),
            input_to_glyph(static_cast<InputManager::KeyId>(Key(layout, a))));
    }
}

void DefaultButtons::RestoreDefaultButtons(OptionsContainer* buttonConfig,
                                           OptionsContainer* gameOptions, int player) {
    if (player < 0 || player >= Controller::kNumPlayers) {
        return;
    }
    // The player index is the suffix of the menu option names, as in "OPT_STR_UP0" and
    // "OPT_STR_UP1".
    const std::string n = Suffix(player);
    const auto padGlyph = [](ButtonEnum action) {
        return input_to_glyph(static_cast<InputManager::GamepadInputId>(PadInput(action)));
    };
    // Menu values: the attack stems, the four plain direction keys, then the rest.
    const ButtonEnum attacks[] = {Map::LightPunch, Map::MediumPunch, Map::HardPunch,
                                  Map::LightKick,  Map::MediumKick,  Map::HardKick};
    for (ButtonEnum action : attacks) {
        buttonConfig->SetOptionString(ButtonConfigStorage::KeyStem(action) + n, padGlyph(action));
    }
    const char* const plainDirections[] = {"OPT_STR_UP", "OPT_STR_DOWN", "OPT_STR_LEFT",
                                           "OPT_STR_RIGHT"};
    for (int d = 0; d < 4; ++d) {
        // Relies on Up, Down, Left and Right being consecutive in ButtonEnum and in the order of
        // plainDirections. For d = 2 and player 1, "OPT_STR_LEFT1" gets pad input 2, which is
        // "DLeft".
        buttonConfig->SetOptionString(plainDirections[d] + n,
                                      padGlyph(static_cast<ButtonEnum>(Map::Up + d)));
    }
    // These 14 actions and the six attacks above make up the 20 actions. The directions get a
    // value under their KeyStem name here, in addition to the plain names written above.
    const ButtonEnum rest[] = {
        Map::Up,        Map::Down,      Map::Left,       Map::Right,        Map::StickUp,
        Map::StickDown, Map::StickLeft, Map::StickRight, Map::RightStickUp, Map::RightStickDown,
        Map::Start,     Map::Select,    Map::Macro1,     Map::Macro2};
    for (ButtonEnum action : rest) {
        buttonConfig->SetOptionString(ButtonConfigStorage::KeyStem(action) + n, padGlyph(action));
    }
    buttonConfig->SetOptionString("OPT_STR_MACRO1" + n, "{lk}{mp}");
    buttonConfig->SetOptionString("OPT_STR_MACRO2" + n, "{mp}{hk}");
    buttonConfig->SetOptionString("OPT_STR_RIGHTSTICKASSIST" + n, "On");

    const ButtonEnum padOrder[] = {
        Map::LightPunch,     Map::MediumPunch, Map::HardPunch, Map::LightKick,  Map::MediumKick,
        Map::HardKick,       Map::Up,          Map::Down,      Map::Left,       Map::Right,
        Map::StickUp,        Map::StickDown,   Map::StickLeft, Map::StickRight, Map::RightStickUp,
        Map::RightStickDown, Map::Start,       Map::Select,    Map::Macro1,     Map::Macro2};
    // The same glyphs go in a second time under the pad binding keys, which are separate entries
    // from the menu values.
    for (ButtonEnum action : padOrder) {
        buttonConfig->SetOptionString(
            ButtonConfigStorage::BindingKey(action, ButtonConfigStorage::Device::Pad, player),
            padGlyph(action));
    }
    // The assist is kept in both containers. A null gameOptions skips just this copy, and the rest
    // of the reset still runs.
    if (gameOptions != nullptr) {
        gameOptions->SetOptionString("OPT_STR_RIGHTSTICKASSIST" + n, "On");
    }

    // The layout is chosen by the keyboard assigned to the player, not by the player's number:
    // player 0 on keyboard 1 gets the defaults of layout 1. Without an assigned keyboard no layout
    // changes.
    ClearKeyboardButtonMap(Controller::GetKeyNum(player));
    ClearGamepadButtonMap(player);
    // Both players are saved although one was reset; the other's live bindings are written back as
    // they are. The saves finish before the first apply, so no save reads a map that an apply has
    // already rewritten.
    for (int index = 0; index < Controller::kNumPlayers; ++index) {
        ButtonConfigStorage::SaveConfiguration(buttonConfig, index);
    }
    for (int index = 0; index < Controller::kNumPlayers; ++index) {
        ButtonConfigStorage::ApplyButtonMapping(*buttonConfig, index);
    }
}

void DefaultButtons::ClearKeyboardButtonMap(int k) {
    Map* layout = Controller::GetKeyboardLayout(k);
    if (layout == nullptr) {
        return;
    }
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<ButtonEnum>(action);
        // The first member is 0 for a keyboard binding and 1 for a pad binding, as in
        // ClearGamepadButtonMap; the second is the id within that device.
        layout->ButtonFor(a) = {0, Key(k, a)};
    }
}

void DefaultButtons::ClearGamepadButtonMap(int player) {
    Map* map = Controller::GetPadMap(player);
    if (map == nullptr) {
        return;
    }
    for (int action = 0; action < Map::NumButtons; ++action) {
        const auto a = static_cast<ButtonEnum>(action);
        map->ButtonFor(a) = {1, PadInput(a)};
    }
}
