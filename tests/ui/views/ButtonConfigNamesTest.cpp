/*
 * Checks the lookups that translate between action names, option keys, pad input names, items of
 * the configure-all sequence and macro texts. The functions are called statically and share no
 * state here, so the tests can run in any order. Many cases pin down the fallback: the name and
 * item text lookups answer an unknown input with an empty text, while the direction lookups hand
 * it back unchanged.
 */
#include "ui/views/ButtonConfigNames.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <utility>
#include <vector>

using Names = ButtonConfigNames;

TEST(ButtonConfigNames, ActionNamesAndOptionKeysBothWays) {
    // Names must match exactly, including case, and a bare "Up" is a sequence item rather than an
    // action name.
    const std::vector<std::pair<std::string, std::string>> toKey = {
        {"D-Pad Up", "OPT_STR_DPAD_UP"},
        {"Analog Left", "OPT_STR_ANALOG_LEFT"},
        {"Light Punch", "OPT_STR_LP"},
        {"Hard Kick", "OPT_STR_HK"},
        {"Start Button", "OPT_STR_START"},
        {"Select Button", "OPT_STR_SELECT"},
        {"Macro 2", "OPT_STR_SHORTCUT2"},
        {"Right Analog Up", ""},
        {"Up", ""},
        {"light punch", ""},
    };
    for (const auto& c : toKey) {
        EXPECT_EQ(Names::buttonname_to_buttonoption(c.first), c.second) << c.first;
    }
    // Two keys can share a name: OPT_STR_UP and OPT_STR_DPAD_UP both give "D-Pad Up", so going
    // there and back turns the first into the second.
    const std::vector<std::pair<std::string, std::string>> toName = {
        {"OPT_STR_UP", "D-Pad Up"},       {"OPT_STR_DPAD_UP", "D-Pad Up"},
        {"OPT_STR_RIGHT", "D-Pad Right"}, {"OPT_STR_ANALOG_DOWN", "Analog Down"},
        {"OPT_STR_MK", "Medium Kick"},    {"OPT_STR_SHORTCUT1", "Macro 1"},
        {"OPT_STR_MACRO1", ""},           {"", ""},
    };
    for (const auto& c : toName) {
        EXPECT_EQ(Names::buttonoption_to_buttonname(c.first), c.second) << c.first;
    }
}

TEST(ButtonConfigNames, DirectionPairs) {
    // Both halves of a direction pair fold into the one key its row uses.
    EXPECT_EQ(Names::DirEquivalent("OPT_STR_DPAD_LEFT"), "OPT_STR_LEFT");
    EXPECT_EQ(Names::DirEquivalent("OPT_STR_ANALOG_DOWN"), "OPT_STR_DOWN");
    EXPECT_EQ(Names::DirEquivalent("OPT_STR_LP"), "OPT_STR_LP");
    EXPECT_EQ(Names::OptDpadEquivalent("OPT_STR_ANALOG_UP"), "OPT_STR_DPAD_UP");
    EXPECT_EQ(Names::OptDpadEquivalent("OPT_STR_DPAD_UP"), "OPT_STR_DPAD_UP");
    EXPECT_EQ(Names::OptAnalogEquivalent("OPT_STR_DPAD_RIGHT"), "OPT_STR_ANALOG_RIGHT");
    EXPECT_EQ(Names::OptAnalogEquivalent("OPT_STR_HK"), "OPT_STR_HK");
    const std::vector<std::pair<std::string, std::string>> pads = {
        {"DUp", "AUp"}, {"DDown", "ADown"}, {"DLeft", "ALeft"}, {"DRight", "ARight"}};
    for (const auto& c : pads) {
        EXPECT_EQ(Names::returnAnalogEquivalent(c.first), c.second);
        EXPECT_EQ(Names::returnDpadEquivalent(c.second), c.first);
        // A name already in analog form stays as it is, so converting twice does no harm.
        EXPECT_EQ(Names::returnAnalogEquivalent(c.second), c.second);
    }
    EXPECT_EQ(Names::returnDpadEquivalent("Button 3"), "Button 3");
    // The pairs follow no fixed offset: 0 goes with 25 but 2 with 22. The same call maps both
    // ways, so applying it twice returns the first id.
    const std::vector<std::pair<int, int>> ids = {{0, 25}, {1, 24}, {2, 22}, {3, 23}};
    for (const auto& c : ids) {
        EXPECT_EQ(Names::GetGamepadDirectionIdEquivalent(c.first), c.second);
        EXPECT_EQ(Names::GetGamepadDirectionIdEquivalent(c.second), c.first);
    }
    EXPECT_EQ(Names::GetGamepadDirectionIdEquivalent(12), 12);
}

TEST(ButtonConfigNames, SequenceItemsAndCaptureStarts) {
    EXPECT_STREQ(Names::ButtonList(0), "Up");
    EXPECT_STREQ(Names::ButtonList(9), "Hard Kick");
    EXPECT_STREQ(Names::ButtonList(15), "Right Analog Down");
    // One past the last item gives an empty text, not null, which marks the end of the 16 items.
    EXPECT_STREQ(Names::ButtonList(16), "");
    EXPECT_EQ(Names::ActionOfItem("Left"), "D-Pad Left");
    EXPECT_EQ(Names::ActionOfItem("Macro 1"), "Macro 1");
    // The start item is an index into ButtonList, where 9 is "Hard Kick". ACT_CONFIGALL begins at
    // the first item.
    EXPECT_EQ(Names::CaptureStartItem("OPT_STR_HK"), 9);
    EXPECT_EQ(Names::CaptureStartItem("OPT_STR_MACRO2"), 13);
    EXPECT_EQ(Names::CaptureStartItem("OPT_STR_RIGHT_ANALOG_DOWN"), 15);
    EXPECT_EQ(Names::CaptureStartItem("ACT_CONFIGALL"), 0);
}

TEST(ButtonConfigNames, MacroTextsParseAsSetsAndWriteCanonically) {
    // Order, repeats and the unknown "{zz}" make no difference to the parsed set.
    const std::set<ZInput::Buttons> lkmp = {ZInput::kShort, ZInput::kStrong};
    for (const char* text : {"{lk}{mp}", "{mp}{lk}", "{lk}{mp}{lk}", "{lk}{zz}{mp}"}) {
        EXPECT_EQ(Names::parsemacro(text), lkmp) << text;
    }
    // A piece without its brace loses its first letter; one with a character before the brace
    // names nothing.
    EXPECT_TRUE(Names::parsemacro("lp}").empty());
    EXPECT_TRUE(Names::parsemacro("x{lp}").empty());
    EXPECT_TRUE(Names::parsemacro("").empty());
    EXPECT_EQ(Names::parsemacro("{hk}{lp}"),
              (std::set<ZInput::Buttons>{ZInput::kJab, ZInput::kRH}));
    // The text comes out in a fixed order whatever order the buttons are given in, so equal sets
    // give equal texts.
    EXPECT_EQ(Names::MacroText({ZInput::kRH, ZInput::kJab}), "{lp}{hk}");
    EXPECT_EQ(Names::MacroText({}), "");
    EXPECT_EQ(Names::MacroText(Names::parsemacro(Names::DefaultMacro(0))), "{mp}{lk}");
    EXPECT_STREQ(Names::DefaultMacro(1), "{mp}{hk}");
}
