// The rematch menu in the real game: from the title into a local versus fight, two players on one
// keyboard with the default keys (player 2 on the second layout: I J K L and the number pad; on
// the side choice each keyboard's first arrow press moves it), the match runs out on a short
// clock, both players' end-of-fight menus come up over the finished fight; both choose "Again" and
// the same match starts anew; at its end player 1 chooses "Again", cancels to reopen the menu and
// chooses the main menu, which leaves both players there. With replays on, "Watch the replay"
// plays the match just fought at once.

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
#include "tests/system/OwnSaves.h"
#include "tests/system/RoadGame.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/manager/Localizer.h"

namespace {

constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 37;
constexpr int kDown = 40;
constexpr int kRight = 39;
constexpr int kJab = 65;  // player 1's light punch
// Player 2's default keys on the second layout.
constexpr int kP2Left = 74;   // J
constexpr int kP2Right = 76;  // L
constexpr int kP2Down = 75;   // K
constexpr int kP2Jab = 100;   // number pad 4

// From the main menu into a local versus fight of one round on the shortest clock, both players
// on the keyboard with the default keys.
void StartVersusOnOneKeyboard(GameRoad* roadPtr) {
    GameRoad& road = *roadPtr;
    Scene* scene = GameState::pScene;
    ASSERT_EQ(Controller::GetKeyboardLayout(1)->ButtonFor("Light Punch").code, kP2Jab);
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
    // Local versus first asks each keyboard for its side: each keyboard's first arrow press steps
    // it to its side, and a punch confirms.
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_REMAP_CONTROLLER; }, 120))
        << road.Stack() << " state " << scene->mSceneState;
    road.Frames(20);
    for (int key : {kLeft, kP2Right}) {
        road.Press(key, 10);
    }
    WritePng(TestOutputPath("px-versus-sides-one-keyboard"), ReadWindowPixels(0, 0, 1280, 720));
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
}

// The end of match's "Continue?" box while it is up; null otherwise.
Dodov::View* ContinueBox(GameRoad* road) {
    Dodov::Scene* inGame = road->UI().GetActiveScene("InGame.gbs");
    return inGame != nullptr ? inGame->GetActiveView("Continue Service") : nullptr;
}

// The round-result card's header while its win animation plays; "" when none plays.
std::string ResultCardHeader(GameRoad* road) {
    Dodov::Scene* prePost = road->UI().GetActiveScene("PrePostHud.gbs");
    Dodov::View* roundWin = prePost != nullptr ? prePost->GetView("Round Win") : nullptr;
    if (roundWin == nullptr ||
        (roundWin->GetActiveAnimations("Fight Win Animation").Count() == 0 &&
         roundWin->GetActiveAnimations("Fight Win Animation Perfect").Count() == 0)) {
        return std::string();
    }
    const auto* header = dynamic_cast<const Dodov::Label*>(roundWin->GetControl("Win Header"));
    return header != nullptr ? std::string(header->GetText().CStr()) : std::string();
}

// Player 1 walks up and lands a few blows, so the clock gives them the match; on to the end menus.
void FightToTheEndMenus(GameRoad* roadPtr) {
    GameRoad& road = *roadPtr;
    Scene* scene = GameState::pScene;
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
    GameState::pInput->OnKeyDown(kRight, false);
    road.Frames(150);
    for (int i = 0; i < 12 && scene->GetPlayerByNum(3)->Slot(64) >= 11000.0f; ++i) {
        road.Press(kJab, 20);
    }
    GameState::pInput->OnKeyUp(kRight, false);
    ASSERT_LT(scene->GetPlayerByNum(3)->Slot(64), 11000.0f) << "no blow landed";
    // The clock runs out: the time-over card names the winner before the end menus.
    std::string card;
    int cardFrames = 0;
    ASSERT_TRUE(road.FramesUntil(
        [&] {
            if (card.empty()) {
                card = ResultCardHeader(&road);
            } else if (++cardFrames == 40) {
                WritePng(TestOutputPath("px-versus-time-over-card"),
                         ReadWindowPixels(0, 0, 1280, 720));
            }
            return scene->mSceneState == Scene::SCENE_QUICK_RESTART;
        },
        6000))
        << road.Stack() << " state " << scene->mSceneState << " timer " << scene->mFight.mRoundTimer
        << " teams " << scene->mTeamSizes[0] << "/" << scene->mTeamSizes[1] << " match state "
        << scene->mFight.mMatchState << " round " << scene->mFight.mRoundNumber << " won "
        << scene->mFight.mRoundsWon[0] << "/" << scene->mFight.mRoundsWon[1] << " to win "
        << scene->mRoundsToWin << " held " << scene->mFight.mTimerHeld << " paused "
        << scene->mPaused << " life " << scene->GetPlayerByNum(0)->Slot(64) << "/"
        << scene->GetPlayerByNum(3)->Slot(64);
    ASSERT_TRUE(road.FramesUntilOnStack("QuickRestart", 300)) << road.Stack();
    EXPECT_EQ(card, Localizer::Instance()->GetString("P1WinByTO"));
    road.Frames(40);
}

}  // namespace

TEST(RematchRoadGL, VersusFightRematchThenMainMenu) {
    RoadGame game;
    ASSERT_TRUE(game.Start());
    GameRoad road(game.Clock(), 12);
    Scene* scene = GameState::pScene;
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
    StartVersusOnOneKeyboard(&road);
    if (HasFatalFailure()) {
        return;
    }
    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match == 0 ? "first match" : "rematch");
        FightToTheEndMenus(&road);
        if (HasFatalFailure()) {
            return;
        }
        if (match == 0) {
            WritePng(TestOutputPath("px-endfight-rematch"), ReadWindowPixels(0, 0, 1280, 720));
            // "Continue?" sits below both players' menus, not over them.
            Dodov::View* shown = ContinueBox(&road);
            ASSERT_NE(shown, nullptr) << "no Continue? box";
            EXPECT_GE(shown->GetControl("Panel")->GetAbsolutePosition().y, 660.0f);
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
            road.Frames(30);
            EXPECT_EQ(ContinueBox(&road), nullptr) << "Continue? stays over the rematch";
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
            // Player 1 goes down to "Main menu" (without replays there is no "Watch the replay");
            // that decides for player 2 as well.
            for (int i = 0; i < 2; ++i) {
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
    game.Stop();
}

TEST(RematchRoadGL, WatchTheReplayPlaysTheMatchJustFought) {
    RoadGame game;
    ASSERT_TRUE(game.Start("-enablereplays"));
    GameRoad road(game.Clock(), 12);
    Scene* scene = GameState::pScene;
    road.ToMainMenu();
    ASSERT_TRUE(road.OnStack("MainMenu")) << road.Stack();
    StartVersusOnOneKeyboard(&road);
    if (HasFatalFailure()) {
        return;
    }
    FightToTheEndMenus(&road);
    if (HasFatalFailure()) {
        return;
    }
    const int saved = scene->mReplays.mInputRecorder.LastSavedNumber();
    ASSERT_GE(saved, 1) << "the match was not saved as a replay";
    // Both players go down to "Watch the replay" and take it.
    for (int i = 0; i < 2; ++i) {
        road.Hold(kDown);
        road.Hold(kP2Down);
    }
    WritePng(TestOutputPath("px-endmenu-watch-replay"), ReadWindowPixels(0, 0, 1280, 720));
    road.Press(kJab);
    road.Press(kP2Jab);
    ASSERT_TRUE(
        road.FramesUntil([&] { return scene->mSceneState == Scene::SCENE_LOADING_REPLAY; }, 300))
        << road.Stack() << " state " << scene->mSceneState;
    // No numbered prompt: the saved match loads at once and plays.
    ASSERT_TRUE(road.FramesUntil(
        [&] {
            return scene->mSceneState == Scene::SCENE_FIGHT && scene->mReplays.IsReplayPlayback();
        },
        900))
        << road.Stack() << " state " << scene->mSceneState << " chooser "
        << scene->mReplays.mReplayChooser.OverlayText();
    EXPECT_EQ(scene->mReplays.mReplayChooser.Selection(), saved);
    ASSERT_TRUE(road.FramesUntil([&] { return scene->mFight.mMatchState == 7; }, 900));
    road.Frames(200);
    const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
    WritePng(TestOutputPath("px-replay-playing"), frame);
    int lit = 0;
    for (int y = 0; y < frame.height; y += 4) {
        for (int x = 0; x < frame.width; x += 4) {
            lit += frame.RGB(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, frame.width * frame.height / 16 / 2) << "the replay's fight is not drawn";
    EXPECT_GT(scene->mReplays.GetInputPlaybackIndex(), 100);
    GameState::ShutdownRequest = false;
    game.Stop();
}
