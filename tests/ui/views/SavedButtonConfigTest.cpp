/*
 * Checks how stored option texts become button bindings and macros. The first two tests build a
 * container with AllUnset, hand it to ApplyButtonConfig and ApplyMacros, then read the outcome
 * back through Controller's keyboard layout and pad map for a player. Those maps are reached
 * through static calls, not through the container, so a test has to apply its settings before it
 * reads a code. The last test calls ParseMacro alone and needs neither container nor Controller.
 */
#include "ui/views/SavedButtonConfig.h"

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "system/OptionsContainer.h"

namespace {

using Map = Controller::map_struct;

// Every binding and macro of both players unset, as a fresh container of the button settings.
OptionsContainer AllUnset() {
    OptionsContainer config;
    const char* const bases[] = {"OPT_STR_LP",
                                 "OPT_STR_MP",
                                 "OPT_STR_HP",
                                 "OPT_STR_LK",
                                 "OPT_STR_MK",
                                 "OPT_STR_HK",
                                 "OPT_STR_DPAD_UP",
                                 "OPT_STR_DPAD_DOWN",
                                 "OPT_STR_DPAD_LEFT",
                                 "OPT_STR_DPAD_RIGHT",
                                 "OPT_STR_ANALOG_UP",
                                 "OPT_STR_ANALOG_DOWN",
                                 "OPT_STR_ANALOG_LEFT",
                                 "OPT_STR_ANALOG_RIGHT",
                                 "OPT_STR_START",
                                 "OPT_STR_SELECT",
                                 "OPT_STR_SHORTCUT1",
                                 "OPT_STR_SHORTCUT2",
                                 "OPT_STR_RIGHT_ANALOG_UP",
                                 "OPT_STR_RIGHT_ANALOG_DOWN"};
    for (int player = 0; player < 2; ++player) {
        const std::string n = std::to_string(player);
        for (const char* base : bases) {
            config.SetOptionString(std::string(base) + "PAD" + n, "-999");
            config.SetOptionString(std::string(base) + "KEY" + n, "-999");
        }
        // The first digit is the macro and the last one the player: OPT_STR_MACRO21 is the second
        // macro of player 1.
        config.SetOptionString("OPT_STR_MACRO1" + n, "-999");
        config.SetOptionString("OPT_STR_MACRO2" + n, "-999");
    }
    return config;
}

int KeyOf(int player, const char* action) {
    return Controller::GetKeyboardLayout(player)->ButtonFor(action).code;
}

int PadOf(int player, const char* action) {
    return Controller::GetPadMap(player)->ButtonFor(action).code;
}

}  // namespace

TEST(SavedButtonConfig, UnsetValuesTakeEachPlayersDefaults) {
    OptionsContainer config = AllUnset();
    // True reports that defaults were taken; the next test expects false once no value is left at
    // -999.
    EXPECT_TRUE(SavedButtonConfig::ApplyButtonConfig(config, 0));
    EXPECT_TRUE(SavedButtonConfig::ApplyButtonConfig(config, 1));
    EXPECT_TRUE(SavedButtonConfig::ApplyMacros(&config, 0));
    EXPECT_TRUE(SavedButtonConfig::ApplyMacros(&config, 1));

    struct Case {
        const char* action;
        int key0;
        int key1;
        int pad;
    };
    // Pad codes are the same for both players while the keys differ: Light Punch is key 65 for
    // player 0 and 223 for player 1, but pad code 14 for both.
    const Case cases[] = {
        {"Light Punch", 65, 223, 14},  {"Light Kick", 90, 220, 12},
        {"Select Button", 70, 221, 5}, {"Start Button", 13, 223, 4},
        {"D-Pad Left", 37, 223, 2},    {"Macro 2", 71, 223, 16},
        {"Hard Punch", 68, 223, 9},    {"Right Analog Down", 66, 223, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyOf(0, c.action), c.key0) << c.action;
        EXPECT_EQ(KeyOf(1, c.action), c.key1) << c.action;
        EXPECT_EQ(PadOf(0, c.action), c.pad) << c.action;
        EXPECT_EQ(PadOf(1, c.action), c.pad) << c.action;
    }
    std::string macro;
    // ApplyMacros takes the container by pointer and writes the default text back into it, so the
    // -999 is gone after the call.
    ASSERT_TRUE(config.GetOptionString("OPT_STR_MACRO11", &macro));
    EXPECT_EQ(macro, "{lk}{mp}");
    ASSERT_TRUE(config.GetOptionString("OPT_STR_MACRO20", &macro));
    EXPECT_EQ(macro, "{mp}{hk}");
    const std::vector<ZInput::Buttons> expected = {ZInput::kStrong, ZInput::kShort};
    EXPECT_EQ(Controller::GetPadMap(0)->macros[0], expected);
}

TEST(SavedButtonConfig, StoredValuesApplyAndReportNoDefault) {
    OptionsContainer config = AllUnset();
    config.SetOptionString("OPT_STR_LPPAD0", "{btn3}");
    config.SetOptionString("OPT_STR_HPPAD0", "button 3");  // wrong case: not recognised
    // Replaces the values still at -999, so the two texts set above survive. The names come from
    // the container itself, so the loop overwrites entries and adds none.
    for (const auto& entry : config.Entries()) {
        std::string value;
        if (config.GetOptionString(entry.first, &value) && value == "-999") {
            config.SetOptionString(entry.first,
                                   entry.first.find("MACRO") != std::string::npos ? "{hk}"
                                   : entry.first.find("PAD") != std::string::npos ? "Button 1"
                                                                                  : "Q Key");
        }
    }
    // False even though "button 3" is not recognised: such a text is not swapped for the default,
    // which would be pad code 9 for Hard Punch, but gives 40.
    EXPECT_FALSE(SavedButtonConfig::ApplyButtonConfig(config, 0));
    EXPECT_FALSE(SavedButtonConfig::ApplyMacros(&config, 0));
    EXPECT_EQ(PadOf(0, "Light Punch"), 14);
    EXPECT_EQ(PadOf(0, "Hard Punch"), 40);
    EXPECT_EQ(KeyOf(0, "Light Kick"), 81);
}

TEST(SavedButtonConfig, MacroTokens) {
    using B = std::set<ZInput::Buttons>;
    struct Case {
        const char* text;
        B buttons;
    };
    // Tokens need lower case and both braces, and stray characters between them are skipped:
    // {hp}}}{hk} still gives both buttons. The result is a set, so the repeated {mp} counts once
    // and the order of the tokens is lost.
    const Case cases[] = {
        {"{lk}{mp}", {ZInput::kStrong, ZInput::kShort}},
        {"{mp}{lp}{mp}", {ZInput::kJab, ZInput::kStrong}},
        {"{LK}{MP}", {}},
        {"lk}", {}},
        {"{hp}}}{hk}", {ZInput::kFierce, ZInput::kRH}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedButtonConfig::ParseMacro(c.text), c.buttons) << c.text;
    }
}
