// The scene's answers to the UI, as a screen reaches them through its context: a state change
// goes through the scene's own switch.
#include "include_Z/Scene/SceneUIQueries.h"

#include <gtest/gtest.h>

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "platform/steam_api.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/Network/LobbyScreenFakes.h"
#include "ui/views/UIScreenContext.h"

TEST(SceneUIQueries, AStateChangeFromAScreenRunsTheScenesSwitch) {
    const struct {
        Scene::SceneState_Enum from;
        int to;
        bool cleaned;
    } cases[] = {
        // Leaving the fight: the fight is cleaned up.
        {Scene::SCENE_FIGHT, UISceneQueries::SCENE_MAIN_MENU, true},
        {Scene::SCENE_ONLINE_FIGHT_END, UISceneQueries::SCENE_CHAR_SELECT, true},
        // Staying in the fight keeps it.
        {Scene::SCENE_FIGHT, UISceneQueries::SCENE_BETWEEN_ROUNDS, false},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.mSceneState = c.from;
        scene.mStateJustEntered = false;
        scene.mRoundStartPlayerOrder = {{2, 1, 0, 3, 4, 5}};
        scene.mFight.mSuperFlashOwner = 4;
        const UIScreenContext context = scene.mUI.ScreenContext();
        context.Game().SetSceneState(c.to, true);
        EXPECT_EQ(scene.mSceneState, c.to);
        EXPECT_TRUE(scene.mStateJustEntered) << c.from << " " << c.to;
        EXPECT_EQ(scene.mFight.mSuperFlashOwner == ZSprite::kNone, c.cleaned)
            << c.from << " " << c.to;
        EXPECT_EQ(scene.mRoundStartPlayerOrder[0] == 0, c.cleaned) << c.from << " " << c.to;
    }
}

TEST(SceneUIQueries, AnswersFromTheScene) {
    Scene scene;
    scene.mSceneState = Scene::SCENE_CHAR_SELECT;
    scene.mFightType = Scene::FIGHT_TYPE_SCOREBOARD;
    scene.mAcceptingInvite = true;
    const UISceneQueries& game = scene.mUI.ScreenContext().Game();
    EXPECT_EQ(game.SceneState(), UISceneQueries::SCENE_CHAR_SELECT);
    EXPECT_EQ(game.FightType(), UISceneQueries::FIGHT_TYPE_SCOREBOARD);
    EXPECT_TRUE(game.HasInvite());
    EXPECT_TRUE(game.IsOnlineFight());
    scene.mFightType = Scene::FIGHT_TYPE_ARCADE;
    EXPECT_FALSE(game.IsOnlineFight());
}

TEST(SceneUIQueries, WhatTheTitleAndMenuScreensUse) {
    Scene scene;
    UISceneQueries& game = scene.mUI.ScreenContext().Game();
    EXPECT_EQ(game.GameOptions(), &scene.mGameOptions);
    EXPECT_EQ(game.ButtonConfig(), &scene.mButtonConfig);
    game.SetFightType(UISceneQueries::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(scene.mFightType, Scene::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(game.PausingPlayer(), -1);
    scene.mPauseInfo.paused = true;
    scene.mPauseInfo.pausingPlayer = 1;
    EXPECT_EQ(game.PausingPlayer(), 1);
    scene.mAcceptingInvite = true;
    game.ForgetInvite();
    EXPECT_FALSE(game.HasInvite());
    EXPECT_EQ(game.TakeMainMenuUnlockMessage(1), "");

    UISceneQueries& none = UISceneQueries::NoScene();
    EXPECT_EQ(none.GameOptions(), nullptr);
    EXPECT_EQ(none.PausingPlayer(), -1);
}

// The title screen reads the typing mode's switch as the game's driver reports it; without a
// scene the switch reads off.
TEST(SceneUIQueries, TheTypingModesSwitchReachesTheTitle) {
    struct SwitchedOn final : TypingOfTheVants::SceneQueries {
        bool IsSwitchOn() const override { return on; }
        bool on = false;
    } switched;
    const TypingOfTheVants::SceneQueries::Installation installed(&switched);
    Scene scene;
    UISceneQueries& game = scene.mUI.ScreenContext().Game();
    EXPECT_FALSE(game.TypingModeEnabled());
    switched.on = true;
    EXPECT_TRUE(game.TypingModeEnabled());
    EXPECT_FALSE(UISceneQueries::NoScene().TypingModeEnabled());
}

TEST(SceneUIQueries, TheCharacterSelectScreenWorksOnTheScenesOwnData) {
    Scene scene;
    const UIScreenContext context = scene.mUI.ScreenContext();
    UISceneQueries& game = context.Game();
    EXPECT_EQ(game.CharacterSelectData(), &scene.mCharSelect);
    EXPECT_EQ(game.StageList(), &scene.mWorlds);
    EXPECT_EQ(game.GameOptions(), &scene.mGameOptions);
    scene.mWorldChosenByFightFile = true;
    scene.mTournamentMode = true;
    scene.mNetworkManager.mConnection.iAmPlayer2 = true;
    EXPECT_TRUE(game.StagePreset());
    EXPECT_TRUE(game.TournamentMode());
    EXPECT_TRUE(game.LocalIsPlayer2());
    scene.mFight.mGamesWon = {{2, 1}};
    game.ResetGamesWon();
    EXPECT_EQ(scene.Fight().mGamesWon[0], 0);
    EXPECT_EQ(scene.Fight().mGamesWon[1], 0);
    // A game without a scene has nothing to choose from.
    EXPECT_EQ(UISceneQueries::NoScene().CharacterSelectData(), nullptr);
    EXPECT_EQ(UISceneQueries::NoScene().StageList(), nullptr);
}

TEST(SceneUIQueries, ThePauseMenuAbortsTheMatch) {
    Scene scene;
    scene.mSceneState = Scene::SCENE_FIGHT;
    scene.mFight.mMatchState = Scene::MATCH_STATE_FIGHT;
    UISceneQueries& game = scene.mUI.ScreenContext().Game();
    game.AbortMatch();
    EXPECT_EQ(scene.mFight.mMatchState, Scene::MATCH_STATE_ABORTED);
}

// The practice pause menu's stack is kept until its next opening takes it: one stack at most,
// the latest kept, handed out once.
TEST(SceneUIQueries, ThePracticePauseMenusStackIsTakenOnceAndTheLatestKeptWins) {
    Scene scene;
    SceneUIQueries answers(&scene);
    EXPECT_TRUE(answers.TakePauseMenuStack().empty());
    const OptionsQueries::SavedMenuStack first = {{1, "pausemenutr.ini"}};
    const OptionsQueries::SavedMenuStack latest = {{1, "pausemenutr.ini"},
                                                   {10, "trainingoptInGame.ini"}};
    answers.KeepPauseMenuStack(first);
    answers.KeepPauseMenuStack(latest);
    EXPECT_EQ(answers.TakePauseMenuStack(), latest);
    EXPECT_TRUE(answers.TakePauseMenuStack().empty());
}

// The HUD's online name tags: this machine's player carries the platform's persona name on the
// side it plays; the opponent's tag is empty until matchmaking has learnt their name.
class SceneUIQueriesNames : public PlatformFixture {};

TEST_F(SceneUIQueriesNames, OnlineNameTagsNameThisMachinesPlayerOnItsSide) {
    Scene scene;
    const UIScreenContext context = scene.mUI.ScreenContext();
    UISceneQueries& game = context.Game();
    // No platform: no names.
    EXPECT_EQ(game.OnlinePlayerName(0), "");
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_EQ(game.OnlinePlayerName(0), "Tester");
    EXPECT_EQ(game.OnlinePlayerName(1), "");
    scene.mNetworkManager.mConnection.iAmPlayer2 = true;
    EXPECT_EQ(game.OnlinePlayerName(0), "");
    EXPECT_EQ(game.OnlinePlayerName(1), "Tester");
    EXPECT_EQ(game.OnlinePlayerName(2), "");
    // The opponent is named once matchmaking has learnt their name.
    scene.mNetworkManager.Matchmaking().SetOpponentName("Rival");
    EXPECT_EQ(game.OnlinePlayerName(0), "Rival");
    EXPECT_EQ(game.OnlinePlayerName(1), "Tester");
    EXPECT_EQ(game.OnlinePlayerName(2), "");
    EXPECT_EQ(UISceneQueries::NoScene().OnlinePlayerName(0), "");
    SteamAPI_Shutdown();
}

TEST(SceneUIQueries, TheRoundEndReasonIsTheScenesOwnAtOnce) {
    Scene scene;
    UISceneQueries& game = scene.mUI.ScreenContext().Game();
    EXPECT_EQ(game.RoundEndReason(), 0);
    scene.mFight.mRoundResult = Scene::ROUND_RESULT_P2_KO;
    EXPECT_EQ(game.RoundEndReason(), 5);
    EXPECT_EQ(UISceneQueries::NoScene().RoundEndReason(), 0);
}

// A spectator's launch: the teams the lobby's spectator data carries become character select's,
// slots it leaves out keep their defaults, the two other sides what they held, and the fight is
// an online one.
TEST(SceneUIQueries, ASpectatorsLaunchTakesTheWatchedTeams) {
    Scene scene;
    const UIScreenContext context = scene.mUI.ScreenContext();
    lobbyfake::Lobby lobby;
    lobby.spectatorInfo = true;
    LobbyCharSelectInfo point;
    point.mState = 8;
    point.mCharacterIndex = 3;
    point.mColor = 2;
    point.mAssistIndex = 1;
    lobby.spectatorTable[{1, 0}] = point;
    point.mCharacterIndex = 5;
    lobby.spectatorTable[{0, 2}] = point;
    // The sides the data does not carry keep what they hold.
    scene.mCharSelect.GetInfo(2, 1)->mCharacterIndex = 4;
    ASSERT_TRUE(context.Game().SetSpectatedFight(&lobby));
    EXPECT_EQ(scene.mCharSelect.GetInfo(2, 1)->mCharacterIndex, 4);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mCharacterIndex, 3);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mColor, 2);
    EXPECT_EQ(scene.mCharSelect.GetInfo(1, 0)->mAssistIndex, 1);
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 2)->mCharacterIndex, 5);
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 0)->mCharacterIndex, 0) << "not in the data";
    EXPECT_EQ(scene.mCharSelect.GetInfo(0, 0)->mAssistIndex, -1);
    EXPECT_EQ(scene.mFightType, Scene::FIGHT_TYPE_ONLINE);
    EXPECT_FALSE(context.Game().SetSpectatedFight(nullptr));
    EXPECT_FALSE(UISceneQueries::NoScene().SetSpectatedFight(&lobby));
}
