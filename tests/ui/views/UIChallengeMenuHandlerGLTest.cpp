// The challenge menu and the move-list screen on the build's content, driven through the UI
// manager as the game does: the panel of the shown challenge, paging, leaving with the saved
// flags, accepting (the challenge handed to the game); a move list's rows, scrolling, browsing to
// the next entry and closing; the key lines of the challenge menu and the story's table, and the
// story table's Return and Escape.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/ChallengeData.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/TempDir.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/ScreenPads.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/View.h"
#include "ui/views/ChallengeMenu.h"
#include "ui/views/MoveListBrowser.h"
#include "ui/views/UIChallengeMenuHandler.h"
#include "ui/views/UIMovelistHandler.h"
#include "ui/views/UIStoryModeTOCHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// The game's character and stage lists from the build's content; a started challenge is kept.
class Game final : public UISceneQueries {
public:
    Game() {
        mSelect.Init("temp/char_ruvur.txt");
        mWorlds.LoadWorldNames();
    }
    const CharSelect* SelectionShown() const override { return &mSelect; }
    const WorldList* StagesShown() const override { return &mWorlds; }
    bool StartChallenge(const ChallengeData& challenge) override {
        started.push_back(challenge);
        return true;
    }
    std::shared_ptr<StoryModeHelper> StoryHelper() override { return helper; }
    // The tutorials' marks are the test's save data.
    std::string ExtrasProgress(const std::string& key) const override {
        return theSaveData.Get(key);
    }
    void StartTocFight(const std::string& file, int type) override {
        tocFights.push_back(file + " " + std::to_string(type));
    }
    bool TakeLastChallengeResult(int* index, int* result) override {
        *index = lastIndex;
        *result = lastResult;
        lastIndex = -1;
        lastResult = 2;
        return *index >= 0;
    }
    void UnlockAchievement(int id) override { achievements.push_back(id); }
    // The challenges' flags are read from the test's save data; what the menu saves is kept.
    std::string ChallengeBeatenFlags() const override { return theSaveData.Get("ChallengeBeaten"); }
    void SaveChallengeBeatenFlags(const std::string& flags) override {
        savedFlags.push_back(flags);
    }
    std::vector<ChallengeData> started;
    std::vector<std::string> savedFlags;
    int lastIndex = -1;
    int lastResult = 2;
    std::vector<int> achievements;
    std::shared_ptr<StoryModeHelper> helper = std::make_shared<StoryModeHelper>();
    std::vector<std::string> tocFights;

private:
    CharSelect mSelect;
    WorldList mWorlds;
};

class Screens : public ::testing::Test {
protected:
    Screens() : mContext(1280, 720, BuiltPackages({"ui-win", "ui", "characters-ruvur", "levels"})) {
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.Initialize();
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
    }
    ~Screens() override {
        VantorelleScreens::Unregister();
        SaveData::SetSaveRootOverride("");
    }
    void Frames(VantorelleUI* ui, int count) { mPads.Frames(ui, count); }
    void Press(VantorelleUI* ui, int button) { mPads.Press(ui, button); }
    void Tap(VantorelleUI* ui, int direction) { mPads.Tap(ui, direction); }
    std::string Text(VantorelleUI* ui, const char* view, const char* label) {
        UIHandler* handler = ui->GetActiveView(view);
        auto* control = handler != nullptr && handler->GetView() != nullptr
                            ? dynamic_cast<Dodov::Label*>(handler->GetView()->GetControl(label))
                            : nullptr;
        return control != nullptr ? control->GetText().CStr() : std::string("<none>");
    }

    TempDir mSaves;
    GLTestContext mContext;
    Localizer mLocalizer;
    ScreenPads mPads;
};

TEST_F(Screens, ChallengeMenuShowsPagesLeavesAndStartsChallenges) {
    theSaveData.Set("ChallengeBeaten", "1" + std::string(254, '0'));
    Game game;
    {
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Challenges");
        auto* menu = dynamic_cast<UIChallengeMenuHandler*>(ui.GetActiveView("Challenges"));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->Menu(), nullptr);
        ASSERT_EQ(menu->Menu()->Challenges().size(), 12u);
        EXPECT_EQ(menu->Menu()->Challenges()[0].menuState, 0);
        Frames(&ui, 40);
        EXPECT_EQ(Text(&ui, "Challenges", "Challenge_Number_TXT"), "1/12");
        EXPECT_EQ(Text(&ui, "Challenges", "Player_Team_TXT"), "Player team: Brasca");
        const CapturedPixels first = DrawUi(&ui);
        WritePng(TestOutputPath("UIChallengeMenuHandlerGL"), first);
        // The cleared badge in green, the panel over the backdrop.
        EXPECT_GT(CountColour(first, 140, 580, 340, 644, 0x30A050u), 5000);

        Tap(&ui, ZInput::kDirBack);
        Frames(&ui, 20);
        EXPECT_EQ(menu->Menu()->Selected(), 11);
        EXPECT_EQ(Text(&ui, "Challenges", "Challenge_Number_TXT"), "12/12");
        EXPECT_EQ(Text(&ui, "Challenges", "Enemy_Team_TXT"), "Enemy team: Gordak Lioth");
        EXPECT_GT(CountColour(DrawUi(&ui), 140, 580, 340, 644, 0x606060u), 5000);
        Tap(&ui, ZInput::kDirForward);
        Tap(&ui, ZInput::kDirForward);
        Frames(&ui, 20);
        EXPECT_EQ(menu->Menu()->Selected(), 1);

        Press(&ui, ZInput::kStart);
        Frames(&ui, 20);
        ASSERT_EQ(game.started.size(), 1u);
        EXPECT_EQ(game.started[0].name, "Challenge02");
        ASSERT_EQ(game.started[0].enemyTeam.size(), 2u);
        EXPECT_EQ(game.started[0].enemyTeam[0].characterIndex, 4);
        EXPECT_EQ(game.started[0].enemyTeam[1].characterIndex, 2);
        EXPECT_EQ(game.started[0].playerTeam[0].characterIndex, 0);
        ui.DeinitViews();
    }
}

TEST_F(Screens, ChallengeMenuOpensOnTheLastFightsChallengeAndReportsAllCleared) {
    struct Case {
        std::string flags;
        int lastIndex, lastResult;
        int selected, status;  // the menu's shown challenge and its status
        std::vector<int> achievements;
    };
    const Case cases[] = {
        // A lost first attempt at the third challenge: it opens there, shown as failed.
        {"1" + std::string(254, '0'), 2, 1, 2, 1, {}},
        // Cleared at last: the flags say so, and every challenge is cleared.
        {std::string(255, '1'), 11, 0, 11, 0, {20}},
        // No fight since: the first challenge, as the flags say.
        {std::string(12, '1') + std::string(243, '0'), -1, 2, 0, 0, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastIndex);
        theSaveData.Set("ChallengeBeaten", c.flags);
        Game game;
        game.lastIndex = c.lastIndex;
        game.lastResult = c.lastResult;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Challenges");
        auto* menu = dynamic_cast<UIChallengeMenuHandler*>(ui.GetActiveView("Challenges"));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->Menu(), nullptr);
        EXPECT_EQ(menu->Menu()->Selected(), c.selected);
        ASSERT_NE(menu->Menu()->Current(), nullptr);
        EXPECT_EQ(menu->Menu()->Current()->menuState, c.status);
        EXPECT_EQ(game.achievements, c.achievements);
        // Taken over once.
        EXPECT_EQ(game.lastIndex, -1);
        Frames(&ui, 40);
        EXPECT_EQ(Text(&ui, "Challenges", "Challenge_Number_TXT"),
                  std::to_string(c.selected + 1) + "/12");
        ui.DeinitViews();
    }
}

// Leaving hands the menu's statuses back to the game over the saved flags: their places past the
// list stand, and flags of another length are replaced whole.
TEST_F(Screens, LeavingTheChallengeMenuSavesItsFlags) {
    std::string marked(255, '0');
    marked[0] = marked[200] = '1';
    const struct {
        std::string saved, expected;
    } cases[] = {
        {marked, marked},
        {"111", std::string(255, '0')},
    };
    ResetButtonMaps();
    InstalledKeyShell shell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.size());
        theSaveData.Set("ChallengeBeaten", c.saved);
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Challenges");
        ASSERT_NE(ui.GetActiveView("Challenges"), nullptr);
        KeyFrames driver(&shell, &ui, mPads.Both());
        driver.Frames(40);
        EXPECT_TRUE(game.savedFlags.empty());
        driver.Press(27, 2);
        driver.Frames(40);
        EXPECT_EQ(ui.GetActiveView("Challenges"), nullptr) << ui.GetAllUIHandlerNames();
        EXPECT_EQ(game.savedFlags, std::vector<std::string>{c.expected});
        // Kept by the game, not written behind its back.
        EXPECT_EQ(theSaveData.Get("ChallengeBeaten"), c.saved);
        ui.DeinitViews();
    }
}

TEST_F(Screens, MoveListShowsScrollsBrowsesAndCloses) {
    Game game;
    VantorelleUI ui;
    ui.Init(&game);
    ui.AddView("Movelist", "movelist_Brasca.ini", true);
    auto* screen = dynamic_cast<UIMovelistHandler*>(ui.GetActiveView("Movelist"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Browser(), nullptr);
    Frames(&ui, 30);
    EXPECT_EQ(Text(&ui, "Movelist", "TitleTxt"), "Brasca");
    EXPECT_EQ(Text(&ui, "Movelist", "Row0Description"), "D, DF, F + P");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("UIMovelistHandlerGL"), shown);
    // The selected first row's highlight.
    EXPECT_GT(CountNear(shown, 200, 200, 1100, 240, 0x6A4A20u, 24), 10000);

    for (int i = 0; i < 7; ++i) {
        Tap(&ui, ZInput::kDirDown);
    }
    EXPECT_EQ(screen->Browser()->Selected(), 7);
    EXPECT_EQ(screen->Browser()->TopIndex(), 2);
    EXPECT_EQ(Text(&ui, "Movelist", "Row0Description"), "D, DB, B + K");

    Tap(&ui, ZInput::kDirForward);
    EXPECT_EQ(screen->Browser()->ListFile(), "movelist_Lioth.ini");
    EXPECT_EQ(Text(&ui, "Movelist", "TitleTxt"), "Lioth");
    EXPECT_EQ(screen->Browser()->Selected(), 0);
    Tap(&ui, ZInput::kDirBack);
    Tap(&ui, ZInput::kDirBack);
    EXPECT_EQ(screen->Browser()->ListFile(), "movelist_Universal.ini");

    Press(&ui, ZInput::kSelect);
    Frames(&ui, 20);
    EXPECT_EQ(ui.GetActiveView("Movelist"), nullptr);
    ui.DeinitViews();
}

TEST_F(Screens, StoryTableOfContentsShowsItsGridAndStartsTheChosenFight) {
    Game game;
    // Brasca's opening scene seen: its first fight is open too.
    game.helper->LoadStoryMode();
    game.helper->SetStoryNodeStatus("Brasca", 1, StoryModeHelper::kNodeCompleted);
    VantorelleUI ui;
    ui.Init(&game);
    ui.AddView("StoryMode_TOC");
    auto* toc = dynamic_cast<UIStoryModeTOCHandler*>(ui.GetActiveView("StoryMode_TOC"));
    ASSERT_NE(toc, nullptr);
    Frames(&ui, 30);
    ASSERT_TRUE(toc->GridBuilt());
    const TocLayout& layout = toc->Layout();
    ASSERT_EQ(layout.Columns().size(), 6u);
    // The cursor starts on the last shown node of the leftmost column.
    EXPECT_EQ(layout.CursorColumn(), 0);
    EXPECT_EQ(layout.CursorNode(), static_cast<int>(layout.Columns()[0].size()) - 1);
    EXPECT_EQ(layout.Columns()[0].size(), 2u);
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("UIStoryModeTOCHandlerGL"), shown);
    // Brasca's seen scene framed in green, the other chapters' openings in amber; inside each
    // frame its story's fighter icon, not the frame's colour.
    auto frame = [&](int column, int node, uint32_t rgb) {
        const TocLayout::Point at = layout.NodePosition(column, node);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        return CountNear(shown, x, y, x + 64, y + 64, rgb, 8) -
               CountNear(shown, x + 8, y + 8, x + 56, y + 56, rgb, 8);
    };
    auto inside = [&](int column, int node, uint32_t rgb) {
        const TocLayout::Point at = layout.NodePosition(column, node);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        return CountNear(shown, x + 8, y + 8, x + 56, y + 56, rgb, 8);
    };
    EXPECT_GT(frame(0, 0, 0x30A050u), 1500);
    EXPECT_GT(frame(0, 1, 0xC08030u), 1500);
    EXPECT_GT(frame(3, 0, 0xC08030u), 1500);
    EXPECT_LT(inside(0, 0, 0x30A050u), 1000);
    EXPECT_LT(inside(3, 0, 0xC08030u), 1000);
    Tap(&ui, ZInput::kDirForward);
    EXPECT_EQ(layout.CursorColumn(), 1);
    Tap(&ui, ZInput::kDirBack);
    Tap(&ui, ZInput::kDirBack);
    EXPECT_EQ(layout.CursorColumn(), 5);
    Tap(&ui, ZInput::kDirForward);
    Tap(&ui, ZInput::kDirDown);
    // Wrapped back onto Brasca's fight, the column's second node.
    EXPECT_EQ(layout.CursorColumn(), 0);
    EXPECT_EQ(layout.CursorNode(), 1);
    const TocLayout::Node chosen = *layout.CursorNodeId();
    Press(&ui, ZInput::kJab);
    ASSERT_EQ(game.tocFights.size(), 1u);
    EXPECT_EQ(game.tocFights[0], "storymode/fights/brasca_1.fgt 4");
    EXPECT_EQ(game.helper->GetCurrentTimeline(), chosen.timelineName);
    ui.DeinitViews();
}

// The challenge menu and the story's table name their keys in the player's language, along the
// bottom of the screen.
TEST_F(Screens, TheChallengeMenuAndTheStoryTableShowTheirKeys) {
    struct Case {
        const char* view;
        const char* label;
        const char* key;
        uint32_t colour;
    };
    const Case cases[] = {
        {"Challenges", "KeyLine", "CHALLENGE_KEYS", 0xC8C8C8u},
        {"StoryMode_TOC", "HelpTxt", "TOC_KEYS", 0xB0C8E8u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Game game;
        game.helper->LoadStoryMode();
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView(c.view);
        Frames(&ui, 60);
        EXPECT_EQ(Text(&ui, c.view, c.label), Localizer::TextOf(c.key));
        EXPECT_NE(Text(&ui, c.view, c.label), c.key);
        const CapturedPixels shown = DrawUi(&ui);
        EXPECT_GT(CountNear(shown, 0, 664, 1280, 716, c.colour, 40), 150);
        ui.DeinitViews();
    }
}

// Return starts the story node under the cursor and Escape leaves the table, as on every menu.
TEST_F(Screens, TheStoryTableStartsOnReturnAndLeavesOnEscape) {
    ResetButtonMaps();
    InstalledKeyShell shell;
    for (const int key : {13, 27}) {
        SCOPED_TRACE(key);
        Game game;
        game.helper->LoadStoryMode();
        game.helper->SetStoryNodeStatus("Brasca", 1, StoryModeHelper::kNodeCompleted);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("StoryMode_TOC");
        KeyFrames driver(&shell, &ui, mPads.Both());
        driver.Frames(30);
        driver.Press(key, 1);
        driver.Frames(10);
        if (key == 13) {
            EXPECT_EQ(game.tocFights, std::vector<std::string>{"storymode/fights/brasca_1.fgt 4"});
        } else {
            EXPECT_TRUE(game.tocFights.empty());
            EXPECT_FALSE(ui.IsHandlerInStack("StoryMode_TOC")) << ui.GetAllUIHandlerNames();
        }
        ui.DeinitViews();
    }
}

// A paused fight of Brasca and Lioth against one fighter, paused by player 1.
class PausedFight final : public UISceneQueries {
public:
    PausedFight() { options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing"); }
    int SceneState() const override { return SCENE_FIGHT; }
    int PausingPlayer() const override { return 0; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    std::vector<std::string> TeamCharacterNames(int side, int* point) const override {
        *point = 0;
        return side == 0 ? std::vector<std::string>{"Brasca", "Lioth"}
                         : std::vector<std::string>{"Vesk"};
    }
    OptionsContainer options;
    OptionsContainer buttons;
};

TEST_F(Screens, ThePauseMenuOpensThePointsMoveListThatSwitchesInTheTeam) {
    ResetButtonMaps();
    InstalledKeyShell shell;
    PausedFight game;
    VantorelleUI ui;
    ui.Init(&game);
    // The fight's scene, which holds the pause menu's and the list's views, with its HUD below.
    Dodov::Scene* fight = nullptr;
    ui.AddScene("InGame.gbs", &fight);
    ui.AddView("GameOptionsPause");
    KeyFrames driver(&shell, &ui, mPads.Both());
    driver.Frames(30);
    driver.Press(40, 2);  // down past "Restart" to the move list
    driver.Press(40, 2);
    driver.Press('A', 1);  // accept
    driver.Frames(10);
    auto* list = dynamic_cast<UIMovelistHandler*>(ui.GetActiveView("Movelist"));
    ASSERT_NE(list, nullptr) << ui.GetAllUIHandlerNames();
    EXPECT_EQ(list->Browser()->ListFile(), "movelist_Brasca.ini");
    EXPECT_TRUE(list->Browser()->Switches());
    driver.Frames(30);
    Tap(&ui, ZInput::kDirForward);
    EXPECT_EQ(list->Browser()->ListFile(), "movelist_Lioth.ini");
    Tap(&ui, ZInput::kDirForward);
    EXPECT_EQ(list->Browser()->ListFile(), "movelist_Brasca.ini");
    Press(&ui, ZInput::kSelect);
    driver.Frames(20);
    EXPECT_EQ(ui.GetActiveView("Movelist"), nullptr);
    EXPECT_NE(ui.GetActiveView("GameOptionsPause"), nullptr) << ui.GetAllUIHandlerNames();
    ui.DeinitViews();
}

}  // namespace
