// The tutorials and trials tables of contents on the build's content, driven through the UI
// manager: each mode's host and header pictures and its music, the focused node's texts on the
// clipboard when clipboard output is on, the trials' achievement once every trial of the
// first fourteen columns is marked done in the save data, the keys a menu answers to beside the
// fighter's buttons, and what the screen shows of them: its key line, its cursor and its titles.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/TempDir.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/ScreenPads.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/UITrainingTOCHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kScene = "Main.gbs";

// A game with its story-mode helper; the achievements it is asked for are kept.
class Game final : public UISceneQueries {
public:
    std::shared_ptr<StoryModeHelper> StoryHelper() override { return helper; }
    int SceneState() const override { return state; }
    void UnlockAchievement(int id) override { achievements.push_back(id); }
    void StartTocFight(const std::string& file, int type) override {
        fights.push_back(file + " " + std::to_string(type));
    }
    // The tutorials' marks are the test's save data.
    std::string ExtrasProgress(const std::string& key) const override {
        return theSaveData.Get(key);
    }
    std::shared_ptr<StoryModeHelper> helper = std::make_shared<StoryModeHelper>();
    std::vector<int> achievements;
    std::vector<std::string> fights;
    int state = SCENE_MAIN_MENU;
};

// Clipboard output switched on; what the screens copy is kept.
class Clipboard final : public ShellSceneHooks, public ShellSystemHooks {
public:
    bool CopiesImportantTextToClipboard() override { return on; }
    void CopyImportantTextToClipboard(const char* text) override { copied.push_back(text); }
    bool on = true;
    std::vector<std::string> copied;
    ShellSceneHooks::Installation sceneHooks{this};
    ShellSystemHooks::Installation systemHooks{this};
};

// A trials table of `columns` one-trial timelines "Trial00", "Trial01", ... in that order.
std::map<std::string, std::string> TrialsTable(int columns) {
    std::map<std::string, std::string> files;
    std::string toc = "# Trials of the test.\n";
    for (int i = 0; i < columns; ++i) {
        const std::string name = std::string("Trial") + (i < 10 ? "0" : "") + std::to_string(i);
        toc += "File: trials/" + name + ".stm\n";
        files["temp/training/trials/" + name + ".stm"] =
            "CharName " + name + "\nCharIcon charselect_select_icons_brasca01\nRowIndex " +
            std::to_string(i) +
            "\nStoryNode\nNodeType Fight\nFileName training/trials/brasca_1.fgt\nTimeLinePos "
            "1\nDisplayName Trial 1\nDisplayText Three light punches.\nStoryNode\n";
    }
    files["temp/training/trialsTOC.ini"] = toc;
    return files;
}

class TrainingScreens : public ::testing::Test {
protected:
    TrainingScreens()
        : mContext(1280, 720, BuiltPackages({"ui-win", "ui", "music-win", "characters-ruvur"})) {
        SaveData::SetSaveRootOverride(mSaves.path());
        theSaveData.Initialize();
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
    }
    ~TrainingScreens() override {
        VantorelleScreens::Unregister();
        SaveData::SetSaveRootOverride("");
    }
    void Frames(VantorelleUI* ui, int count) { mPads.Frames(ui, count); }
    void Tap(VantorelleUI* ui, int direction) { mPads.Tap(ui, direction); }
    // The screen of the mode, opened and settled with its grid built.
    UITrainingTOCHandler* Open(VantorelleUI* ui, bool trials) {
        const char* name = trials ? "TrainingMode_TOC_Trials" : "TrainingMode_TOC_New";
        ui->AddView(name);
        auto* toc = dynamic_cast<UITrainingTOCHandler*>(ui->GetActiveView(name));
        Frames(ui, 30);
        EXPECT_TRUE(toc != nullptr && toc->GridBuilt());
        return toc;
    }

    TempDir mSaves;
    GLTestContext mContext;
    Localizer mLocalizer;
    ScreenPads mPads;
};

TEST_F(TrainingScreens, EachModeShowsItsHostAndHeaderAndPlaysItsMusic) {
    struct Case {
        bool trials;
        const char* host;
        const char* header;
        const char* music;
        uint32_t band;  // the header band's lower edge
    };
    const Case cases[] = {
        {false, "Textures/Tutorials/esmerine01.png", "Textures/Tutorials/tutorials_header01.png",
         "temp/music/qz02_dnb_loop", 0x3FA060u},
        {true, "Textures/Tutorials/esmerine07.png", "Textures/Tutorials/trials_header01.png",
         "temp/music/qz06_dnb_loop", 0xC04040u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        UITrainingTOCHandler* toc = Open(&ui, c.trials);
        ASSERT_NE(toc, nullptr);
        ASSERT_NE(toc->GetView(), nullptr);
        const Dodov::Scene* scene = ui.GetActiveScene(kScene);
        ASSERT_NE(scene, nullptr);
        auto* host = dynamic_cast<Dodov::Sprite*>(toc->GetView()->GetControl("MsEsmerine"));
        auto* header = dynamic_cast<Dodov::Sprite*>(toc->GetView()->GetControl("Header"));
        ASSERT_NE(host, nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(host->GetTexture()), scene->GetTextureID(c.host));
        EXPECT_EQ(static_cast<uint32_t>(header->GetTexture()), scene->GetTextureID(c.header));
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath(c.trials ? "UITrainingTOCHandlerGL_trials"
                                         : "UITrainingTOCHandlerGL_tutorials"),
                 shown);
        EXPECT_GT(CountNear(shown, 40, 73, 1240, 79, c.band, 12), 5000);
        // The mode's music is the one loaded: asking for it again loads nothing.
        EXPECT_FALSE(SoundEffect::LoadMusic(c.music, c.music));
        ui.DeinitViews();
    }
    SoundEffect::UnloadMusic();
}

// The highlight lies exactly on the node under the cursor; a screen shown again as the game
// returns to the main menu (a fight's end chose it) leaves at once, unseen.
TEST_F(TrainingScreens, TheHighlightCoversItsNodeAndAReturnToTheMainMenuLeavesAtOnce) {
    Game game;
    VantorelleUI ui;
    ui.Init(&game);
    UITrainingTOCHandler* toc = Open(&ui, false);
    ASSERT_NE(toc, nullptr);
    ASSERT_NE(toc->GetView(), nullptr);
    Frames(&ui, 60);
    const Dodov::Control* highlight = toc->GetView()->GetControl("highlight");
    const Dodov::Control* node = toc->GetView()->GetControl("Node00");
    ASSERT_NE(highlight, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(highlight->GetSize().x, 64.0f);
    EXPECT_FLOAT_EQ(highlight->GetSize().y, 64.0f);
    EXPECT_FLOAT_EQ(highlight->GetPosition().x, node->GetPosition().x);
    EXPECT_FLOAT_EQ(highlight->GetPosition().y, node->GetPosition().y);

    // A screen above it goes as the game unwinds.
    ui.AddView("TrainingMode_TOC_Trials");
    Frames(&ui, 5);
    ASSERT_TRUE(ui.IsHandlerInStack("TrainingMode_TOC_Trials")) << ui.GetAllUIHandlerNames();
    game.state = UISceneQueries::SCENE_EXIT_TO_MM;
    ui.ScheduleRemoveView(1, true);
    Frames(&ui, 1);
    EXPECT_FALSE(ui.IsHandlerInStack("TrainingMode_TOC_Trials")) << ui.GetAllUIHandlerNames();
    EXPECT_TRUE(ui.IsHandlerInStack("TrainingMode_TOC_New")) << "initialised again";
    Frames(&ui, 1);
    EXPECT_FALSE(ui.IsHandlerInStack("TrainingMode_TOC_New")) << ui.GetAllUIHandlerNames();
    ui.DeinitViews();
}

TEST_F(TrainingScreens, TheFocusedNodesTextsGoToTheClipboardWhenClipboardOutputIsOn) {
    Clipboard clipboard;
    // The first lesson done: the second is open below it.
    theSaveData.Set("Basics1", "C");
    Game game;
    VantorelleUI ui;
    ui.Init(&game);
    UITrainingTOCHandler* toc = Open(&ui, false);
    ASSERT_NE(toc, nullptr);
    ASSERT_FALSE(clipboard.copied.empty());
    // The first lesson's chapter, title and description as the screen shows them, one a line.
    std::string shown;
    for (const char* name : {"ChapterTitle", "TutTitle", "InfoDisplay"}) {
        const auto* label = dynamic_cast<const Dodov::Label*>(toc->GetView()->GetControl(name));
        ASSERT_NE(label, nullptr) << name;
        ASSERT_STRNE(label->GetText().CStr(), "") << name;
        shown += (shown.empty() ? "" : "\n") + std::string(label->GetText().CStr());
    }
    const std::string first = clipboard.copied.back();
    EXPECT_EQ(first, shown);
    Tap(&ui, ZInput::kDirDown);
    EXPECT_NE(clipboard.copied.back(), first);
    const size_t copies = clipboard.copied.size();
    clipboard.on = false;
    Tap(&ui, ZInput::kDirUp);
    EXPECT_EQ(clipboard.copied.size(), copies);
    ui.DeinitViews();
}

TEST_F(TrainingScreens, GoingOnAfterALessonStartsTheNextOneUnseenAndSilently) {
    // The first lesson just won: the end of its fight asks to go on.
    theSaveData.Set("Basics1", "C");
    SoundEffect::UnloadMusic();
    Game game;
    game.helper->SetCurrentNode("Basics", 1);
    game.helper->SetContinuing(true);
    VantorelleUI ui;
    ui.Init(&game);
    ui.AddView("TrainingMode_TOC_New");
    Frames(&ui, 2);
    EXPECT_EQ(game.fights, std::vector<std::string>{"training/tutorials/blocking.fgt 7"});
    EXPECT_FALSE(game.helper->IsContinuing());
    EXPECT_EQ(game.helper->GetCurrentPosition(), 2);
    // No music was started for a screen that is never seen.
    EXPECT_TRUE(SoundEffect::LoadMusic("temp/music/qz02_dnb_loop", "temp/music/qz02_dnb_loop"));
    SoundEffect::UnloadMusic();
    ui.DeinitViews();
}

TEST_F(TrainingScreens, EveryTrialOfTheFirstFourteenColumnsDoneEarnsTheTrialsAchievement) {
    mContext.Mount(TrialsTable(14));
    struct Case {
        const char* undone;  // a mark left out, or none
        bool earned;
    };
    const Case cases[] = {{nullptr, true}, {"Trial131", false}, {"Trial001", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undone != nullptr ? c.undone : "all done");
        for (int i = 0; i < 14; ++i) {
            const std::string key =
                std::string("Trial") + (i < 10 ? "0" : "") + std::to_string(i) + "1";
            theSaveData.Set(key, c.undone != nullptr && key == c.undone ? "" : "C");
        }
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        UITrainingTOCHandler* toc = Open(&ui, true);
        ASSERT_NE(toc, nullptr);
        ASSERT_EQ(toc->Layout().Columns().size(), 14u);
        EXPECT_EQ(game.achievements, c.earned ? std::vector<int>{19} : std::vector<int>{});
        ui.DeinitViews();
    }
}

// Return and a pad's Start start the trial under the cursor and Escape leaves, as on every menu,
// while the fighter's own buttons keep theirs: Light Kick starts, Medium Kick leaves.
TEST_F(TrainingScreens, ReturnStartsAndEscapeLeavesBesideTheFightersButtons) {
    struct Case {
        const char* name;
        int key;     // a keyboard key pressed, or 0
        int button;  // else a button of player 1's pad
        bool starts;
    };
    const Case cases[] = {
        {"Return", 13, 0, true},
        {"Escape", 27, 0, false},
        {"Start", 0, ZInput::kStart, true},
        {"Light Kick", 0, ZInput::kShort, true},
        {"Medium Kick", 0, ZInput::kFwd, false},
    };
    InstalledKeyShell shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        VantorelleUI ui;
        ui.Init(&game);
        ASSERT_NE(Open(&ui, true), nullptr);
        KeyFrames driver(&shell, &ui, mPads.Both());
        driver.Frames(30);
        if (c.key != 0) {
            driver.Press(c.key, 1);
        } else {
            mPads.Press(&ui, c.button);
        }
        driver.Frames(10);
        if (c.starts) {
            ASSERT_EQ(game.fights.size(), 1u);
            EXPECT_EQ(game.fights[0].rfind("training/trials/brasca_1.fgt ", 0), 0u)
                << game.fights[0];
        } else {
            EXPECT_TRUE(game.fights.empty());
            EXPECT_FALSE(ui.IsHandlerInStack("TrainingMode_TOC_Trials"))
                << ui.GetAllUIHandlerNames();
        }
        ui.DeinitViews();
    }
}

// The screen names its keys in the player's language, marks the chosen trial with a frame that
// follows the cursor, and titles the side panel with the fighter's trials, not the table's name.
TEST_F(TrainingScreens, TheTrialsShowTheirKeysTheirCursorAndTheirFightersTitle) {
    Game game;
    VantorelleUI ui;
    ui.Init(&game);
    UITrainingTOCHandler* toc = Open(&ui, true);
    ASSERT_NE(toc, nullptr);
    ASSERT_NE(toc->GetView(), nullptr);
    Frames(&ui, 60);
    auto text = [&](const char* name) {
        const auto* label = dynamic_cast<const Dodov::Label*>(toc->GetView()->GetControl(name));
        return label != nullptr ? std::string(label->GetText().CStr()) : std::string("<none>");
    };
    EXPECT_EQ(text("HelpTxt"), Localizer::TextOf("TOC_KEYS"));
    EXPECT_NE(text("HelpTxt"), "TOC_KEYS");
    EXPECT_EQ(text("ChapterTitle"), Localizer::TextOf("BrascaTrials"));
    EXPECT_NE(text("ChapterTitle"), "BrascaTrials");

    const TocLayout& layout = toc->Layout();
    // The highlight's colour in the ring just outside a node's picture.
    auto ring = [&](const CapturedPixels& shown, int column) {
        const TocLayout::Point at = layout.NodePosition(column, 0);
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        return CountNear(shown, x - 6, y - 6, x + 70, y + 70, 0xE0C040u, 16) -
               CountNear(shown, x, y, x + 64, y + 64, 0xE0C040u, 16);
    };
    const CapturedPixels first = DrawUi(&ui);
    WritePng(TestOutputPath("UITrainingTOCHandlerGL_cursor"), first);
    EXPECT_GT(ring(first, 0), 1200);
    EXPECT_LT(ring(first, 1), 100);
    // Key line pixels along the bottom of the screen.
    EXPECT_GT(CountNear(first, 40, 668, 840, 708, 0xB0C8E8u, 40), 150);
    Tap(&ui, ZInput::kDirForward);
    ASSERT_EQ(layout.CursorColumn(), 1);
    EXPECT_EQ(text("ChapterTitle"), Localizer::TextOf("LiothTrials"));
    const CapturedPixels moved = DrawUi(&ui);
    EXPECT_LT(ring(moved, 0), 100);
    EXPECT_GT(ring(moved, 1), 1200);
    ui.DeinitViews();
}

// The tutorials and the trials share the game's story helper: each screen shows its own table,
// whichever was opened before it.
TEST_F(TrainingScreens, EachModeShowsItsOwnTableWhicheverWasOpenedBefore) {
    Game game;
    const struct {
        bool trials;
        const char* firstColumn;
    } cases[] = {{false, "Basics"}, {true, "BrascaTrials"}, {false, "Basics"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstColumn);
        VantorelleUI ui;
        ui.Init(&game);
        UITrainingTOCHandler* toc = Open(&ui, c.trials);
        ASSERT_NE(toc, nullptr);
        ASSERT_FALSE(toc->Layout().Columns().empty());
        EXPECT_EQ(toc->Layout().Columns()[0].front().timelineName, c.firstColumn);
        ui.DeinitViews();
    }
}

}  // namespace
