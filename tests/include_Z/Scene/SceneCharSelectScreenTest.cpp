// The scene's answers to the character-select screen, as the UI manager's character-select
// family hands them: the scene's own selection data and match set-up.
#include "include_Z/Scene/SceneCharSelectScreen.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"

TEST(SceneCharSelectScreen, TheCharacterSelectScreenWorksOnTheScenesOwnData) {
    Scene scene;
    CharSelectQueries& select = scene.mUI.Seams().CharSelect();
    EXPECT_EQ(select.TeamSlotsToFill(), &scene.mCharSelect);
    EXPECT_EQ(select.StageToChoose(), &scene.mWorlds);
    // The screens that only show the data read the same objects.
    EXPECT_EQ(select.SelectionShown(), &scene.mCharSelect);
    EXPECT_EQ(select.StagesShown(), &scene.mWorlds);
    EXPECT_EQ(scene.mUI.Seams().Options().GameOptions(), &scene.mGameOptions);
    scene.mWorldChosenByFightFile = true;
    scene.mTournamentMode = true;
    scene.mNetworkManager.mConnection.iAmPlayer2 = true;
    EXPECT_TRUE(select.StagePreset());
    EXPECT_TRUE(select.TournamentMode());
    EXPECT_TRUE(select.LocalIsPlayer2());
    scene.mFight.mGamesWon = {{2, 1}};
    select.ResetGamesWon();
    EXPECT_EQ(scene.Fight().mGamesWon[0], 0);
    EXPECT_EQ(scene.Fight().mGamesWon[1], 0);
    // A game without a scene has nothing to choose from.
    EXPECT_EQ(CharSelectQueries::None().TeamSlotsToFill(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().StageToChoose(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().SelectionShown(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().StagesShown(), nullptr);
}

TEST(SceneCharSelectScreen, TheSaveFileIsReadAndTheSavedTeamsWrittenThroughTheScene) {
    Scene scene;
    CharSelectQueries& select = scene.mUI.Seams().CharSelect();
    // The table takes the values; nothing reaches the disk.
    theSaveData.SetSaveEnabled(false);
    theSaveData.Set("Fighter_Pal2", "U");
    EXPECT_EQ(select.SaveFileValue("Fighter_Pal2"), "U");
    EXPECT_EQ(select.SaveFileValue("Fighter_Pal3"), "");

    OptionsContainer teams;
    teams.SetOptionString("OPT_STR_SAVED_TEAM_1", "Fighter,2");
    teams.SetOptionInt("OPT_INT_SAVED_TEAMS", 1);
    // A game without a scene reads nothing and writes nothing.
    EXPECT_EQ(CharSelectQueries::None().SaveFileValue("Fighter_Pal2"), "");
    EXPECT_FALSE(CharSelectQueries::None().SaveOptionsToFile(teams));
    EXPECT_EQ(theSaveData.Get("OPT_STR_SAVED_TEAM_1"), "");

    EXPECT_TRUE(select.SaveOptionsToFile(teams));
    EXPECT_EQ(theSaveData.Get("OPT_STR_SAVED_TEAM_1"), "S_Fighter,2");
    EXPECT_EQ(theSaveData.Get("OPT_INT_SAVED_TEAMS"), "I_1");
}
