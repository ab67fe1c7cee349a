/*
 * Turns a menu entry into the container key that holds its value, then finds which of its choices
 * that value is. One table of keys and actions decides which keys bind buttons and what they bind,
 * so a row added there reaches the per-player test, the stored key and the name lookup together.
 * The selection lookup builds the stored key first, reads it by the type marker in its name, and
 * compares as text.
 */
#include "ui/views/Options/OptionValues.h"

#include <cstring>

#include "system/OptionsContainer.h"
#include "ui/views/Options/Option.h"

namespace {

struct ButtonKey {
    const char* key;
    const char* action;
};

// The button-configuration keys and the actions they bind.
const ButtonKey kButtonKeys[] = {
    {"OPT_STR_LP", "Light Punch"},     {"OPT_STR_MP", "Medium Punch"},
    {"OPT_STR_HP", "Hard Punch"},      {"OPT_STR_LK", "Light Kick"},
    {"OPT_STR_MK", "Medium Kick"},     {"OPT_STR_HK", "Hard Kick"},
    {"OPT_STR_UP", "D-Pad Up"},        {"OPT_STR_DOWN", "D-Pad Down"},
    {"OPT_STR_LEFT", "D-Pad Left"},    {"OPT_STR_RIGHT", "D-Pad Right"},
    {"OPT_STR_START", "Start Button"}, {"OPT_STR_SELECT", "Select Button"},
    {"OPT_STR_SHORTCUT1", "Macro 1"},  {"OPT_STR_SHORTCUT2", "Macro 2"},
};

}  // namespace

bool OptionValues::IsButtonConfigKey(const std::string& key) {
    for (const ButtonKey& entry : kButtonKeys) {
        if (key == entry.key) {
            return true;
        }
    }
    return false;
}

bool OptionValues::IsPerPlayerOption(const std::string& key) {
    return IsButtonConfigKey(key) || key == "OPT_STR_CNTRLR_SELECTION" ||
           key == "OPT_STR_RIGHTSTICKASSIST" || key == "OPT_STR_LEFTSTICKENABLED_VITA";
}

std::string OptionValues::StoredKey(const std::string& key, int player) {
    // A shared key ignores `player`, so both players read the same value.
    return IsPerPlayerOption(key) ? key + std::to_string(player) : key;
}

std::string OptionValues::ButtonName(const std::string& key) {
    for (const ButtonKey& entry : kButtonKeys) {
        if (key == entry.key) {
            return entry.action;
        }
    }
    return std::string();
}

bool OptionValues::IsPadGlyph(const std::string& choice) {
    static const char* const kGlyphs[] = {
        "{btn1}",        "{btn2}",         "{btn3}",       "{btn4}",      "{dpad_up}",
        "{dpad_down}",   "{dpad_left}",    "{dpad_right}", "{analog_up}", "{analog_down}",
        "{analog_left}", "{analog_right}", "{r1}",         "{r2}",        "{l1}",
        "{l2}",          "{start}",        "{select}",
    };
    // The whole string must match, case included: "{btn1} " with a trailing space is no glyph.
    for (const char* glyph : kGlyphs) {
        if (choice == glyph) {
            return true;
        }
    }
    return false;
}

int32_t get_option_selection(const OptionsContainer& options, const Option& option, int player) {
    if (options.EntryCount() == 0) {
        return -1;
    }
    const std::string key = OptionValues::StoredKey(option.keyword, player);
    std::string value;
    // The marker may stand anywhere in the key, and a key holding both markers is read as an
    // integer.
    if (key.find("OPT_INT") != std::string::npos) {
        int32_t number = 0;
        if (!options.GetOptionInt(key, &number)) {
            return -1;
        }
        // Choices are text, so a stored 3 becomes "3" and does not match a choice written "03".
        value = number == -999 ? std::string() : std::to_string(number);
    } else if (key.find("OPT_STR") != std::string::npos) {
        if (!options.GetOptionString(key, &value)) {
            return -1;
        }
    } else {
        return -1;
    }
    // The first equal choice wins: with "0", "1", "1", a stored 1 gives index 1.
    for (size_t i = 0; i < option.choices.size(); ++i) {
        if (option.choices[i] == value) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
