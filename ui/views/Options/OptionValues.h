#pragma once
// How an option entry's value lives in the game option container: per-player keys get the player
// number appended, "OPT_INT" keys hold integers and "OPT_STR" keys text, and an entry's current
// choice is the choice equal to the stored value. Pure functions, main thread only.

#include <cstdint>
#include <string>

class OptionsContainer;
struct Option;

class OptionValues final {
public:
    // Keys stored once per player ("OPT_STR_LP" of player 2 is "OPT_STR_LP1").
    static bool IsPerPlayerOption(const std::string& key);
    // The per-player keys that bind a button (not the pad choice, stick assist or Vita stick).
    static bool IsButtonConfigKey(const std::string& key);
    // The key as stored for `player` (0 or 1).
    static std::string StoredKey(const std::string& key, int player);
    // The action name a button-configuration key binds ("OPT_STR_LP" is "Light Punch"); "" for
    // any other key.
    static std::string ButtonName(const std::string& key);
    // Whether a choice string names a pad input ("{btn1}", "{dpad_up}", ...).
    static bool IsPadGlyph(const std::string& choice);
};

// The index of the entry's choice equal to the value stored for `player`, or -1 (empty
// container, a key neither "OPT_INT" nor "OPT_STR", an absent value, or no equal choice). A
// stored integer -999 reads as the empty text.
int32_t get_option_selection(const OptionsContainer& options, const Option& option, int player);
