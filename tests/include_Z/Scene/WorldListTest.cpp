/*
 * Tests WorldList from parsing its stage list to choosing and loading a stage. The fixture serves
 * the list and the level files from memory and keeps save data in a temporary directory, so a test
 * sets up a case by writing text and save marks, then reads the list's state. The index one past
 * the last stage is the random slot. Random picks depend on the save marks, the entry options and
 * the last two stages loaded, which is why several tests set that history or build it through
 * loads.
 */
#include "include_Z/Scene/WorldList.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "render/TiledSprite.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"

namespace {

class ListFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        // A path that is not in the map gives a null pointer, which stands for a file that does
        // not exist.
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
};

class WorldListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be redirected before Initialize, so that the save data starts out in this
        // test's own directory.
        SaveData::SetSaveRootOverride(saves.path());
        theSaveData.Initialize();
        // Stages drawn at random count their visits in versus.
        AchieveTrophyManager::FightConditions versus;
        versus.fightType = 0;
        AchieveTrophyManager::SetFightConditions(versus);
    }
    void TearDown() override {
        // Unloading also takes down the stage lights and the fighter world host, which are reached
        // globally and would otherwise carry over into the next test.
        list.UnloadWorld();
        AchieveTrophyManager::ResetAll();
        SaveData::SetSaveRootOverride("");
    }
    void Read(const std::string& text) {
        // Replaces any earlier list text, since the map holds one text per path.
        files.files["temp/worlds.ini"] = text;
        list.LoadWorldNames();
    }
    // Entries named s0..s(n-1), all unlocked.
    void ReadUnlocked(int n, const std::string& options = "") {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const std::string name = "s" + std::to_string(i);
            text += name + " " + name + " " + options + "\n";
            // Unlock marks are saved under the stage's name, the first word of its line.
            theSaveData.Set(name, "U");
        }
        Read(text);
    }

    TempDir saves;
    ListFiles files;
    // The order of these members matters: the list is destroyed first, while the hook is still
    // installed, and the hook ends before the files it answers from.
    ShellDataHooks::Installation filesInstallation{&files};
    WorldList list;
};

}  // namespace

TEST_F(WorldListFixture, ReadsEntriesAndOptions) {
    Read(
        "# comment\n"
        "Alpha alpha alphaPic\n"
        "lonely\n"
        "Beta beta betaonly NotConsole pic1 pic2 CountsAs alpha\n"
        "Gamma gamma ExcludeFromRandom CountsAs Delta\n");
    // The comment and the one-word line make no entries, so Beta has index 1.
    ASSERT_EQ(list.GetWorldListSize(), 3);
    const WorldList::WorldFileInfo& alpha = list.mWorldList[0];
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.fileName, "alpha");
    EXPECT_EQ(alpha.pictureName, "alphaPic");
    EXPECT_EQ(alpha.selectCode, 7);
    EXPECT_EQ(alpha.countsAs, -1);
    EXPECT_EQ(alpha.nameHash, DJB2Hash("Alpha", 5381u));
    const WorldList::WorldFileInfo& beta = list.mWorldList[1];
    EXPECT_TRUE(beta.betaOnly);
    // Words that are not options name the picture, and the last one wins: pic1 gives way to pic2.
    // Option names are matched whatever their case, as betaonly shows.
    EXPECT_EQ(beta.pictureName, "pic2");
    EXPECT_EQ(beta.countsAs, 0);
    EXPECT_EQ(beta.selectCode, 8);
    const WorldList::WorldFileInfo& gamma = list.mWorldList[2];
    EXPECT_TRUE(gamma.excludeFromRandom);
    // Delta is not in the list, so the reference stays at -1, as if no CountsAs were given.
    EXPECT_EQ(gamma.countsAs, -1);
    EXPECT_EQ(gamma.pictureName, "");
    EXPECT_TRUE(list.mRandomWorld);
    EXPECT_EQ(list.mLastLoadedWorldIndex, -1);
}

TEST_F(WorldListFixture, DamagedLinesAreLeftOut) {
    Read(
        "\x01\x7f\x02 \x05\x06\n"
        "Good good\n"
        "Esc ../../etc\n"
        "B@d bad\n");
    // Control characters, a file name with path steps and a name containing @ each cost only their
    // own line; the good one between them is kept.
    ASSERT_EQ(list.GetWorldListSize(), 1);
    EXPECT_EQ(list.mWorldList[0].name, "Good");
}

TEST_F(WorldListFixture, SelectCodesSwapAtTheEndOfTheColourCombinations) {
    ReadUnlocked(25);
    // The code is the index plus 7 except for 22 and 23, which trade theirs: 29 and 30 become 30
    // and 29.
    const int expected[][2] = {{0, 7}, {21, 28}, {22, 30}, {23, 29}, {24, 31}};
    for (const auto& e : expected) {
        EXPECT_EQ(list.mWorldList[static_cast<size_t>(e[0])].selectCode, e[1]) << e[0];
    }
}

TEST_F(WorldListFixture, IndexQueriesClampAndAnswerEmpty) {
    ReadUnlocked(3);
    list.SetWorldIndex(7);
    // With three stages the index is held within 0 to 3, where 3 is the random slot; it has no
    // name and its hash is 0.
    EXPECT_EQ(list.GetWorldIndex(), 3);
    EXPECT_EQ(list.GetCurrentWorldNameHash(), 0u);
    list.SetWorldIndex(-2);
    EXPECT_EQ(list.GetWorldIndex(), 0);
    EXPECT_EQ(list.GetCurrentWorldNameHash(), DJB2Hash("s0", 5381u));
    EXPECT_EQ(list.GetWorldName(3), "");
    EXPECT_EQ(list.GetWorldName(-1), "");
    EXPECT_EQ(list.GetWorldName(2), "s2");
    // The random slot can be viewed but not selected as a stage, and one step past it is neither.
    const struct {
        int index;
        bool view;
        bool select;
    } cases[] = {{-1, false, false}, {0, true, true}, {3, true, false}, {4, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(list.CanViewWorld(c.index), c.view) << c.index;
        EXPECT_EQ(list.CanSelectWorld(c.index), c.select) << c.index;
    }
    theSaveData.Set("s1", "X");
    EXPECT_FALSE(list.CanSelectWorld(1));
}

TEST_F(WorldListFixture, CyclingPassesTheRandomSlotAndSkipsBetaStages) {
    Read("a a\nb b BetaOnly\nc c\n");
    list.SetWorldIndex(2);
    // From 2 the steps go to the random slot, wrap to 0 and then jump over beta stage 1. No stage
    // is unlocked here, so cycling does not depend on the save marks.
    EXPECT_EQ(list.CycleWorld(true), 3);
    EXPECT_EQ(list.CycleWorld(true), 0);
    EXPECT_EQ(list.CycleWorld(true), 2);
    EXPECT_EQ(list.CycleWorld(false), 0);
    EXPECT_EQ(list.CycleWorld(false), 3);
    list.SetBetaMode(true);
    list.SetWorldIndex(0);
    EXPECT_EQ(list.CycleWorld(true), 1);
}

TEST_F(WorldListFixture, RandomPicksAvoidTheLastTwoStages) {
    Read("a a\nb b\nc c\nd d\ne e\nf f ExcludeFromRandom\ng g BetaOnly\n");
    // Only c, d and e can be drawn: the marks of a and b keep them out, while f and g are unlocked
    // but barred by their options.
    const std::map<std::string, std::string> marks = {
        {"a", "L"}, {"b", ""}, {"c", "U"}, {"d", "seen"}, {"e", "U"}, {"f", "U"}, {"g", "U"}};
    for (const auto& m : marks) {
        theSaveData.Set(m.first, m.second);
    }
    ZRNG rng(1234);
    std::set<int> seen;
    for (int round = 0; round < 30; ++round) {
        list.PickRandomWorld(&rng, true);
        const int pick = list.GetWorldIndex();
        EXPECT_TRUE(pick == 2 || pick == 3 || pick == 4) << pick;
        EXPECT_NE(pick, list.mLastLoadedWorldIndex);
        EXPECT_NE(pick, list.mPrevLoadedWorldIndex);
        seen.insert(pick);
        // The test keeps the history itself, as nothing is loaded. The older index must be copied
        // before the newer is overwritten. With three candidates and two barred, one choice
        // remains from the third round on.
        list.mPrevLoadedWorldIndex = list.mLastLoadedWorldIndex;
        list.mLastLoadedWorldIndex = pick;
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_TRUE(list.mWorldList[2].visited);
    EXPECT_FALSE(list.mWorldList[0].visited);
}

TEST_F(WorldListFixture, TwoCandidatesAlternate) {
    Read("a a\nb b\nc c\nd d\ne e\nf f\n");
    theSaveData.Set("c", "U");
    theSaveData.Set("f", "U");
    // Each row is the last loaded stage and the expected pick. Only 2 and 5 are unlocked; after
    // stage 0 both are open, and without a generator the first is taken.
    const int cases[][2] = {{2, 5}, {5, 2}, {0, 2}};
    for (const auto& c : cases) {
        list.mLastLoadedWorldIndex = c[0];
        list.PickRandomWorld(nullptr, false);
        EXPECT_EQ(list.GetWorldIndex(), c[1]) << c[0];
    }
}

TEST_F(WorldListFixture, CountsAsMarksTheCountedStageVisited) {
    Read("a a\nb b CountsAs a\n");
    theSaveData.Set("b", "U");
    list.PickRandomWorld(nullptr, true);
    EXPECT_EQ(list.GetWorldIndex(), 1);
    // The visit is booked on a, which b counts as, and b itself stays unvisited.
    EXPECT_TRUE(list.mWorldList[0].visited);
    EXPECT_FALSE(list.mWorldList[1].visited);
}

TEST_F(WorldListFixture, LoadingTracksTheLastTwoStagesAndTheScreenEdges) {
    files.files["temp/levels/one.lvl"] = "STAGESIZE 1000 600\n";
    files.files["temp/levels/two.lvl"] = "STAGESIZE 2000 700\n";
    Read("One one\nTwo two\n");
    list.SetWorldIndex(0);
    list.LoadWorld(true);
    ASSERT_TRUE(list.mWorld);
    EXPECT_EQ(&StageLights::Current(), &list.mWorld->GetStageLights());
    // The fight objects see the loaded stage.
    ASSERT_TRUE(FighterWorldHost::IsInstalled());
    EXPECT_EQ(FighterWorldHost::Get().GetStageWidth(), 1000);
    EXPECT_EQ(list.mScreenEdgeBox.top, 600);
    EXPECT_EQ(list.mScreenEdgeBox.right, 1000);
    // The second stage is loaded without unloading the first, and the edges must follow the new
    // size.
    list.SetWorldIndex(1);
    list.LoadWorld(true);
    EXPECT_EQ(list.mScreenEdgeBox.right, 2000);
    EXPECT_EQ(list.mLastLoadedWorldIndex, 1);
    EXPECT_EQ(list.mPrevLoadedWorldIndex, 0);
    // A quick restart on the same stage keeps the previous one.
    list.UnloadWorld();
    EXPECT_FALSE(list.mWorld);
    EXPECT_FALSE(StageLights::IsInstalled());
    EXPECT_FALSE(FighterWorldHost::IsInstalled());
    list.LoadWorld(true);
    // Loading index 1 again must not push it into the previous slot, or both entries would name
    // the same stage and 0 would be forgotten.
    EXPECT_EQ(list.mPrevLoadedWorldIndex, 0);
    // The random slot loads a stage picked now; with nothing unlocked, the first one.
    const struct {
        const char* unlocked;
        int index;
        int width;
    } picks[] = {{nullptr, 0, 1000}, {"Two", 1, 2000}};
    // In the second round Two is the only unlocked stage, so it is picked although it is one of
    // the last two loaded.
    for (const auto& pick : picks) {
        if (pick.unlocked != nullptr) {
            theSaveData.Set(pick.unlocked, "U");
        }
        list.SetWorldIndex(2);
        list.LoadWorld(true);
        ASSERT_TRUE(list.mWorld);
        // The index has moved from the random slot to the stage actually loaded.
        EXPECT_EQ(list.GetWorldIndex(), pick.index);
        EXPECT_EQ(list.mWorld->mStageSize.x, pick.width);
    }
}

TEST_F(WorldListFixture, SampleListAgreesWithTheReader) {
    std::ifstream file(std::string(VT_SOURCE_DIR) + "/data/content/stage/worlds.ini");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    Read(text.str());
    ASSERT_EQ(list.GetWorldListSize(), 3);
    // Each row is the first word, expected as both name and file name, and the picture. Changing
    // the sample list means changing this table too.
    const char* const names[3][2] = {
        {"Yard", "yard"}, {"Harbor", "harbor"}, {"Foundry", "foundry"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.mWorldList[i].name, names[i][0]);
        EXPECT_EQ(list.mWorldList[i].fileName, names[i][0]);
        EXPECT_EQ(list.mWorldList[i].pictureName, names[i][1]);
    }
}
