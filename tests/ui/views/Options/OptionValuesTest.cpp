/*
 * Checks how an option entry is matched with the value stored for it. A lookup forms the stored
 * key from the keyword and the player, reads it from an OptionsContainer, and returns the index of
 * the equal choice or -1. The key and glyph helpers are checked on their own.
 */
#include "ui/views/Options/OptionValues.h"

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"
#include "ui/views/Options/Option.h"

namespace {

// Builds a setting entry with its keyword and choices; the other fields keep their defaults.
Option Entry(const std::string& key, std::vector<std::string> choices) {
    Option option;
    option.type = OPTION_TYPE_SETTING;
    option.keyword = key;
    option.choices = std::move(choices);
    return option;
}

TEST(OptionValues, TheCurrentChoiceIsTheOneEqualToTheStoredValue) {
    OptionsContainer options;
    options.SetOptionInt("OPT_INT_MUSIC", 50);
    options.SetOptionInt("OPT_INT_VOICE", 55);
    // -999 stands for an empty value here: the choice "" matches it at index 1, while the literal
    // choice "-999" does not match.
    options.SetOptionInt("OPT_INT_EMPTY", -999);
    options.SetOptionString("OPT_STR_TIME_LIMIT", "Infinity");
    // Stored under the key for player 1 only, so the same entry finds "On" at index 1 for player 1
    // and gives -1 for player 0.
    options.SetOptionString("OPT_STR_RIGHTSTICKASSIST1", "On");
    // The stored text equals the choice, yet -1 is expected, because the ACT_ keyword does not
    // name a stored option.
    options.SetOptionString("ACT_ODD", "x");
    const std::vector<std::string> volumes = {"0", "50", "100"};
    const struct {
        Option option;
        int player;
        int32_t expected;
    } cases[] = {
        {Entry("OPT_INT_MUSIC", volumes), 0, 1},
        {Entry("OPT_INT_VOICE", volumes), 0, -1},    // a value no choice shows
        {Entry("OPT_INT_EFFECTS", volumes), 0, -1},  // absent
        {Entry("OPT_INT_EMPTY", {"1", ""}), 0, 1},
        {Entry("OPT_INT_EMPTY", {"-999"}), 0, -1},
        {Entry("OPT_STR_TIME_LIMIT", {"99", "Infinity"}), 0, 1},
        {Entry("OPT_STR_TIME_LIMIT", {"99", "infinity"}), 0, -1},
        {Entry("OPT_STR_RIGHTSTICKASSIST", {"Off", "On"}), 1, 1},
        {Entry("OPT_STR_RIGHTSTICKASSIST", {"Off", "On"}), 0, -1},
        {Entry("ACT_ODD", {"x"}), 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_option_selection(options, c.option, c.player), c.expected)
            << c.option.keyword << " player " << c.player;
    }
    OptionsContainer empty;
    empty.ResetOptions();
    EXPECT_EQ(get_option_selection(empty, Entry("OPT_INT_MUSIC", volumes), 0), -1);
}

TEST(OptionValues, PerPlayerKeysCarryThePlayerNumber) {
    EXPECT_EQ(OptionValues::StoredKey("OPT_STR_LP", 1), "OPT_STR_LP1");
    // Player 0 gets a digit too; only keys that are not per player, such as OPT_INT_MUSIC, stay
    // unchanged.
    EXPECT_EQ(OptionValues::StoredKey("OPT_STR_RIGHTSTICKASSIST", 0), "OPT_STR_RIGHTSTICKASSIST0");
    EXPECT_EQ(OptionValues::StoredKey("OPT_INT_MUSIC", 1), "OPT_INT_MUSIC");
    EXPECT_TRUE(OptionValues::IsButtonConfigKey("OPT_STR_SHORTCUT2"));
    EXPECT_FALSE(OptionValues::IsButtonConfigKey("OPT_STR_CNTRLR_SELECTION"));
    EXPECT_EQ(OptionValues::ButtonName("OPT_STR_HK"), "Hard Kick");
    EXPECT_TRUE(OptionValues::IsPadGlyph("{dpad_left}"));
    EXPECT_FALSE(OptionValues::IsPadGlyph("A"));
}

}  // namespace
