// Scene::LoadFightInfoFromFile over the real character-select data and stage list.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Scene/FightDescriptionFile.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/SaveData.h"
#include "tests/include_Z/Scene/CharacterListFiles.h"

namespace {

using Info = CharSelect::InfoStruct;

// Gives a test two listed characters, brasca at index 0 and lioth at index 1, and two stages, yard
// at 0 and dock at 1. Assist values differ throughout (10, 20 and 5), so a value looked up for the
// wrong character or assist shows at once.
class SceneFightFile : public ::testing::Test {
protected:
    void SetUp() override {
        TestCharacter brasca;
        brasca.listName = "brasca";
        brasca.displayName = "Brasca";
        brasca.palettes = 4;
        brasca.assists = {{"Sweep", 10, 1, {}}, {"Rush", 20, 2, {}}};
        TestCharacter lioth;
        lioth.listName = "lioth";
        lioth.displayName = "Lioth";
        lioth.palettes = 2;
        lioth.assists = {{"Guard", 5, 1, {}}};
        files.AddListed({brasca, lioth});
        files.SetFile("temp/worlds.ini", "yard yard\ndock dock\n");
        theSaveData.Set("yard", "U");
        theSaveData.Set("dock", "U");
        scene->mCharSelect.Init(CharacterListFiles::kListPath);
        scene->mWorlds.LoadWorldNames();
    }

    // Declared before the scene, so it is built first and destroyed last; the scene's whole life
    // falls within that of the files it reads.
    CharacterListFiles files;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

}  // namespace

TEST_F(SceneFightFile, ReplaySideFileRestoresTheRecordedFight) {
    // The recorder's view of a fight, written as it writes it.
    FightDescriptionFile::SideFile side;
    side.world = "dock";
    // More rounds than the load lets through: 15 comes back as 10 below, while the match length of
    // 80 passes unchanged.
    side.numRounds = 15;
    side.matchLength = 80;
    // After the name come colour, assist and voice. Side 1's two fighters use an assist of 1 and
    // of -1 (none), and the three fighters together cover the voice values -1, 1 and 0.
    side.sides[0] = {{"Brasca", 3, 1, -1}, {"Lioth", 2, -1, 1}};
    side.sides[1] = {{"Lioth", 1, 0, 0}};
    side.seeds = {{777, 888}};
    files.SetFile("/Replays/round_0001.ini", FightDescriptionFile::WriteSideFile(side));

    scene->LoadFightInfoFromFile("/Replays/round_0001.ini",
                                 FightDescriptionFile::Source::ReplaySideFile);

    struct Expect {
        int side, slot, character, colour, assist, assistValue, voice;
    };
    // Assist 1 of brasca is Rush, hence the value 20; no assist gives 0. The recorded voices -1, 1
    // and 0 are stored as 0x81, 1 and 0x80, and GetDesiredVoiceSetFor has to turn the last two
    // back into 1 and 0.
    const Expect expected[] = {
        {0, 0, 0, 3, 1, 20, 0x81}, {0, 1, 1, 2, -1, 0, 1}, {1, 0, 1, 1, 0, 5, 0x80}};
    for (const Expect& e : expected) {
        // Side and slot in one number: 1 is side 0 slot 1, and 10 is side 1 slot 0.
        SCOPED_TRACE(e.side * 10 + e.slot);
        const Info& s = *scene->mCharSelect.GetInfo(e.side, e.slot);
        EXPECT_EQ(s.mCharacterIndex, e.character);
        EXPECT_EQ(s.mCharacterFile,
                  scene->mCharSelect.GetCharacterFileFromCharacterIndex(e.character));
        EXPECT_EQ(s.mColor, e.colour);
        EXPECT_EQ(s.mAssistIndex, e.assist);
        EXPECT_EQ(s.mAssistValue, e.assistValue);
        EXPECT_EQ(s.mVoiceChoice, e.voice);
    }
    // The recording names a single fighter for this side, so its second slot must stay without a
    // character.
    EXPECT_EQ(scene->mCharSelect.GetInfo(1, 1)->mCharacterFile, nullptr);
    EXPECT_EQ(scene->mWorlds.GetWorldIndex(), 1);
    EXPECT_TRUE(scene->mWorlds.GetWorldFromFileFlag());
    ASSERT_NE(scene->mSpecialMatchConditions, nullptr);
    EXPECT_EQ(scene->mSpecialMatchConditions->mNumRounds, 10);
    EXPECT_EQ(scene->mSpecialMatchConditions->mMatchLength, 80.0f);
    EXPECT_EQ(scene->mRoundStartRandomSeeds[0], 777);
    EXPECT_EQ(scene->mRoundStartRandomSeeds[1], 888);

    // What the recorder would write from these slots is what it read.
    EXPECT_EQ(scene->GetDesiredVoiceSetFor(*scene->mCharSelect.GetInfo(1, 0)), 0);
    EXPECT_EQ(scene->GetDesiredVoiceSetFor(*scene->mCharSelect.GetInfo(0, 1)), 1);
}

TEST_F(SceneFightFile, OnlyNamedSidesChangeAndAMissingFileChangesNothing) {
    // Lioth in colour 2 differs from everything the story file names (Brasca, colour 1), so a
    // write to the wrong side cannot go unnoticed.
    Info chosen;
    chosen.mState = 8;
    chosen.mCharacterIndex = 1;
    chosen.mCharacterFile = scene->mCharSelect.GetCharacterFileFromCharacterIndex(1);
    chosen.mColor = 2;
    *scene->mCharSelect.GetInfo(0, 0) = chosen;

    scene->LoadFightInfoFromFile("temp/missing.txt");
    EXPECT_EQ(scene->mCharSelect.GetInfo(0, 0)->mColor, 2);

    // Sides count from 1 in the file and from 0 in the code, so Player 2 fills GetInfo(1, 0).
    // NoHUD 2 becomes display type 3, just as NoHUD 1 becomes 2 in the next test.
    files.SetFile("temp/story.txt", "Player 2\nFighter Brasca\nColor 1\nTrainingMode 1\nNoHUD 2\n");
    scene->LoadFightInfoFromFile("temp/story.txt");
    EXPECT_EQ(scene->mCharSelect.GetInfo(0, 0)->mCharacterIndex, 1);
    EXPECT_EQ(scene->mCharSelect.GetInfo(0, 0)->mColor, 2);
    EXPECT_EQ(scene->mCharSelect.GetInfo(1, 0)->mCharacterIndex, 0);
    EXPECT_TRUE(scene->mFightFileTrainingMode);
    EXPECT_EQ(scene->mFightFileDisplayType, 3);
    // Special conditions appear only when a file asks for them: the side file above sets rounds
    // and length, this one sets neither.
    EXPECT_EQ(scene->mSpecialMatchConditions, nullptr);
}

TEST_F(SceneFightFile, TrainingModeAndNoHUDTakeEffect) {
    scene->mTrainingModeOptions.meterLevel = 2;
    scene->mTrainingModeOptions.trainingActive = true;
    files.SetFile("temp/practice.txt", "Player 1\nFighter Lioth\nTrainingMode 1\nNoHUD 1\n");
    scene->LoadFightInfoFromFile("temp/practice.txt");
    EXPECT_TRUE(scene->mFightFileTrainingMode);
    EXPECT_EQ(scene->mHud.displayType, 2);
    // The practice options start from their defaults; practice itself stays on.
    EXPECT_EQ(scene->mTrainingModeOptions.meterLevel, TrainingModeOptions().meterLevel);
    EXPECT_TRUE(scene->mTrainingModeOptions.trainingActive);

    // The next file without them shows the HUD again and keeps the options.
    scene->mTrainingModeOptions.meterLevel = 2;
    files.SetFile("temp/versus.txt", "Player 1\nFighter Lioth\n");
    scene->LoadFightInfoFromFile("temp/versus.txt");
    // The second load runs on the same scene, so the flag and the display type must be actively
    // put back, not merely left unset.
    EXPECT_FALSE(scene->mFightFileTrainingMode);
    EXPECT_EQ(scene->mHud.displayType, 0);
    EXPECT_EQ(scene->mTrainingModeOptions.meterLevel, 2);
}
