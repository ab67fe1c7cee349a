/*
 * Checks the scene's state machine: which states count as part of a fight, what a state change
 * cleans up, and what one Update does in a given state. SetSceneState switches at once and raises
 * mStateJustEntered; a later Update that stays in the state lowers it again. Inputs are handed to
 * each Update, and a zero-filled one stops everything but the network. The tests set scene fields
 * directly to reach a state without playing up to it.
 */
#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "tests/include_Z/Scene/SaveDataReady.h"

// The menu states are the exceptions and everything else counts as a fight, even values far
// outside the enum such as INT32_MAX. A new state is therefore treated as a fight state unless it
// is excluded.
TEST(Scene, FightStatesAreAllButTheMenuStates) {
    const struct {
        int state;
        bool fight;
    } cases[] = {{-2, true},  {-1, false}, {0, true},         {1, false},
                 {2, false},  {3, true},   {4, true},         {9, true},
                 {10, false}, {12, true},  {13, false},       {14, true},
                 {22, true},  {23, true},  {INT32_MAX, true}, {INT32_MIN, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Scene::IsFightState(static_cast<Scene::SceneState_Enum>(c.state)), c.fight)
            << c.state;
    }
}

TEST(Scene, LeavingTheFightStatesEndsTheFight) {
    const struct {
        Scene::SceneState_Enum from;
        Scene::SceneState_Enum to;
        bool cleaned;
    } cases[] = {
        {Scene::SCENE_FIGHT, Scene::SCENE_MAIN_MENU, true},
        {Scene::SCENE_FIGHT, Scene::SCENE_BETWEEN_ROUNDS, false},
        {Scene::SCENE_CHAR_SELECT, Scene::SCENE_MAIN_MENU, false},
        {Scene::SCENE_EXIT_TO_MM, Scene::SCENE_CUTSCENE, true},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.mSceneState = c.from;
        // Neither this order nor the owner below is a value the cleanup leaves behind, so both
        // show whether it ran: afterwards the order starts with 0 and the owner is kNone.
        scene.mRoundStartPlayerOrder = {{2, 1, 0, 3, 4, 5}};
        scene.mFight.mSuperFlashOwner = 4;
        scene.SetSceneState(c.to, true);
        EXPECT_EQ(scene.mSceneState, c.to);
        EXPECT_TRUE(scene.mStateJustEntered);
        EXPECT_EQ(scene.mFight.mSuperFlashOwner == ZSprite::kNone, c.cleaned)
            << c.from << " " << c.to;
        EXPECT_EQ(scene.mRoundStartPlayerOrder[0] == 0, c.cleaned);
    }
}

TEST(Scene, InstallWaitsForTheSaveData) {
    struct Case {
        int readiness;
        bool leaves;
        bool achievements;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    // Readiness 0 keeps the scene in the install state, 1 lets it go on, and 2 lets it go on but
    // switches trophies off.
    for (const Case& c : cases) {
        const SaveDataReady ready(c.readiness);
        // The flag is static, so it is set again for each case and once more after the loop;
        // otherwise the last case would leave trophies off for later tests.
        TrophyManager::is_enabled = true;
        Scene scene;
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        scene.Update(true, inputs);
        scene.Update(true, inputs);
        EXPECT_EQ(scene.mSceneState, c.leaves ? Scene::SCENE_SPLASH : Scene::SCENE_INSTALL)
            << c.readiness;
        EXPECT_EQ(TrophyManager::is_enabled, c.achievements) << c.readiness;
    }
    TrophyManager::is_enabled = true;
}

TEST(Scene, UpdateDispatchesAndMarksStateChanges) {
    const SaveDataReady ready;
    Scene scene;
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_INSTALL);
    scene.Update(true, inputs);
    // The install step moves on to the splash screen and marks it entered.
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_SPLASH);
    // The state to render follows within the same update that changed the state, not one update
    // later.
    EXPECT_EQ(scene.mRenderSceneState, Scene::SCENE_SPLASH);
    EXPECT_TRUE(scene.mStateJustEntered);
    scene.Update(true, inputs);
    EXPECT_FALSE(scene.mStateJustEntered);
    EXPECT_EQ(scene.mRenderSceneState, Scene::SCENE_SPLASH);
    // States without a handler leave the flag clear.
    for (Scene::SceneState_Enum s : {Scene::SCENE_CHECKING_ONLINE, Scene::SCENE_CUTSCENE}) {
        // SetSceneState raises the flag, so finding it clear afterwards shows that Update lowered
        // it even though nothing handles the state.
        scene.SetSceneState(s, true);
        scene.Update(true, inputs);
        EXPECT_EQ(scene.mSceneState, s);
        EXPECT_FALSE(scene.mStateJustEntered) << s;
    }
    // The running fight counts its frames.
    scene.mSceneState = Scene::SCENE_FIGHT;
    // The state was assigned directly, so the flag stays clear and the fight is treated as already
    // running. Of the two updates, one with true and one with false, only one adds to the frame
    // number.
    scene.mFight.mMatchState = 7;
    scene.Update(true, inputs);
    scene.Update(false, inputs);
    EXPECT_EQ(scene.mFight.mFightFrameNumber, 1);
}

TEST(Scene, AZeroFilledInputRunsOnlyTheNetwork) {
    // One missing side is enough to hold the scene back, whichever side it is.
    for (int zeroSide = 0; zeroSide < 2; ++zeroSide) {
        Scene scene;
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        // What the rollback session hands over when it has no input for a side.
        unsigned char bytes[ZInput::kSerializedSize] = {};
        unsigned char* cursor = bytes;
        inputs[zeroSide].Deserialize(cursor);
        const int updates = scene.mNetworkManager.mUpdates;
        scene.Update(true, inputs);
        EXPECT_EQ(scene.mSceneState, Scene::SCENE_INSTALL) << zeroSide;
        EXPECT_EQ(scene.mNetworkManager.mUpdates, updates + 1);
    }
}

TEST(Scene, ExitToMainMenuResetsTheMatchAndLeaves) {
    Scene scene;
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    scene.SetSceneState(Scene::SCENE_EXIT_TO_MM, true);
    // Each field starts with a value the reset has to change; for mPerfect the reset value is
    // true, so it starts as false. A single update does both the reset and the move to the main
    // menu.
    scene.mFight.mRoundsWon = {{1, 2}};
    scene.mFight.mPerfect = {{false, false}};
    scene.mHUDSceneLoaded = true;
    scene.mUsingAI = true;
    scene.Update(true, inputs);
    EXPECT_FALSE(scene.mUsingAI);
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_MAIN_MENU);
    EXPECT_TRUE(scene.mStateJustEntered);
    EXPECT_EQ(scene.mFight.mRoundsWon[1], 0);
    EXPECT_TRUE(scene.mFight.mPerfect[0]);
    EXPECT_FALSE(scene.mHUDSceneLoaded);
}

TEST(Scene, DisconnectAbortsTheMatchOnce) {
    Scene scene;
    scene.mFight.mMatchState = 7;
    scene.mFight.mMatchStateFrames = 40.0f;
    scene.HandleOnlineDisconnect();
    EXPECT_EQ(scene.mFight.mForcedRoundResult, 7);
    EXPECT_EQ(scene.mFight.mMatchState, 18);
    EXPECT_EQ(scene.mFight.mMatchStateFrames, 0.0f);
    // Stands for time passed in the abort state. A repeated disconnect must not set the count back
    // to 0, or the abort would start over with every call.
    scene.mFight.mMatchStateFrames = 12.0f;
    scene.HandleOnlineDisconnect();
    EXPECT_EQ(scene.mFight.mMatchStateFrames, 12.0f);
}
