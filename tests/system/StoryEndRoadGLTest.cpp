// A story played to its end in the real game, from the title with key presses through the input
// manager: Story, Brasca at character select, then every node of her story from the table of
// contents on, each scene skipped with Start and each fight won (the test takes the losing side's
// life once the player has walked in and jabbed); the ending scene is followed by the credits,
// sped up by holding an attack button, and the credits by the main menu. The game is then shut
// down and started again on the same user folder: the story's nodes are still completed and
// shown so. Each step leaves a screenshot under the test's output folder.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "ui/views/MainMenuCarousel.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/TocLayout.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIStoryModeTOCHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kDown = 40;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kJab = 'A';
constexpr int kLifebar = 64;
constexpr int kBrascaNodes = 8;

void Shot(const char* name) {
    WritePng(TestOutputPath(name), ReadWindowPixels(0, 0, 1280, 720));
}

class StoryEndRoad {
public:
    explicit StoryEndRoad(FakeFrameClock* clock) : road(clock, 2) {}

    // Title, single player, Story, Brasca; true once her story's table of contents is built.
    void ToBrascasTable(const char* titleShot) {
        scene = GameState::pScene;
        for (const char* screen : {"shot1", "Splash_2ND"}) {
            for (int i = 0; i < 400 && !road.OnStack(screen); i += 20) {
                road.Press(kReturn, 1);
                road.Frames(18);
            }
        }
        ASSERT_TRUE(road.OnStack("Splash_2ND")) << road.Stack();
        road.Frames(60);
        if (titleShot != nullptr) {
            Shot(titleShot);
        }
        road.ToMainMenu();
        UIMainMenuHandler* menu = road.Menu();
        ASSERT_NE(menu, nullptr) << road.Stack();
        // One short round a fight.
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 1);
        scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", 1);
        scene->mOptionAppliers.ApplyAllGameOptions();
        ASSERT_EQ(menu->Carousel().Active().action, "ACT_SP_SUB");
        road.Press(kReturn, 30);
        for (int i = 0; i < 6 && menu->Subscreen().Selected()->keyword != "ACT_STORY"; ++i) {
            road.Press(kDown, 20);
        }
        ASSERT_EQ(menu->Subscreen().Selected()->keyword, "ACT_STORY");
        road.Press(kReturn, 30);
        ASSERT_TRUE(road.FramesUntilOnStack("CharSelectBackground", 180)) << road.Stack();
        road.Frames(30);
        road.Press(kLeft);
        for (int i = 0; i < 4 && !road.OnStack("StoryMode_TOC"); ++i) {
            road.Press(kJab);
            road.FramesUntilOnStack("StoryMode_TOC", 60);
        }
        ASSERT_TRUE(road.OnStack("StoryMode_TOC")) << road.Stack();
        toc = dynamic_cast<UIStoryModeTOCHandler*>(road.UI().GetActiveView("StoryMode_TOC"));
        ASSERT_NE(toc, nullptr);
        ASSERT_TRUE(road.FramesUntil([&] { return toc->GridBuilt(); }, 120));
        road.Frames(40);
        ASSERT_NE(toc->Layout().CursorNodeId(), nullptr);
        EXPECT_EQ(toc->Layout().CursorNodeId()->timelineName, "Brasca");
    }

    // The fight under way is won: Brasca walks in and jabs, then the other side falls.
    void WinFight() {
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 1500))
            << road.Stack() << " state " << scene->mSceneState;
        GameState::pInput->OnKeyDown(kRight, false);
        road.Frames(60);
        road.Press(kJab, 10);
        GameState::pInput->OnKeyUp(kRight, false);
        scene->mFight.mRoundsWon[0] = scene->mRoundsToWin - 1;
        for (int slot = 3; slot < 6; ++slot) {
            if (ZSprite* opponent = scene->GetPlayerByNum(slot)) {
                opponent->SetSlot(kLifebar, 0.0f);
            }
        }
        ASSERT_TRUE(
            road.FramesUntil([&] { return scene->mSceneState != Scene::SCENE_FIGHT; }, 1500))
            << road.Stack() << " match " << scene->mFight.mMatchState;
    }

    GameRoad road;
    Scene* scene = nullptr;
    UIStoryModeTOCHandler* toc = nullptr;
};

TEST(StoryEndRoadGL, BrascasStoryToItsCreditsAndTheMainMenuIsKeptAfterARestart) {
    RoadGame game;
    {
        ASSERT_TRUE(game.Start());
        StoryEndRoad s(game.Clock());
        ASSERT_NO_FATAL_FAILURE(s.ToBrascasTable("story-title"));
        Shot("story-toc");
        EXPECT_EQ(s.toc->Layout().CursorNodeId()->position, 1);
        s.road.Press(kJab);

        // Node by node: a scene is watched a little and skipped with Start, a fight is won; the
        // story goes on by itself until its credits.
        int scenes = 0;
        int fights = 0;
        for (int step = 0; step < 2 * kBrascaNodes && !s.road.OnStack("Credits"); ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(s.road.FramesUntil(
                [&] {
                    return s.road.OnStack("CutsceneGeneral2013") || s.road.OnStack("Credits") ||
                           s.scene->mSceneState == Scene::SCENE_FIGHT;
                },
                1500))
                << s.road.Stack() << " state " << s.scene->mSceneState;
            const std::shared_ptr<StoryModeHelper> helper = s.scene->mStoryRuns.Helper();
            ASSERT_NE(helper, nullptr);
            const int position = helper->GetCurrentPosition();
            if (s.road.OnStack("CutsceneGeneral2013")) {
                // The scene's node is completed when the scene ends, not when it starts.
                EXPECT_NE(helper->CheckUnlock("Brasca", position), StoryModeHelper::kNodeCompleted);
                s.road.Frames(150);
                if (scenes == 0) {
                    Shot("story-cutscene");
                }
                if (position == 7) {
                    Shot("story-ending");
                }
                s.road.Press(kReturn);
                ASSERT_TRUE(
                    s.road.FramesUntil([&] { return !s.road.OnStack("CutsceneGeneral2013"); }, 300))
                    << s.road.Stack();
                EXPECT_EQ(helper->CheckUnlock("Brasca", position), StoryModeHelper::kNodeCompleted);
                ++scenes;
            } else if (s.scene->mSceneState == Scene::SCENE_FIGHT) {
                ASSERT_NO_FATAL_FAILURE(s.WinFight());
                ++fights;
            }
        }
        EXPECT_EQ(scenes, 4);
        EXPECT_EQ(fights, 3);
        ASSERT_TRUE(s.road.OnStack("Credits")) << s.road.Stack();
        s.road.Frames(120);
        Shot("story-credits");

        // An attack button held speeds the credits to their end; the story's screens then
        // unwind to the main menu.
        GameState::pInput->OnKeyDown(kJab, false);
        const bool over = s.road.FramesUntil([&] { return !s.road.OnStack("Credits"); }, 3000);
        GameState::pInput->OnKeyUp(kJab, false);
        ASSERT_TRUE(over) << s.road.Stack();
        ASSERT_TRUE(s.road.FramesUntil(
            [&] {
                return s.scene->mSceneState == Scene::SCENE_MAIN_MENU &&
                       !s.road.OnStack("StoryMode_TOC");
            },
            600))
            << s.road.Stack() << " state " << s.scene->mSceneState;
        EXPECT_TRUE(s.road.OnStack("MainMenu")) << s.road.Stack();
        s.road.Frames(90);
        Shot("story-mainmenu");
        UIMainMenuHandler* menu = s.road.Menu();
        ASSERT_NE(menu, nullptr);
        // Back where the story was chosen, the single-player screen takes its keys again.
        ASSERT_NE(menu->Subscreen().Selected(), nullptr);
        EXPECT_EQ(menu->Subscreen().Selected()->keyword, "ACT_STORY");
        s.road.Press(kDown, 20);
        EXPECT_NE(menu->Subscreen().Selected()->keyword, "ACT_STORY");

        EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey("Brasca")), "1 2 3 4 5 6 7 8");
        EXPECT_EQ(theSaveData.Get("StoryBrasca"), "C");
        GameState::ShutdownRequest = false;
        game.Stop();
    }

    // Started again: the story's progress was saved, and its table shows every node of Brasca's
    // story, completed.
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey("Brasca")), "1 2 3 4 5 6 7 8");
    {
        StoryEndRoad s(game.Clock());
        ASSERT_NO_FATAL_FAILURE(s.ToBrascasTable(nullptr));
        const std::shared_ptr<StoryModeHelper> helper = s.scene->mStoryRuns.Helper();
        ASSERT_NE(helper, nullptr);
        for (int position = 1; position <= kBrascaNodes; ++position) {
            EXPECT_EQ(helper->CheckUnlock("Brasca", position), StoryModeHelper::kNodeCompleted)
                << position;
        }
        const TocLayout::Node* cursor = s.toc->Layout().CursorNodeId();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(
            s.toc->Layout().Columns()[static_cast<size_t>(s.toc->Layout().CursorColumn())].size(),
            static_cast<size_t>(kBrascaNodes));
        Shot("story-toc-completed");
    }
    GameState::ShutdownRequest = false;
    game.Stop();
}

}  // namespace
