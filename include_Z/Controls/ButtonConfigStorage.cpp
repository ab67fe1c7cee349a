/*
 * Converts button bindings between the live controller maps and text options, using glyph names as
 * the stored form. Saving and applying build their option keys with the same function and go
 * through the same action list, so what one writes the other finds. A separate parser turns macro
 * text into a set of attack buttons.
 */
#include "include_Z/Controls/ButtonConfigStorage.h"

#include "include_Z/Controls/InputGlyphs.h"
#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

namespace {

using Map = Controller::map_struct;

// Indexed by ButtonEnum.
const char* const kStems[Map::NumButtons] = {
    "OPT_STR_DPAD_UP",
    "OPT_STR_DPAD_DOWN",
    "OPT_STR_DPAD_LEFT",
    "OPT_STR_DPAD_RIGHT",
    "OPT_STR_ANALOG_UP",
    "OPT_STR_ANALOG_DOWN",
    "OPT_STR_ANALOG_LEFT",
    "OPT_STR_ANALOG_RIGHT",
    "OPT_STR_LP",
    "OPT_STR_MP",
    "OPT_STR_HP",
    "OPT_STR_LK",
    "OPT_STR_MK",
    "OPT_STR_HK",
    "OPT_STR_START",
    "OPT_STR_SELECT",
    "OPT_STR_SHORTCUT1",
    "OPT_STR_SHORTCUT2",
    "OPT_STR_RIGHT_ANALOG_UP",
    "OPT_STR_RIGHT_ANALOG_DOWN",
};

// The order of the stored-key table: directions, right stick, attacks by strength, the rest.
constexpr Map::ButtonEnum kSaveOrder[Map::NumButtons] = {
    Map::Up,         Map::Down,        Map::Left,       Map::Right,        Map::StickUp,
    Map::StickDown,  Map::StickLeft,   Map::StickRight, Map::RightStickUp, Map::RightStickDown,
    Map::LightPunch, Map::MediumPunch, Map::HardPunch,  Map::LightKick,    Map::MediumKick,
    Map::HardKick,   Map::Start,       Map::Select,     Map::Macro1,       Map::Macro2};

bool ValidIndex(int n) {
    return n >= 0 && n < Controller::kNumPlayers;
}

// The lookup's result is not checked: the text starts empty, and an option that leaves it
// untouched reads as empty.
std::string ReadText(const OptionsContainer& container, const std::string& key) {
    std::string text;
    container.GetOptionString(key, &text);
    return text;
}

}  // namespace

std::string ButtonConfigStorage::KeyStem(ButtonEnum action) {
    return action >= 0 && action < Map::NumButtons ? kStems[action] : "";
}

// An action outside the table has an empty stem, so its key would be just "KEY0" or "PAD0", the
// same for every such value.
std::string ButtonConfigStorage::BindingKey(ButtonEnum action, Device device, int n) {
    return KeyStem(action) + (device == Device::Key ? "KEY" : "PAD") + std::to_string(n);
}

void ButtonConfigStorage::SaveConfiguration(OptionsContainer* buttonConfig, int n) {
    if (!ValidIndex(n)) {
        return;
    }
    const Map& pad = *Controller::GetPadMap(n);
    const Map& keys = *Controller::GetKeyboardLayout(n);
    for (Map::ButtonEnum action : kSaveOrder) {
        // `code` is a plain value whose meaning depends on the map it came from; the cast here,
        // and the key cast below, decide how input_to_glyph names it.
        const auto input = static_cast<InputManager::GamepadInputId>(pad.ButtonFor(action).code);
        buttonConfig->SetOptionString(BindingKey(action, Device::Pad, n), input_to_glyph(input));
    }
    for (Map::ButtonEnum action : kSaveOrder) {
        const auto key = static_cast<InputManager::KeyId>(keys.ButtonFor(action).code);
        buttonConfig->SetOptionString(BindingKey(action, Device::Key, n), input_to_glyph(key));
    }
}

// Every action is set even if its option is missing, so a sparse container clears bindings rather
// than keeping the live ones. Both loops pass the same index and action name; only the third
// argument tells keyboard from pad.
void ButtonConfigStorage::ApplyButtonMapping(const OptionsContainer& buttonConfig, int n) {
    if (!ValidIndex(n)) {
        return;
    }
    for (Map::ButtonEnum action : kSaveOrder) {
        const std::string text = ReadText(buttonConfig, BindingKey(action, Device::Key, n));
        Controller::SetButton(n, Map::ActionName(action), glyph_to_input_keyboard(text));
    }
    for (Map::ButtonEnum action : kSaveOrder) {
        const std::string text = ReadText(buttonConfig, BindingKey(action, Device::Pad, n));
        Controller::SetButton(n, Map::ActionName(action), glyph_to_input_pad(text));
    }
}

std::set<ZInput::Buttons> ButtonConfigStorage::ParseMacroText(const std::string& text) {
    // The order must follow ZInput::Buttons, because the index is cast straight to a button: "lk"
    // at 3 is kShort. The comparison is case-sensitive.
    static const char* const kCodes[] = {"lp", "mp", "hp", "lk", "mk", "hk"};
    std::set<ZInput::Buttons> buttons;
    size_t start = 0;
    while (start < text.size()) {
        // For "{lp}{hk}" the first '}' is at 3, so the code is the two characters from 1, "lp",
        // and the next piece starts at 4. A last token without '}' runs to the end of the text, so
        // "{mp" still reads as "mp".
        size_t end = text.find('}', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Each piece is "{" + code; its first character is dropped whatever it is.
        if (end > start) {
            const std::string code = text.substr(start + 1, end - start - 1);
            for (int b = 0; b < 6; ++b) {
                if (code == kCodes[b]) {
                    buttons.insert(static_cast<ZInput::Buttons>(b));
                }
            }
        }
        // Steps past the '}'. After an unclosed last piece this is size() + 1, which also ends the
        // loop. Repeated tokens collapse in the set, so "{lp}{lp}" gives one button.
        start = end + 1;
    }
    return buttons;
}
