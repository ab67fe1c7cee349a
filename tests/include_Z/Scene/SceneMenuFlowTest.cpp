// The scene's flow as the title, menu and pause screens reach it through the UI manager's menu
// family: a state change goes through the scene's own switch; the main menu's records are kept
// in the save data.
#include "include_Z/Scene/SceneMenuFlow.h"

#include <gtest/gtest.h>

#include <string>

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "system/SaveData.h"

TEST(SceneMenuFlow, AStateChangeFromAScreenRunsTheScenesSwitch) {
    const struct {
        Scene::SceneState_Enum from;
        int to;
        bool cleaned;
    } cases[] = {
        // Leaving the fight: the fight is cleaned up.
        {Scene::SCENE_FIGHT, MenuQueries::SCENE_MAIN_MENU, true},
        {Scene::SCENE_ONLINE_FIGHT_END, MenuQueries::SCENE_CHAR_SELECT, true},
        // Staying in the fight keeps it.
        {Scene::SCENE_FIGHT, MenuQueries::SCENE_BETWEEN_ROUNDS, false},
    };
    for (const auto& c : cases) {
        Scene scene;
        scene.mSceneState = c.from;
        scene.mStateJustEntered = false;
        scene.mRoundStartPlayerOrder = {{2, 1, 0, 3, 4, 5}};
        scene.mFight.mSuperFlashOwner = 4;
        scene.mUI.Seams().Menus().SetSceneState(c.to, true);
        EXPECT_EQ(scene.mSceneState, c.to);
        EXPECT_TRUE(scene.mStateJustEntered) << c.from << " " << c.to;
        EXPECT_EQ(scene.mFight.mSuperFlashOwner == ZSprite::kNone, c.cleaned)
            << c.from << " " << c.to;
        EXPECT_EQ(scene.mRoundStartPlayerOrder[0] == 0, c.cleaned) << c.from << " " << c.to;
    }
}

TEST(SceneMenuFlow, AnswersFromTheScene) {
    Scene scene;
    scene.mSceneState = Scene::SCENE_CHAR_SELECT;
    scene.mFightType = Scene::FIGHT_TYPE_SCOREBOARD;
    scene.mAcceptingInvite = true;
    const MenuQueries& menus = scene.mUI.Seams().Menus();
    EXPECT_EQ(menus.SceneState(), MenuQueries::SCENE_CHAR_SELECT);
    EXPECT_EQ(menus.FightType(), MenuQueries::FIGHT_TYPE_SCOREBOARD);
    EXPECT_TRUE(menus.HasInvite());
    EXPECT_TRUE(menus.IsOnlineFight());
    scene.mFightType = Scene::FIGHT_TYPE_ARCADE;
    EXPECT_FALSE(menus.IsOnlineFight());
}

TEST(SceneMenuFlow, WhatTheTitleAndMenuScreensUse) {
    Scene scene;
    MenuQueries& menus = scene.mUI.Seams().Menus();
    menus.SetFightType(MenuQueries::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(scene.mFightType, Scene::FIGHT_TYPE_LOCAL_VERSUS);
    EXPECT_EQ(menus.PausingPlayer(), -1);
    scene.mPauseInfo.paused = true;
    scene.mPauseInfo.pausingPlayer = 1;
    EXPECT_EQ(menus.PausingPlayer(), 1);
    scene.mAcceptingInvite = true;
    menus.ForgetInvite();
    EXPECT_FALSE(menus.HasInvite());
    EXPECT_EQ(menus.TakeMainMenuUnlockMessage(1), "");

    EXPECT_EQ(MenuQueries::None().PausingPlayer(), -1);
}

// The title screen reads the typing mode's switch as the game's driver reports it; without a
// scene the switch reads off.
TEST(SceneMenuFlow, TheTypingModesSwitchReachesTheTitle) {
    struct SwitchedOn final : TypingOfTheVants::SceneQueries {
        bool IsSwitchOn() const override { return on; }
        bool on = false;
    } switched;
    const TypingOfTheVants::SceneQueries::Installation installed(&switched);
    Scene scene;
    MenuQueries& menus = scene.mUI.Seams().Menus();
    EXPECT_FALSE(menus.TypingModeEnabled());
    switched.on = true;
    EXPECT_TRUE(menus.TypingModeEnabled());
    EXPECT_FALSE(MenuQueries::None().TypingModeEnabled());
}

TEST(SceneMenuFlow, ThePauseMenuAbortsTheMatch) {
    Scene scene;
    scene.mSceneState = Scene::SCENE_FIGHT;
    scene.mFight.mMatchState = Scene::MATCH_STATE_FIGHT;
    scene.mUI.Seams().Menus().AbortMatch();
    EXPECT_EQ(scene.mFight.mMatchState, Scene::MATCH_STATE_ABORTED);
}

// The build the main menu last started in (its patch notes follow a change).
TEST(SceneMenuFlow, TheStartedBuildIsRecordedAndTheOneBeforeAnswered) {
    const struct {
        const char* recorded;
        const char* build;
        const char* before;
    } cases[] = {
        {"", "1.0.2", ""},
        {"1.0.1", "1.0.2", "1.0.1"},
        {"1.0.2", "1.0.2", "1.0.2"},
    };
    Scene scene;
    MenuQueries& menus = scene.mUI.Seams().Menus();
    for (const auto& c : cases) {
        theSaveData.Set("PROTOCOL", c.recorded);
        EXPECT_EQ(menus.RecordStartedBuild(c.build), c.before) << c.recorded;
        EXPECT_EQ(theSaveData.Get("PROTOCOL"), c.build) << c.recorded;
    }
    theSaveData.Set("PROTOCOL", "");
}

TEST(SceneMenuFlow, OnlyTheLobbyBrowsersFirstVisitIsTaken) {
    Scene scene;
    MenuQueries& menus = scene.mUI.Seams().Menus();
    theSaveData.Set("SET_LOBBY_OPTIONS", "");
    EXPECT_TRUE(menus.TakeFirstLobbyBrowserVisit());
    EXPECT_EQ(theSaveData.Get("SET_LOBBY_OPTIONS"), "true");
    EXPECT_FALSE(menus.TakeFirstLobbyBrowserVisit());
    theSaveData.Set("SET_LOBBY_OPTIONS", "");
}
