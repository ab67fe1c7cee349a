/*
 * Applies a player's saved buttons and macros to the Controller, using built-in defaults where a
 * setting is missing or marked unset. StoredOr makes that choice for both paths and reports it
 * through a flag. ApplyButtonConfig only reads the container, while ApplyMacros also writes the
 * defaults it used back into it.
 */
#include "ui/views/SavedButtonConfig.h"

#include "include_Z/Controls/ButtonConfigStorage.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/InputGlyphs.h"
#include "system/OptionsContainer.h"

namespace {

// One bindable action: the Controller's name for it, the stem of its option keys, and the default
// glyphs for gamepad, player 0's keyboard and the other player's keyboard. The glyphs must not be
// null, since StoredOr turns them into strings.
struct Action {
    const char* name;
    const char* base;
    const char* pad;
    const char* key0;
    const char* key1;
};

// In the order they are applied; the gamepad defaults hold for both players.
const Action kActions[] = {
    {"Light Punch", "OPT_STR_LP", "Button 3", "A Key", "UNMAPPED Key"},
    {"Medium Punch", "OPT_STR_MP", "Button 4", "S Key", "UNMAPPED Key"},
    {"Hard Punch", "OPT_STR_HP", "Button 7", "D Key", "UNMAPPED Key"},
    {"Light Kick", "OPT_STR_LK", "Button 1", "Z Key", "Back Slash Key"},
    {"Medium Kick", "OPT_STR_MK", "Button 2", "X Key", "UNMAPPED Key"},
    {"Hard Kick", "OPT_STR_HK", "Button 8", "C Key", "UNMAPPED Key"},
    {"D-Pad Up", "OPT_STR_DPAD_UP", "DUp", "Up Arrow Key", "UNMAPPED Key"},
    {"D-Pad Down", "OPT_STR_DPAD_DOWN", "DDown", "Down Arrow Key", "UNMAPPED Key"},
    {"D-Pad Left", "OPT_STR_DPAD_LEFT", "DLeft", "Left Arrow Key", "UNMAPPED Key"},
    {"D-Pad Right", "OPT_STR_DPAD_RIGHT", "DRight", "Right Arrow Key", "UNMAPPED Key"},
    {"Analog Up", "OPT_STR_ANALOG_UP", "AUp", "Up Arrow Key", "UNMAPPED Key"},
    {"Analog Down", "OPT_STR_ANALOG_DOWN", "ADown", "Down Arrow Key", "UNMAPPED Key"},
    {"Analog Left", "OPT_STR_ANALOG_LEFT", "ALeft", "Left Arrow Key", "UNMAPPED Key"},
    {"Analog Right", "OPT_STR_ANALOG_RIGHT", "ARight", "Right Arrow Key", "UNMAPPED Key"},
    {"Start Button", "OPT_STR_START", "Button 10", "Return Key", "UNMAPPED Key"},
    {"Select Button", "OPT_STR_SELECT", "Button 9", "F Key", "Right Brace Key"},
    {"Macro 1", "OPT_STR_SHORTCUT1", "Button 5", "V Key", "UNMAPPED Key"},
    {"Macro 2", "OPT_STR_SHORTCUT2", "Button 6", "G Key", "UNMAPPED Key"},
    {"Right Analog Up", "OPT_STR_RIGHT_ANALOG_UP", "RAUp", "H Key", "UNMAPPED Key"},
    {"Right Analog Down", "OPT_STR_RIGHT_ANALOG_DOWN", "RADown", "B Key", "UNMAPPED Key"},
};

// Indexed by macro slot, with the player number appended: slot 0 of player 0 is stored under
// "OPT_STR_MACRO10".
const char* const kMacroBases[] = {"OPT_STR_MACRO1", "OPT_STR_MACRO2"};
const char* const kMacroDefaults[] = {"{lk}{mp}", "{mp}{hk}"};

// The stored text, or the default when it is unset; `*usedDefault` is set then.
std::string StoredOr(const OptionsContainer& config, const std::string& key, const char* fallback,
                     bool* usedDefault) {
    std::string value;
    if (!config.GetOptionString(key, &value) || value == SavedButtonConfig::kUnset) {
        *usedDefault = true;
        return fallback;
    }
    // `*usedDefault` is never cleared here, so one flag can gather the result of many lookups; the
    // caller must start it at false.
    return value;
}

}  // namespace

// Returns true if at least one gamepad or keyboard binding came from the defaults.
bool SavedButtonConfig::ApplyButtonConfig(const OptionsContainer& buttonConfig, int player) {
    const std::string index = std::to_string(player);
    bool usedDefault = false;
    for (const Action& action : kActions) {
        // The key is stem, device and player: "OPT_STR_LK" gives "OPT_STR_LKPAD1" and
        // "OPT_STR_LKKEY1" for player 1. With the second one unset, that player's Light Kick gets
        // "Back Slash Key".
        const std::string pad = StoredOr(buttonConfig, std::string(action.base) + "PAD" + index,
                                         action.pad, &usedDefault);
        Controller::SetButton(player, action.name, glyph_to_input_pad(pad));
        const std::string key = StoredOr(buttonConfig, std::string(action.base) + "KEY" + index,
                                         player == 0 ? action.key0 : action.key1, &usedDefault);
        Controller::SetButton(player, action.name, glyph_to_input_keyboard(key));
    }
    return usedDefault;
}

bool SavedButtonConfig::ApplyMacros(OptionsContainer* buttonConfig, int player) {
    bool wroteDefault = false;
    for (int slot = 0; slot < 2; ++slot) {
        const std::string key = kMacroBases[slot] + std::to_string(player);
        // A fresh flag for each slot, so a default used in slot 0 doesn't cause slot 1's stored
        // text to be written again.
        bool unset = false;
        const std::string value = StoredOr(*buttonConfig, key, kMacroDefaults[slot], &unset);
        if (unset) {
            // Once the default is stored, a later call finds it as an ordinary value and returns
            // false, unless the setting is unset again.
            buttonConfig->SetOptionString(key, value);
            wroteDefault = true;
        }
        Controller::SetMacro(player, slot, ParseMacro(value));
    }
    return wroteDefault;
}

std::set<ZInput::Buttons> SavedButtonConfig::ParseMacro(const std::string& text) {
    return ButtonConfigStorage::ParseMacroText(text);
}
