// The credits on a real context with the game's built "Credits.gbs", credits files, font and
// texts: the first page fades in and scrolls, Start pauses and resumes without advancing the
// pages, Select or Escape leaves (the keys are shown), and left alone the credits play every page
// once and leave by themselves; a story run's credits complete its node and send the game on or
// back to the main menu.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/system/DrawnTextCheck.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "tests/ui/views/ScreenPads.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UICreditsHandler2013.h"
#include "ui/views/UICreditsPrivate.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

class Game final : public UISceneQueries {
public:
    void SetFightType(int type) override { mFightType = type; }
    void SetSceneState(int state, bool) override { mState = state; }
    int mFightType = -1;
    int mState = -1;
};

class Screen {
public:
    // The UI packages by default; the story's tables come with "characters-ruvur".
    explicit Screen(std::initializer_list<const char*> packages = {"ui-win", "ui"})
        : mContext(1280, 720, BuiltPackages(packages)) {
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
    }
    ~Screen() { VantorelleScreens::Unregister(); }
    void Frames(VantorelleUI* ui, int count) { mPads.Frames(ui, count); }
    void Press(VantorelleUI* ui, int button) { mPads.Press(ui, button, 1); }
    void Hold(int button, bool down) { mPads.Hold(button, down); }
    CapturedPixels Draw(VantorelleUI* ui) { return DrawUi(ui); }

private:
    GLTestContext mContext;
    Localizer mLocalizer;
    ScreenPads mPads;
};

// Pixels near a colour: text edges are blended with the backdrop.
int Count(const CapturedPixels& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
    return CountNear(frame, x0, y0, x1, y1, rgb, 24);
}

UICreditsHandler2013* Credits(VantorelleUI* ui) {
    return dynamic_cast<UICreditsHandler2013*>(ui->GetActiveView("Credits"));
}

TEST(UICreditsHandler2013GL, PagesScrollPauseResumeAndLeave) {
    Screen screen;
    Game game;
    {
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("CreditsNormal");
        screen.Frames(&ui, 70);
        UICreditsHandler2013* credits = Credits(&ui);
        ASSERT_NE(credits, nullptr);
        const UICreditsPrivate& p = credits->Private();
        ASSERT_EQ(p.mPages.size(), 7u);
        EXPECT_EQ(p.roll.SlotPage(1), 0);
        EXPECT_EQ(p.roll.SlotPage(2), 1);
        const CapturedPixels intro = screen.Draw(&ui);
        WritePng(TestOutputPath("credits-intro"), intro);
        // The intro page's gold header and white lines over the dark backdrop.
        EXPECT_GT(Count(intro, 140, 0, 1140, 360, 0xE0C040u), 100);
        EXPECT_GT(Count(intro, 140, 0, 1140, 360, 0xFFFFFFu), 300);
        EXPECT_EQ(Count(intro, 0, 400, 1280, 720, 0xFFFFFFu), 0);

        // Start pauses: the scroll stops at its frame; Start again resumes from there.
        screen.Press(&ui, ZInput::kStart);
        EXPECT_TRUE(p.mPaused);
        EXPECT_EQ(p.mScrollAnimId, 0);
        const int kept = p.mPausedFrame;
        EXPECT_GT(kept, 0);
        screen.Frames(&ui, 20);
        EXPECT_EQ(p.mPausedFrame, kept);
        screen.Press(&ui, ZInput::kStart);
        EXPECT_GT(p.mScrollAnimId, 0);
        EXPECT_FALSE(p.mPaused);
        EXPECT_EQ(p.roll.NextPage(), 1);

        // Holding light kick runs the scroll ten frames further each frame: the second page comes.
        screen.Hold(ZInput::kShort, true);
        screen.Frames(&ui, 25);
        screen.Hold(ZInput::kShort, false);
        screen.Frames(&ui, 80);
        EXPECT_EQ(p.roll.SlotPage(1), 1);
        const CapturedPixels team = screen.Draw(&ui);
        WritePng(TestOutputPath("credits-page"), team);
        EXPECT_GT(Count(team, 140, 0, 1140, 720, 0xB0C8E8u), 100);  // the credits' titles

        // Select leaves; the scene is told where to go.
        screen.Press(&ui, ZInput::kSelect);
        screen.Frames(&ui, 2);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(game.mFightType, UISceneQueries::FIGHT_TYPE_NONE);
        EXPECT_EQ(game.mState, 13);
        ui.DeinitViews();
    }
}

TEST(UICreditsHandler2013GL, LeftAloneEveryPagePlaysOnceAndTheScreenLeaves) {
    Screen screen;
    Game game;
    {
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("CreditsNormal", "credits_contrib_2013.ini");
        screen.Frames(&ui, 20);
        UICreditsHandler2013* credits = Credits(&ui);
        ASSERT_NE(credits, nullptr);
        const UICreditsPrivate& p = credits->Private();
        ASSERT_EQ(p.mPages.size(), 2u);
        ASSERT_EQ(p.mPages[1].mEntries.size(), 16u);
        EXPECT_EQ(p.mPages[1].mEntries[0].mText, "Vantorelle developers");
        EXPECT_EQ(p.mPages[1].mEntries[4].mText, "charasm / gbsbuild / picgen");
        EXPECT_EQ(p.mPages[1].mEntries[12].mText, "GCC / CMake / Ninja");
        EXPECT_EQ(p.mPages[1].mEntries[14].mText, "GoogleTest / clang-format / Xvfb");
        int frames = 0;
        while (ui.GetAllUIHandlerNames() != "Global " && frames < 1200) {
            screen.Frames(&ui, 1);
            ++frames;
        }
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_GT(frames, 500);  // two plays of the scroll
        ui.DeinitViews();
    }
}

// A story run's credits: the game's story helper stands on the credits' node.
class StoryGame final : public UISceneQueries {
public:
    int FightType() const override { return mFightType; }
    void SetFightType(int type) override { mFightType = type; }
    void SetSceneState(int state, bool) override { mState = state; }
    std::shared_ptr<StoryModeHelper> StoryHelper() override { return mHelper; }
    int mFightType = FIGHT_TYPE_STORY;
    int mState = -1;
    std::shared_ptr<StoryModeHelper> mHelper = std::make_shared<StoryModeHelper>();
};

TEST(UICreditsHandler2013GL, ARunsCreditsCompleteItsNodeAndSayWhereTheGameGoes) {
    Screen screen({"ui-win", "ui", "characters-ruvur"});
    const struct {
        const char* what;
        int fightType;
        StoryModeHelper::nodeIdentifier node;
        bool completed;
        StoryModeHelper::nodeIdentifier current;
        int state;
        int fightTypeAfter;
    } kCases[] = {
        // The last node of a story: told; the story's screens unwind to the main menu.
        {"story's end",
         UISceneQueries::FIGHT_TYPE_STORY,
         {"Lioth", 4},
         true,
         {"Lioth", 4},
         UISceneQueries::SCENE_EXIT_TO_MM,
         UISceneQueries::FIGHT_TYPE_NONE},
        // A node that opens one more: the run goes on to it from the table below.
        {"story goes on",
         UISceneQueries::FIGHT_TYPE_STORY,
         {"Brasca", 7},
         true,
         {"Brasca", 8},
         -1,
         UISceneQueries::FIGHT_TYPE_STORY},
        // The main menu's credits change no story.
        {"main menu",
         UISceneQueries::FIGHT_TYPE_NONE,
         {"Lioth", 4},
         false,
         {"Lioth", 4},
         UISceneQueries::SCENE_GENERIC_WHERE_TO,
         UISceneQueries::FIGHT_TYPE_NONE},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        StoryGame game;
        game.mFightType = c.fightType;
        game.mHelper->LoadStoryMode();
        ASSERT_EQ(game.mHelper->getStoryNode(c.node.timelineName, c.node.position).position,
                  c.node.position);
        game.mHelper->SetCurrentNode(c.node.timelineName, c.node.position);
        {
            VantorelleUI ui;
            ui.Init(&game);
            ui.AddView("Global");
            ui.AddView("CreditsNormal");
            screen.Frames(&ui, 70);
            ASSERT_NE(Credits(&ui), nullptr);
            screen.Press(&ui, ZInput::kSelect);
            screen.Frames(&ui, 2);
            EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
            ui.DeinitViews();
        }
        EXPECT_EQ(game.mHelper->CheckUnlock(c.node.timelineName, c.node.position) ==
                      StoryModeHelper::kNodeCompleted,
                  c.completed);
        EXPECT_EQ((StoryModeHelper::nodeIdentifier{game.mHelper->GetCurrentTimeline(),
                                                   game.mHelper->GetCurrentPosition()}),
                  c.current);
        EXPECT_EQ(game.mHelper->IsContinuing(), c.current.position != c.node.position);
        EXPECT_EQ(game.mState, c.state);
        EXPECT_EQ(game.mFightType, c.fightTypeAfter);
        EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey(c.node.timelineName)),
                  c.completed ? std::to_string(c.node.position) : "");
        theSaveData.Set(StoryProgress::ProgressKey(c.node.timelineName), "");
    }
}

}  // namespace

namespace {

std::string KeysText(VantorelleUI* ui) {
    Dodov::Scene* scene = ui->GetActiveScene("Credits.gbs");
    Dodov::View* view = scene != nullptr ? scene->GetView("Credits") : nullptr;
    const auto* label =
        view != nullptr ? dynamic_cast<const Dodov::Label*>(view->GetControl("KeysTxt")) : nullptr;
    return label != nullptr ? label->GetText().CStr() : "<no label>";
}

}  // namespace

// The rolling credits name their keys inside the screen, and Escape leaves them, rolling or
// paused, for the standard credits and the contributors' alike.
TEST(UICreditsHandler2013GL, TheKeysAreShownAndEscapeLeaves) {
    struct Case {
        const char* name;
        const char* file;
        bool paused;
    } cases[] = {
        {"rolling", UICreditsHandler2013::kDefaultFile, false},
        {"paused", UICreditsHandler2013::kDefaultFile, true},
        {"contributors", "credits_contrib_2013.ini", false},
    };
    Screen screen;
    InstalledKeyShell shell;
    ScreenPads pads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        VantorelleUI ui;
        KeyFrames keys(&shell, &ui, pads.Both());
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("CreditsNormal", c.file);
        keys.Frames(70);
        UICreditsHandler2013* credits = Credits(&ui);
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(KeysText(&ui), "Hold A: faster   Enter: pause   F/Esc: leave");
        EXPECT_EQ(DrawnTextCheck::Faults(ui, c.name), std::vector<std::string>{});
        if (c.paused) {
            pads.Press(&ui, ZInput::kStart);
            ASSERT_TRUE(credits->Private().mPaused);
        }
        keys.Press(27, 1, 2);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
        EXPECT_EQ(game.mState, 13);
        ui.DeinitViews();
    }
}
