// The rematch menu in the real game: from the title into a local versus fight (each keyboard
// takes its side; player 2 plays on the keyboard's second layout), the match runs out on a short
// clock, both players' end-of-fight menus come up over the finished fight; both choose "Again" and
// the same match starts anew; at its end player 1 chooses "Again", cancels to reopen the menu and
// chooses the main menu, which leaves both players there.

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Scene/Scene.h"
#include "system/DataSignatures.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/InputManager.h"
#include "system/PermissionMgr.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/GameRoad.h"
#include "ui/views/UIMainMenuHandler.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kJab = 65;  // player 1's light punch
// Player 2's keys on the second layout.
constexpr int kP2Left = 74;   // J
constexpr int kP2Right = 76;  // L
constexpr int kP2Down = 75;   // K
constexpr int kP2Jab = 85;    // U
constexpr int kP2Start = 79;  // O

using Map = Controller::map_struct;

void BindPlayer2Keys() {
    Map* layout = Controller::GetKeyboardLayout(1);
    ASSERT_NE(layout, nullptr);
    layout->ButtonFor(Map::Up) = {0, 73};  // I
    layout->ButtonFor(Map::Down) = {0, kP2Down};
    layout->ButtonFor(Map::Left) = {0, kP2Left};
    layout->ButtonFor(Map::Right) = {0, kP2Right};
    layout->ButtonFor(Map::LightPunch) = {0, kP2Jab};
    layout->ButtonFor(Map::Start) = {0, kP2Start};
}

}  // namespace

TEST(RematchRoadGL, VersusFightRematchThenMainMenu) {
    TempDir user;
    ScopedEnv userData("XDG_DATA_HOME", user.path().c_str());
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    FakeFrameClock clock;
    ASSERT_TRUE(GameState::Init(""));
    GameRoad road(&clock, 12);
    Scene* scene = GameState::pScene;
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
    BindPlayer2Keys();
    // One round on the shortest clock, so the match ends by itself.
    for (const char* key : {"OPT_STR_TIME_LIMIT", "OPT_STR_TIME_LIMIT_TEAMS"}) {
        GameOptions::Set(&scene->mGameOptions, key, "30");
    }
    scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 1);
    scene->mGameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS_TEAMS", 1);
    scene->mOptionAppliers.ApplyAllGameOptions();

    // The carousel turns with Down; local versus is the versus sub-screen's first entry.
    UIMainMenuHandler* menu = road.Menu();
    ASSERT_NE(menu, nullptr);
    road.ToCarouselEntry("ACT_VS_SUB");
    ASSERT_EQ(menu->Carousel().Active().action, "ACT_VS_SUB");
    road.Press(kReturn, 30);
    road.Press(kReturn, 30);
    // Local versus first asks each keyboard for its side: a direction let go arms a keyboard,
    // the next steps it to its side, and a punch confirms.
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_REMAP_CONTROLLER; }, 120))
        << road.Stack() << " state " << scene->mSceneState;
    for (int key : {kDown, kLeft, kP2Down, kP2Right}) {
        road.Press(key, 10);
    }
    road.Press(kJab, 10);
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_CHAR_SELECT; }, 120))
        << road.Stack() << " state " << scene->mSceneState;
    EXPECT_EQ(scene->mFightType, Scene::FIGHT_TYPE_LOCAL_VERSUS);
    road.Frames(30);
    for (int key : {kLeft, kJab, kLeft, kJab}) {
        road.Press(key);
    }
    for (int key : {kP2Left, kP2Jab, kP2Left, kP2Jab}) {
        road.Press(key);
    }
    road.Press(kJab);
    road.Press(kP2Jab);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 600))
        << road.Stack() << " state " << scene->mSceneState;

    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match == 0 ? "first match" : "rematch");
        // Player 1 walks up and lands a few blows, so the clock gives them the match.
        ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
        GameState::pInput->OnKeyDown(kRight, false);
        road.Frames(150);
        for (int i = 0; i < 12 && scene->GetPlayerByNum(3)->Slot(64) >= 11000.0f; ++i) {
            road.Press(kJab, 20);
        }
        GameState::pInput->OnKeyUp(kRight, false);
        ASSERT_LT(scene->GetPlayerByNum(3)->Slot(64), 11000.0f) << "no blow landed";
        ASSERT_TRUE(road.FramesUntil(
            [&] { return scene->mSceneState == Scene::SCENE_QUICK_RESTART; }, 6000))
            << road.Stack() << " state " << scene->mSceneState << " timer "
            << scene->mFight.mRoundTimer << " teams " << scene->mTeamSizes[0] << "/"
            << scene->mTeamSizes[1] << " match state " << scene->mFight.mMatchState << " round "
            << scene->mFight.mRoundNumber << " won " << scene->mFight.mRoundsWon[0] << "/"
            << scene->mFight.mRoundsWon[1] << " to win " << scene->mRoundsToWin << " held "
            << scene->mFight.mTimerHeld << " paused " << scene->mPaused << " life "
            << scene->GetPlayerByNum(0)->Slot(64) << "/" << scene->GetPlayerByNum(3)->Slot(64);
        ASSERT_TRUE(road.FramesUntilOnStack("QuickRestart", 300)) << road.Stack();
        road.Frames(40);
        if (match == 0) {
            WritePng(TestOutputPath("endfight-rematch"), ReadWindowPixels(0, 0, 1280, 720));
            // Both take the first entry, "Again".
            road.Press(kJab);
            road.Press(kP2Jab);
            ASSERT_TRUE(
                road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_FIGHT; }, 200))
                << road.Stack() << " state " << scene->mSceneState << " choices "
                << GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE0", "-")
                << " "
                << GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE1", "-")
                << " action "
                << GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTACTION", "-");
            EXPECT_FALSE(road.OnStack("QuickRestart")) << road.Stack();
            EXPECT_EQ(scene->mFight.mRoundsWon[0] + scene->mFight.mRoundsWon[1], 0);
            EXPECT_TRUE(road.OnStack("HUD")) << road.Stack();
        } else {
            // Player 1 takes "Again", then changes their mind: cancel reopens their menu while
            // player 2 is still choosing.
            road.Press(kJab);
            road.Frames(40);
            ASSERT_EQ(GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE0", "-"),
                      "Again");
            ASSERT_EQ(scene->mSceneState, Scene::SCENE_QUICK_RESTART);
            road.Press(kEscape);
            road.Frames(40);
            ASSERT_EQ(GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE0", "-"),
                      "Reopened");
            ASSERT_TRUE(road.OnStack("QuickRestart")) << road.Stack();
            WritePng(TestOutputPath("s2-endfight-reopened"), ReadWindowPixels(0, 0, 1280, 720));
            // Player 1 goes down to "Main menu"; that decides for player 2 as well.
            for (int i = 0; i < 3; ++i) {
                road.Hold(kDown);
            }
            WritePng(TestOutputPath("endfight-rematch-tomain"), ReadWindowPixels(0, 0, 1280, 720));
            road.Press(kJab);
            ASSERT_TRUE(
                road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_MAIN_MENU; }, 200))
                << road.Stack() << " state " << scene->mSceneState << " choices "
                << GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE0", "-")
                << " "
                << GameOptions::GetAsString(scene->mGameOptions, "OPT_STR_RESTARTCHOICE1", "-");
            road.Frames(60);
            EXPECT_TRUE(road.OnStack("MainMenu")) << road.Stack();
            EXPECT_FALSE(road.OnStack("HUD")) << road.Stack();
            EXPECT_FALSE(road.OnStack("QuickRestart")) << road.Stack();
        }
    }
    GameState::ShutdownRequest = false;
    GameState::DeInit();
}
