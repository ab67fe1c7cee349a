// The achievement checks the scene makes outside the fight frame, over real fights of Dummies:
// the match load's (counters loaded, team sizes, assists, palettes and the palette achievement),
// and a won match's (the fan-club challenge).

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/SaveData.h"
#include "tests/include_Z/Scene/DummyFight.h"

namespace {

// A Dummy renamed, its standing state carrying `standTag` (none when empty).
std::string Renamed(const std::string& name, const std::string& standTag = "") {
    // Each replace removes exactly the text it searched for: "NAME Dummy" is 10 characters, and
    // "STATE Stand\n" is 12 with its newline. DummySource has to contain them, as a failed find
    // would hand npos to replace, which throws std::out_of_range.
    std::string source = DummySource("");
    source.replace(source.find("NAME Dummy"), 10, "NAME " + name);
    if (!standTag.empty()) {
        source.replace(source.find("STATE Stand\n"), 12, "STATE Stand\n  TAG " + standTag + "\n");
    }
    return source;
}

// The save data and the achievement manager are global to the test program, so both are reset
// around each test: before it, so that its counts start from a known point, and after it, so that
// later tests don't meet its marks.
class SceneAchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchieveTrophyManager::ResetAll();
        Clear();
    }
    void TearDown() override {
        AchieveTrophyManager::ResetAll();
        Clear();
    }
    static void Clear() {
        // A test that sets a further save key has to add it to this list, or the value stays
        // behind for the tests that follow.
        for (const char* key : {"TeamSingle", "TeamDouble", "TeamTriple", "DummyAssist",
                                "DummyPals", "TorviaADC", "numPaletteEquipped"}) {
            theSaveData.Set(key, "");
        }
    }
};

TEST_F(SceneAchievementsTest, AMatchLoadCountsTeamSizesAssistsAndPalettesOfTheSidesThatCount) {
    struct Case {
        const char* name;
        int fightType;
        bool iAmPlayer2;
        bool twoOnSide1;
        const char* single;
        const char* doubled;
        // One digit per assist, indexed from 0 by the slot's assist number. Assists 1 and 0 turn
        // "000" into "110"; the online host's pair with assists 1 and 2 gives "011".
        const char* assists;
        // One digit per colour, counted from 1, and the text reaches only as far as the highest
        // mark: colour 2 alone gives "01", colours 2 and 3 give "011". Two fighters in the same
        // colour share one mark.
        const char* palettes;
    } cases[] = {
        // Side 1 has colour 3 and assist 1 (with a partner, assist 2 for the partner); side 2
        // colour 2, assist 0.
        {"versus, one each", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, false, "2", "", "110", "011"},
        {"versus, two against one", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, true, "1", "1", "111",
         "011"},
        {"online host: side 1 only", Scene::FIGHT_TYPE_ONLINE, false, true, "", "1", "011", "001"},
        {"online peer: side 2 only", Scene::FIGHT_TYPE_ONLINE, true, true, "1", "", "100", "01"},
        {"arcade: nothing", Scene::FIGHT_TYPE_ARCADE, false, false, "", "", "000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts and marks add up over match loads, so a case would otherwise start from the
        // totals of the one before it.
        Clear();
        // The progression default: a Dummy has three assists.
        theSaveData.Set("DummyAssist", "000");
        DummyFight f;
        f.scene.mFightType = c.fightType;
        // Decides which side counts in the two online cases. In local versus both sides count,
        // which is why one fighter on each side raises TeamSingle to 2.
        f.scene.mNetworkManager.mConnection.iAmPlayer2 = c.iAmPlayer2;
        f.Choose(0, "temp/Dummy.foit");
        f.Choose(3, "temp/Dummy.foit");
        if (c.twoOnSide1) {
            // Slots 0 to 2 belong to side 1 and 3 to 5 to side 2, so this partner makes side 1 a
            // team of two, counted once under TeamDouble, while side 2 still counts as single.
            f.Choose(1, "temp/Dummy.foit");
            f.scene.mMatchSlots[1].assist = 2;
            f.scene.mMatchSlots[1].colour = 3;
        }
        f.scene.mMatchSlots[0].assist = 1;
        f.scene.mMatchSlots[0].colour = 3;
        f.scene.mMatchSlots[3].assist = 0;
        f.scene.mMatchSlots[3].colour = 2;
        f.Start();
        EXPECT_EQ(theSaveData.Get("TeamSingle"), c.single);
        EXPECT_EQ(theSaveData.Get("TeamDouble"), c.doubled);
        EXPECT_EQ(theSaveData.Get("DummyAssist"), c.assists);
        EXPECT_EQ(theSaveData.Get("DummyPals"), c.palettes);
    }
}

TEST_F(SceneAchievementsTest, TeamSizeCountsStopAtTenAndAssistsBeyondTheTextAreIgnored) {
    theSaveData.Set("TeamSingle", "10");
    theSaveData.Set("DummyAssist", "00");
    DummyFight f;
    f.Choose(0, "temp/Dummy.foit");
    f.Choose(3, "temp/Dummy.foit");
    // The text "00" has places for assists 0 and 1 only. Assist 2 lies just past its end and -1
    // before its start, and neither may change or lengthen it, unlike the palette text, which
    // grows to fit a new mark.
    f.scene.mMatchSlots[0].assist = 2;
    f.scene.mMatchSlots[3].assist = -1;
    f.Start();
    EXPECT_EQ(theSaveData.Get("TeamSingle"), "10");
    EXPECT_EQ(theSaveData.Get("DummyAssist"), "00");
}

TEST_F(SceneAchievementsTest, AMatchLoadReadsTheSavedCountersSoAMatchEndKeepsThem) {
    // Progress of an earlier run of the game: written back unchanged, not as zeros.
    theSaveData.Set("TorviaADC", "42");
    DummyFight f;
    f.Load({0, 3});
    // SetUp has reset the manager, so the 42 can only have come from the save data, read while the
    // match was loaded.
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, 42);
    AchieveTrophyManager::SetSaveVars();
    EXPECT_EQ(theSaveData.Get("TorviaADC"), "42");
}

TEST_F(SceneAchievementsTest, TheSixtiethPaletteMarkOfTheRosterEarnsCallTheWardrobe) {
    struct Case {
        const char* before;  // the Dummy's palette marks before the match
        int colour;
        bool earned;
        int reported;  // the palette total kept afterwards
    } cases[] = {
        {"", 1, false, 1},
        // 59 marks, and the 60th chosen now.
        {"11111111111111111111111111111111111111111111111111111111111", 60, true, 60},
        // Chosen again: the total does not change and nothing is granted.
        {"111111111111111111111111111111111111111111111111111111111111", 60, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Drops the trophy granted in the 59-mark case, which would otherwise still show in the
        // last case, where none is expected.
        AchieveTrophyManager::ResetAll();
        theSaveData.Set("DummyPals", c.before);
        // As a previous match left it.
        theSaveData.Set("numPaletteEquipped",
                        std::to_string(static_cast<int>(std::string(c.before).size())));
        DummyFight f;
        f.Choose(0, "temp/Dummy.foit");
        f.Choose(3, "temp/Dummy.foit");
        f.scene.mMatchSlots[0].colour = c.colour;
        // Colour 1 never adds a second new mark: in the first case side 1 wears it too, so the
        // total is 1, and in the others it is already marked. Any change there comes from side 1's
        // colour.
        f.scene.mMatchSlots[3].colour = 1;
        f.Start();
        // The grant depends on a new mark bringing the total to 60, not on the total standing at
        // 60: the last case ends with the same 60 and earns nothing.
        EXPECT_EQ(AchieveTrophyManager::GetTrophyAchieved(13), c.earned);
        EXPECT_EQ(AchieveTrophyManager::GetCounters().numPalEquip, c.reported);
    }
}

TEST_F(SceneAchievementsTest, TheFanClubChallengeNeedsASoloRirurWinningWithAnAutograph) {
    // The first row meets every condition, and each later row changes just one of them, so a
    // failing row names the condition that is not checked.
    struct Case {
        const char* name;
        const char* fighter;
        const char* tag;
        const char* challenge;
        bool partner;
        bool earned;
    } cases[] = {
        {"solo Rirur signing", "Rirur", "Autograph", "Challenge15", false, true},
        {"another challenge", "Rirur", "Autograph", "Challenge14", false, false},
        {"no autograph", "Rirur", "", "Challenge15", false, false},
        {"another fighter", "Torvia", "Autograph", "Challenge15", false, false},
        {"with a partner", "Rirur", "Autograph", "Challenge15", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AchieveTrophyManager::ResetAll();
        DummyFight f;
        // The path is the same in every case, so the fighter is told apart by the NAME inside the
        // file. It is written before the match starts, because the load reads it.
        f.files.WriteCharacter("temp/Winner.foit", Renamed(c.fighter, c.tag).c_str());
        f.scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
        f.scene.mChallenge.mActive = true;
        f.scene.mChallenge.mData.name = c.challenge;
        f.Choose(0, "temp/Winner.foit");
        if (c.partner) {
            f.Choose(1, "temp/Dummy.foit");
        }
        f.Choose(3, "temp/Dummy.foit");
        f.Start();
        f.RunToFight();
        // Called directly once the round has begun, so no match has to be played to its win.
        f.scene.CheckMatchWonAchievements(0);
        EXPECT_EQ(AchieveTrophyManager::GetTrophyAchieved(40), c.earned);
    }
}

}  // namespace
