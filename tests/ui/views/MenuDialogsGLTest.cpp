// The view table's one-question dialogs on a real context with the game's built "Options.gbs",
// menu files and texts, driven by key events: every row resolves to a dialog with its own menu
// file and answer key; each draws its gold title and box (saved as
// test_output/s2-dialog-<view>.png) with every text in every language's table; and the answer
// chosen lands in the dialog's key when it closes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/FramebufferCapture.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "ui/views/VantorelleScreens.h"

namespace {

constexpr int kAccept = 'A';
constexpr int kLeft = 37;
// Red, green and blue from the high byte down, as CapturedPixels::RGB packs them.
constexpr uint32_t kGold = 0xE0C040u;

// One view and what its dialog must show: its menu file, the key that receives the answer, and the
// choices in screen order. The first choice is the answer the last test picks.
struct DialogRow {
    const char* view;
    const char* menuFile;
    const char* keyword;
    std::vector<std::string> choices;
};

// Two rows share OPT_STR_JOINUR and two share OPT_STR_OK_NO_SAVE, so a key alone does not tell
// dialogs apart; the tests open one view at a time and find it by name.
const DialogRow kRows[] = {
    {"LeaderboardQuit", "leaderboardQuit.ini", "OPT_STR_LEADEROARDSQUIT_NO_SAVE", {"Yes", "No"}},
    {"AchievementsQuit", "achievementsQuit.ini", "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE", {"Yes", "No"}},
    {"EndStory", "endstory.ini", "OPT_STR_ENDSTORY_NO_SAVE", {"Yes", "No"}},
    {"PatchNotes", "patchnotes.ini", "OPT_STR_PATCHNOTES_NO_SAVE", {"Yes", "No"}},
    {"CharSelectConfirm", "confirmcharselect.ini", "OPT_STR_CONFIRM_CHARSELECT", {"Yes", "No"}},
    {"JoinURXbox", "joinconfirm.ini", "OPT_STR_JOINUR", {"Accept", "No"}},
    {"JoinURPS3", "joinconfirmps3.ini", "OPT_STR_JOINUR", {"Accept", "No"}},
    {"NeedProfile", "needProfile.ini", "OPT_STR_OK_NO_SAVE", {"OK"}},
    {"AlphaInfo", "alphainfo.ini", "OPT_STR_OK_NO_SAVE", {"OK"}},
};

class MenuDialogsGL : public OptionScreenGLTest<MainMenuOptionsGame> {
protected:
    // The locale is set before the table is loaded, and the screens are registered before any view
    // is added. Global stays open under each dialog, which is why its name leads the handler list
    // in the tests.
    void SetUp() override {
        Localizer::SetLocale("en");
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
        ui.Init(&game);
        ui.AddView("Global");
    }
    // Views go before the screens they come from are unregistered. The locale is static and the
    // language loop leaves it at "pt", so it is put back here for whatever runs next.
    void TearDown() override {
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        Localizer::SetDefaultLocale();
    }
};

TEST_F(MenuDialogsGL, EveryRowResolvesToItsDialogWithItsTitleAndTexts) {
    for (const DialogRow& row : kRows) {
        SCOPED_TRACE(row.view);
        ui.AddView(row.view);
        Frames(30);
        // Each open handler's name is followed by a blank, so "Global EndStory " means that only
        // these two are open.
        ASSERT_EQ(ui.GetAllUIHandlerNames(), std::string("Global ") + row.view + " ");
        const UIOptionsHandler* dialog = Screen(row.view);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Engine().MenuFile(), row.menuFile);
        EXPECT_EQ(dialog->Engine().ViewName(), "SPDialog");
        const PlayerMenuData& menu = dialog->Engine().Menus().at(0);
        EXPECT_TRUE(menu.Ready);
        ASSERT_EQ(menu.Options.size(), 1u);
        const Option& question = menu.Options[0];
        EXPECT_EQ(question.keyword, row.keyword);
        EXPECT_EQ(question.choices, row.choices);
        // A text counts as found when the lookup gives something other than its own key.
        EXPECT_NE(mLocalizer.GetString(question.text), question.text);
        EXPECT_NE(mLocalizer.GetString(dialog->Engine().TopText()), dialog->Engine().TopText());
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath(std::string("s2-dialog-") + row.view), shown);
        EXPECT_GT(CountNear(shown, 310, 236, 970, 292, kGold, 40), 50);
        ui.RemoveView(row.view);
        Frames(2);
    }
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
}

TEST_F(MenuDialogsGL, EveryTextIsInEveryLanguage) {
    for (const char* locale : {"en", "de", "es", "fr", "it", "jp", "pt"}) {
        SCOPED_TRACE(locale);
        // Each language gets its own table, loaded once the locale is set; the fixture's
        // mLocalizer was filled for English.
        Localizer::SetLocale(locale);
        Localizer table;
        table.LoadLocalization();
        for (const DialogRow& row : kRows) {
            ui.AddView(row.view);
            Frames(30);
            const UIOptionsHandler* dialog = Screen(row.view);
            ASSERT_NE(dialog, nullptr) << row.view;
            const std::string& title = dialog->Engine().TopText();
            const Option& question = dialog->Engine().Menus().at(0).Options.at(0);
            EXPECT_NE(table.GetString(title), title) << row.view;
            EXPECT_NE(table.GetString(question.text), question.text) << row.view;
            ui.RemoveView(row.view);
            Frames(2);
        }
    }
}

TEST_F(MenuDialogsGL, TheChosenAnswerLandsInTheDialogsKey) {
    for (const DialogRow& row : kRows) {
        SCOPED_TRACE(row.view);
        // "Nothing" is no row's choice. It wipes an answer left by an earlier row with the same
        // key, so a match at the end must come from this dialog.
        game.options.SetOptionString(row.keyword, "Nothing");
        ui.AddView(row.view);
        Frames(30);
        ASSERT_NE(Screen(row.view), nullptr);
        // Two choices start on the right-hand one: step left to the first.
        if (row.choices.size() > 1) {
            Press(kLeft);
        }
        Press(kAccept);
        Frames(40);
        EXPECT_EQ(Get(row.keyword), row.choices.front());
        EXPECT_EQ(ui.GetActiveView(row.view), nullptr);
    }
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
}

}  // namespace
