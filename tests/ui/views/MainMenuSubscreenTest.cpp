/*
 * Covers a subscreen list from its text to the player's answer. Parse turns the menu text into
 * options, drops those the build does not allow and may store default choices; Open sets the
 * cursor and the visible slots; Step and CycleChoice then move the selection or change a setting.
 * Changed choices are checked in the option container as well as in the list. CheckOptionsAction
 * works apart from the list, on the stored options alone.
 */
#include "ui/views/MainMenuSubscreen.h"

#include <gtest/gtest.h>

#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/ui/views/HeldOptions.h"

namespace {

// A container that counts as loaded (GameOptions ignores empty ones).
OptionsContainer LoadedOptions() {
    OptionsContainer options;
    options.SetOptionString("OPT_STR_LOADED", "1");
    return options;
}

// Parses with the fourth argument true, which adds no closing ACT_BACK option, so the counts in
// the cases are those of the text alone. A null `options` is accepted.
std::vector<SubscreenOption> ParseText(const std::string& text, MainMenuSubscreen::Build build = {},
                                       int* cursor = nullptr, OptionsQueries* options = nullptr) {
    MainMenuSubscreen list;
    const int c = list.Parse("test.ini", text, build, true, options);
    if (cursor != nullptr) {
        *cursor = c;
    }
    return list.Options();
}

}  // namespace

TEST(MainMenuSubscreen, ParsesFieldsTokensAndOrder) {
    struct Case {
        const char* name;
        const char* text;
        size_t count;
        const char* keyword;  // of the last option
        const char* textField;
        int32_t choiceIndex;
        bool p1Lock;
        uint32_t type;
    };
    // Field names end at a blank: in "Text:Local Versus" the first word is "Text:Local", so only
    // "Versus" remains as text. DefaultChoice both adds a choice and marks it: after "Choice: A",
    // "DefaultChoice: B" has index 1. A removed BetaOnly option is gone at once, so the text after
    // it overwrites "First" with "Second".
    const Case cases[] = {
        {"option lines only", "Option:\nOption:\n", 2, "ACT_NOTHING", "", -1, false, 0},
        {"rest joined by one blank", "Option:\nText: Local    Versus\n", 1, "ACT_NOTHING",
         "Local Versus", -1, false, 0},
        {"glued first word dropped", "Option:\nText:Local Versus\n", 1, "ACT_NOTHING", "Versus", -1,
         false, 0},
        {"setting after default", "Option:\nDefaultChoice: A\nChoice: B\nType: Setting\n", 1,
         "ACT_NOTHING", "", 0, false, 1},
        {"default after setting", "Option:\nType: Setting\nChoice: A\nDefaultChoice: B\n", 1,
         "ACT_NOTHING", "", 1, false, 1},
        {"P1Lock exact", "Option:\nP1Lock: True\n", 1, "ACT_NOTHING", "", -1, false, 0},
        {"P1Lock true", "Option:\nP1Lock: true\n", 1, "ACT_NOTHING", "", -1, true, 0},
        {"unknown keyword", "Option:\nKeyword: ACT_FLY\n", 1, "ACT_INVALID", "", -1, false, 0},
        {"known keyword", "Option:\nKeyword: ACT_ARCADE # comment\n", 1, "ACT_ARCADE", "", -1,
         false, 0},
        {"bad type keeps kind", "Option:\nType: Slider\n", 1, "ACT_NOTHING", "", -1, false, 0},
        {"fields before option ignored", "Text: X\nOption:\n", 1, "ACT_NOTHING", "", -1, false, 0},
        {"beta-only removed, next fields to the one before",
         "Option:\nText: First\nOption:\nModeLimit: BetaOnly\nText: Second\n", 1, "ACT_NOTHING",
         "Second", -1, false, 0},
        {"CRLF lines", "Option:\r\nText: Arcade\r\n", 1, "ACT_NOTHING", "Arcade", -1, false, 0},
    };
    for (const Case& c : cases) {
        const std::vector<SubscreenOption> options = ParseText(c.text);
        ASSERT_EQ(options.size(), c.count) << c.name;
        const SubscreenOption& last = options.back();
        EXPECT_EQ(last.keyword, c.keyword) << c.name;
        EXPECT_EQ(last.text, c.textField) << c.name;
        EXPECT_EQ(last.choiceIndex, c.choiceIndex) << c.name;
        EXPECT_EQ(last.p1Lock, c.p1Lock) << c.name;
        EXPECT_EQ(last.type, c.type) << c.name;
    }
}

TEST(MainMenuSubscreen, BuildRemovalsBackOptionCursorAndDefaults) {
    const char* text =
        "Option:\nKeyword: ACT_EXTRAS_GALLERY\nOption:\nKeyword: ACT_LOAD_REPLAY\n"
        "Option:\nDefaultCursorPos\nType: Setting\nKeyword: OPT_STR_SPDIFFICULTY\n"
        "Choice: Easy\nDefaultChoice: Hard\n";
    OptionsContainer options = LoadedOptions();
    HeldOptions family(&options);
    MainMenuSubscreen list;
    // The default Build drops the gallery and replay options, and false appends ACT_BACK, so three
    // options become one plus the back option. DefaultCursorPos stands in the third option, hence
    // cursor 2 although that option ends at index 0. No difficulty is stored yet, so the default
    // "Hard" is written.
    const int cursor = list.Parse("sp.ini", text, MainMenuSubscreen::Build{}, false, &family);
    EXPECT_EQ(cursor, 2);  // not corrected for the removed options
    ASSERT_EQ(list.Options().size(), 2u);
    EXPECT_EQ(list.Options()[0].keyword, "OPT_STR_SPDIFFICULTY");
    EXPECT_EQ(list.Options()[1].keyword, "ACT_BACK");
    EXPECT_EQ(list.Options()[1].text, "BackOption");
    EXPECT_EQ(list.Options()[1].description, "BackToMain");
    EXPECT_EQ(GameOptions::GetAsString(options, "OPT_STR_SPDIFFICULTY", ""), "Hard");

    MainMenuSubscreen withAll;
    // This build keeps gallery and replay, and true adds no back option, so the three from the
    // text remain.
    withAll.Parse("sp.ini", text, MainMenuSubscreen::Build{false, true, true}, true, nullptr);
    EXPECT_EQ(withAll.Options().size(), 3u);
}

TEST(MainMenuSubscreen, SettingWithoutChoicesIsInert) {
    // With nothing to choose from, the option loses its Setting type and its keyword becomes
    // ACT_INVALID.
    const std::vector<SubscreenOption> options = ParseText("Option:\nType: Setting\n");
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].type, SubscreenOption::kAdvance);
    EXPECT_EQ(options[0].keyword, "ACT_INVALID");
}

TEST(MainMenuSubscreen, StoredValuesSelectChoicesAndCyclingStoresThem) {
    OptionsContainer options = LoadedOptions();
    SubscreenOption number;
    number.type = SubscreenOption::kSetting;
    number.keyword = "OPT_INT_ROUNDS";
    number.choices = {"0", "1", "2"};
    options.SetOptionInt("OPT_INT_ROUNDS", 2);
    EXPECT_EQ(MainMenuSubscreen::GetOptionSelection(options, number), 2);
    // A stored value that matches none of the choices gives -1, as does a keyword that names an
    // action and not an option.
    options.SetOptionInt("OPT_INT_ROUNDS", -999);
    EXPECT_EQ(MainMenuSubscreen::GetOptionSelection(options, number), -1);
    SubscreenOption other = number;
    other.keyword = "ACT_ARCADE";
    EXPECT_EQ(MainMenuSubscreen::GetOptionSelection(options, other), -1);

    options.SetOptionInt("OPT_INT_ROUNDS", 2);
    MainMenuSubscreen list;
    // The index agrees with the stored 2 before the list opens; Open itself leaves OptionsChanged
    // false, so only the cycling can set it.
    number.choiceIndex = 2;
    list.Options().push_back(number);
    list.Open(0, 0, 6);
    EXPECT_FALSE(list.OptionsChanged());
    HeldOptions family(&options);
    EXPECT_TRUE(list.CycleChoice(+1, &family));  // wraps to the first choice
    EXPECT_EQ(list.Options()[0].choiceIndex, 0);
    int32_t stored = -1;
    ASSERT_TRUE(options.GetOptionInt("OPT_INT_ROUNDS", &stored));
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(list.OptionsChanged());
}

TEST(MainMenuSubscreen, SelectionWrapsScrollsAndClamps) {
    MainMenuSubscreen list;
    // Eight options share six slots, so the top index lies between 0 and 2. Opening on 6 puts it
    // in slot 5, giving 6 - 5 = 1; wrapping up to 7 gives 7 - 5 = 2, and slot 6 is outside the
    // window.
    list.Options().resize(8);
    list.Open(6, 0, 6);  // seventh option: the last visible slot
    EXPECT_EQ(list.Top(), 1);
    list.Open(-1, 0, 6);
    EXPECT_FALSE(list.Step(-1, true));  // no wrap: stays on the first
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_TRUE(list.Step(-1, false));  // wraps to the last, which becomes the last slot
    EXPECT_EQ(list.Selection(), 7);
    EXPECT_EQ(list.Top(), 2);
    EXPECT_EQ(list.OptionInSlot(5), 7);
    EXPECT_EQ(list.OptionInSlot(6), -1);
    EXPECT_TRUE(list.Step(+1, false));
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.Top(), 0);
}

TEST(MainMenuSubscreen, DialogAnswersBecomeActions) {
    struct Case {
        const char* key;
        const char* value;
        const char* action;
        const char* after;
    };
    // A confirmed answer is consumed: "Yes" returns the action and the key goes back to "No",
    // while a word in OPT_STR_MMTODO is returned itself and replaced by "NONE". An answer that
    // asks for nothing stays as it was, so "none" keeps its lower case.
    const Case cases[] = {
        {"OPT_STR_EXITGAME_NO_SAVE", "Yes", "ACT_EXIT", "No"},
        {"OPT_STR_SAMPLECONFIRM", "Yes", "ACT_LOCAL_MP", "No"},
        {"OPT_STR_MMTODO", "ACT_PRACTICE", "ACT_PRACTICE", "NONE"},
        {"OPT_STR_MMTODO", "none", "", "none"},
        {"OPT_STR_TOLEADERBOARDS_NO_SAVE", "No", "", "No"},
    };
    for (const Case& c : cases) {
        OptionsContainer options = LoadedOptions();
        options.SetOptionString(c.key, c.value);
        HeldOptions family(&options);
        EXPECT_EQ(MainMenuSubscreen::CheckOptionsAction(&family), c.action) << c.key;
        EXPECT_EQ(GameOptions::GetAsString(options, c.key, ""), c.after) << c.key;
    }
}
