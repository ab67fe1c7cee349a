// The scene's answers to the character-select screen, as the UI manager's character-select
// family hands them: the scene's own selection data and match set-up.
#include "include_Z/Scene/SceneCharSelectScreen.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"

TEST(SceneCharSelectScreen, TheCharacterSelectScreenWorksOnTheScenesOwnData) {
    Scene scene;
    CharSelectQueries& select = scene.mUI.Seams().CharSelect();
    EXPECT_EQ(select.CharacterSelectData(), &scene.mCharSelect);
    EXPECT_EQ(select.StageList(), &scene.mWorlds);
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
    EXPECT_EQ(CharSelectQueries::None().CharacterSelectData(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().StageList(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().SelectionShown(), nullptr);
    EXPECT_EQ(CharSelectQueries::None().StagesShown(), nullptr);
}
