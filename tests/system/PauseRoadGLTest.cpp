// The pause menu in a real fight: from the title into an arcade fight, Start held pauses it;
// Select, Return or Escape resume it with the menu gone from the frame; paused again, the button
// configuration opens from the menu and comes back to a rebuilt pause menu; the move-list row
// opens the point fighter's move list over the menu; back to the main menu asks whether to leave
// the fight, and "Yes" ends the fight with the match aborted and brings the main menu back, the
// program still running.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kLeft = 37;
constexpr int kJab = 65;     // player 1's light punch: accept
constexpr int kSelect = 70;  // player 1's Select: back
constexpr int kEscape = 27;

}  // namespace

TEST(PauseRoadGL, PauseResumeButtonConfigurationAndLeaveWithTheConfirm) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock(), 12);
    Scene* scene = GameState::pScene;
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();

    // Arcade, one fighter, a random stage.
    road.Press(kReturn, 30);
    road.Press(kUp);
    road.Press(kUp);
    road.Press(kReturn, 30);
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
        << road.Stack();
    road.Frames(30);
    road.Press(kLeft);
    road.Press(kJab);
    road.Press(kLeft);
    road.Press(kJab);
    road.Press(kJab);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 600))
        << road.Stack();
    ASSERT_TRUE(road.FramesUntil(
        [&] { return scene->mFight.mMatchState == Scene::MATCH_STATE_FIGHT; }, 900));
    road.Frames(10);

    const auto pause = [&]() {
        GameState::pInput->OnKeyDown(kReturn, false);
        const bool paused = road.FramesUntilOnStack("GameOptionsPause", 60);
        GameState::pInput->OnKeyUp(kReturn, false);
        road.Frames(40);
        return paused;
    };
    const auto menu = [&]() {
        return dynamic_cast<const UIOptionsHandler*>(road.UI().GetActiveView("GameOptionsPause"));
    };

    // The pause's title and key help, counted on the real frame.
    const auto titlePixels = [](const CapturedPixels& frame) {
        return CountNear(frame, 240, 56, 1040, 112, 0xE0C040u, 16);
    };
    const auto hintPixels = [](const CapturedPixels& frame) {
        return CountNear(frame, 200, 684, 1080, 716, 0xD0D8E8u, 24);
    };
    // Select and Escape close the menu, Return is Start again; each time the fight goes on
    // without the menu's panel, title or key help, and the next pause draws them again.
    for (const int key : {kSelect, kReturn, kEscape}) {
        ASSERT_TRUE(pause()) << road.Stack();
        EXPECT_TRUE(scene->mPaused);
        const CapturedPixels shown = ReadWindowPixels(0, 0, 1280, 720);
        EXPECT_GT(titlePixels(shown), 100) << key;
        EXPECT_GT(hintPixels(shown), 100) << key;
        GameState::pInput->OnKeyDown(key, false);
        EXPECT_TRUE(road.FramesUntil([&] { return !road.OnStack("GameOptionsPause"); }, 60))
            << key << " " << road.Stack();
        GameState::pInput->OnKeyUp(key, false);
        road.Frames(20);
        EXPECT_FALSE(road.OnStack("GameOptionsPause")) << key << " " << road.Stack();
        EXPECT_FALSE(scene->mPaused) << key;
        EXPECT_EQ(scene->mSceneState, Scene::SCENE_FIGHT) << key;
        const CapturedPixels resumed = ReadWindowPixels(0, 0, 1280, 720);
        if (key == kReturn) {
            WritePng(TestOutputPath("pause-resumed"), resumed);
        }
        EXPECT_LT(titlePixels(resumed), 10) << key;
        EXPECT_LT(hintPixels(resumed), 10) << key;
    }

    // Paused again: Resume, Restart, Move list, Button configuration, Back to main menu.
    ASSERT_TRUE(pause()) << road.Stack();
    ASSERT_NE(menu(), nullptr);
    ASSERT_EQ(menu()->Engine().Menus().at(0).Options.size(), 5u);
    const CapturedPixels paused = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("pause-game"), paused);
    for (int row = 0; row < 3; ++row) {
        road.Hold(kDown);
    }
    road.Press(kJab, 20);
    ASSERT_TRUE(road.FramesUntilOnStack("ButtonConfig", 60)) << road.Stack();
    road.Frames(40);
    WritePng(TestOutputPath("pause-buttonconfig-game"), ReadWindowPixels(0, 0, 1280, 720));
    road.Hold(kSelect);
    ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("ButtonConfig"); }, 120))
        << road.Stack();
    road.Frames(40);
    ASSERT_NE(menu(), nullptr) << road.Stack();
    ASSERT_FALSE(menu()->Engine().Menus().empty());
    EXPECT_EQ(menu()->Engine().Menus().at(0).Options.size(), 5u);
    EXPECT_TRUE(scene->mPaused);

    // Rebuilt, the menu starts again on its first row. The move-list row opens the point
    // fighter's move list over the menu; Escape closes it and the menu is there again.
    EXPECT_EQ(menu()->Engine().Menus().at(0).Selection, 0);
    road.Hold(kDown);
    road.Hold(kDown);
    ASSERT_EQ(menu()->Engine().Menus().at(0).Selection, 2);
    road.Press(kJab, 20);
    ASSERT_TRUE(road.FramesUntilOnStack("Movelist", 60)) << road.Stack();
    EXPECT_TRUE(road.OnStack("GameOptionsPause")) << road.Stack();
    road.Frames(30);
    road.Press(kEscape, 30);
    ASSERT_TRUE(road.FramesUntil([&] { return !road.OnStack("Movelist"); }, 120)) << road.Stack();
    ASSERT_NE(menu(), nullptr) << road.Stack();
    EXPECT_FALSE(menu()->Engine().Menus().at(0).Closing);
    EXPECT_TRUE(scene->mPaused);

    // Back to the main menu, confirmed: the question is about the fight, and "Yes" ends it into
    // the main menu with the program still running.
    road.Hold(kDown);
    road.Hold(kDown);
    road.Press(kJab, 20);
    ASSERT_TRUE(road.FramesUntilOnStack("LeaveFightConfirm", 60)) << road.Stack();
    EXPECT_FALSE(road.OnStack("ExitGameConfirm")) << road.Stack();
    road.Frames(20);
    WritePng(TestOutputPath("px-pause-leave-fight"), ReadWindowPixels(0, 0, 1280, 720));
    road.Hold(kLeft);
    road.Press(kJab, 5);
    EXPECT_TRUE(road.FramesUntil([&] { return scene->mSceneState != Scene::SCENE_FIGHT; }, 300))
        << road.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFight.mMatchState, Scene::MATCH_STATE_ABORTED);
    ASSERT_TRUE(road.FramesUntil([&] { return road.Menu() != nullptr; }, 900)) << road.Stack();
    road.Frames(120);
    EXPECT_EQ(scene->mSceneState, Scene::SCENE_MAIN_MENU);
    EXPECT_TRUE(road.OnStack("MainMenu")) << road.Stack();
    EXPECT_FALSE(GameState::ShutdownRequest);
    WritePng(TestOutputPath("px-pause-back-at-main-menu"), ReadWindowPixels(0, 0, 1280, 720));
    game.Stop();
}
