/*
 * Drives StoryModeHelper through table files held in memory, so each test decides what the loader
 * reads. A table of contents names timeline files, each timeline file holds node blocks, and a
 * load turns them into timelines keyed by name with nodes keyed by position. The later tests work
 * on the node statuses kept beside those timelines: conditions are checked against completed
 * nodes, and completing one node can open others. A table must be loaded before statuses mean
 * anything, and loading another table drops both the timelines and the statuses.
 */
#include "include_Z/Modes/StoryModeHelper.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Serves table files out of `files` and counts every request in `reads`, so a test can tell a load
// that was skipped from one that read the same text again.
class TableFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        // Counted before the lookup, so a request for an absent path shows up too. The random and
        // survival tables rely on this: their files are never supplied, yet their reads are
        // checked.
        ++reads[gamePath];
        // Uses find rather than operator[], which would add an empty file for each missing path
        // and turn "not there" into "there but blank".
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};

using Id = StoryModeHelper::nodeIdentifier;

// A fight node at `pos` with the given conditions ("Name pos" each).
std::string Fight(int pos, const std::vector<std::string>& conditions = {}) {
    // The block has no closing line of its own. A node ends at the next "StoryNode", so blocks can
    // be joined with + and each one closes the one before; LoadTraining adds the line that closes
    // the last. Fight(2, {"A 1"}) gives file name f2, position 2 and one condition.
    std::string text = "StoryNode\nNodeType Fight\nFileName f" + std::to_string(pos) +
                       "\nTimeLinePos " + std::to_string(pos) +
                       "\nDisplayText Some words\nPreviewImg p\n";
    for (const std::string& c : conditions) {
        text += "UnlockCondition " + c + "\n";
    }
    return text;
}

class StoryModeHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override has to come before Initialize, so that the save data is set up under the
        // temporary folder.
        SaveData::SetSaveRootOverride(saves.path());
        theSaveData.Initialize();
    }
    void TearDown() override { SaveData::SetSaveRootOverride(""); }

    // Lists the timelines in the training table of contents and loads it.
    void LoadTraining(const std::map<std::string, std::string>& timelines) {
        std::string toc = "# tutorials\n";
        // Each map key serves as file name and as CharName, so the name listed in the table of
        // contents is also the one to look the timeline up by. The trailing "StoryNode" closes the
        // last node, which would otherwise be lost.
        for (const auto& t : timelines) {
            toc += "File: " + t.first + ".stm\n";
            files.files["temp/training/" + t.first + ".stm"] =
                "CharName " + t.first + "\n" + t.second + "StoryNode\n";
        }
        files.files["temp/training/trainingTOC.ini"] = toc;
        helper.LoadTrainingMode(false);
    }

    TempDir saves;
    TableFiles files;
    // Declared after `files`, whose address it holds, and before `helper`. Members are destroyed
    // in reverse order, so the hook is gone before the map it serves from.
    ShellDataHooks::Installation filesInstallation{&files};
    StoryModeHelper helper;
};

TEST_F(StoryModeHelperTest, ReadsTimelinesAndNodes) {
    // Only the first line counts. Its carriage return must not end up in the file name, while the
    // second line lacks the space after "File:" and the third starts with another word.
    files.files["temp/storymode/toc.ini"] =
        "File: Brasca.stm\r\nFile:Lioth.stm\nNotAFile: Vesk.stm\n";
    // Keys and node types are written in mixed case on purpose: "charname" and "fight" must still
    // be recognised. Runs of blanks shrink to one space, and so does the UTF-8 no-break space
    // between two ordinary ones. Of the three UnlockCondition lines only "Lioth 3" has both a name
    // and a position, so it alone is kept.
    files.files["temp/storymode/Brasca.stm"] =
        "charname Brasca\nCharIcon icon_brasca\nRowIndex 2\n"
        "StoryNode\n"
        "NodeType fight\nFileName story/b1.fgt\nTimeLinePos 1\n"
        "DisplayName The   long road\nDisplayText Brasca \xc2\xa0 meets Lioth\n"
        "PreviewImg b1.dds\nNodeUnlockedImg u.dds\nNodeCompletedImg c.dds\n"
        "ProgessionUnlock StoryLioth\n"
        "UnlockCondition Lioth 3\nUnlockCondition Lioth\nUnlockCondition\n"
        "StoryNode\n"
        "NodeType NewScene\nFileName story/intro.txt\nTimeLinePos 4\n"
        "DisplayText Later\nPreviewImg b4.dds\n"
        "StoryNode # closes the node above\n"
        "NodeType Fight\nFileName lost\nTimeLinePos 9\nDisplayText x\nPreviewImg y\n";
    helper.LoadStoryMode();

    EXPECT_EQ(helper.GetLoadedTable(), StoryModeHelper::kTableStory);
    ASSERT_EQ(helper.GetTimelines().size(), 1u) << "\"File:Lioth.stm\" names no timeline";
    const StoryModeHelper::CharacterTimeline& t = helper.getTimelineByCharacter("Brasca");
    EXPECT_EQ(t.icon, "icon_brasca");
    EXPECT_EQ(t.rowIndex, 2);
    ASSERT_EQ(t.nodes.size(), 2u) << "the last node has no closing line and is lost";
    const StoryModeHelper::storyNode& first = helper.getStoryNode("Brasca", 1);
    EXPECT_EQ(first.type, StoryModeHelper::kNodeFight);
    EXPECT_EQ(first.fileName, "story/b1.fgt");
    EXPECT_EQ(first.displayName, "The long road");
    EXPECT_EQ(first.displayText, "Brasca meets Lioth");
    EXPECT_EQ(first.previewImg, "b1.dds");
    EXPECT_EQ(first.nodeUnlockedImg, "u.dds");
    EXPECT_EQ(first.nodeCompletedImg, "c.dds");
    EXPECT_EQ(first.progressionUnlock, "StoryLioth");
    ASSERT_EQ(first.unlockConditions.size(), 1u);
    EXPECT_EQ(first.unlockConditions[0], (Id{"Lioth", 3}));
    EXPECT_FALSE(first.lastNode);
    EXPECT_EQ(helper.getStoryNode("Brasca", 4).type, StoryModeHelper::kNodeNewScene);
    // Position 4 is the last node although position 9 follows in the file: the flag goes to the
    // highest node that was really stored. The gap between 1 and 4 is allowed.
    EXPECT_TRUE(helper.getStoryNode("Brasca", 4).lastNode);

    // Missing timelines and nodes answer empty and add nothing.
    EXPECT_EQ(helper.getStoryNode("Brasca", 2).position, StoryModeHelper::kNoPosition);
    EXPECT_TRUE(helper.getTimelineByCharacter("Nobody").nodes.empty());
    EXPECT_EQ(helper.getStoryNode("Nobody", 1).type, StoryModeHelper::kNodeUnknown);
    EXPECT_EQ(helper.GetTimelines().size(), 1u);
    helper.SetCurrentNode("Brasca", 4);
    EXPECT_EQ(helper.getCurrentNode().fileName, "story/intro.txt");
}

TEST_F(StoryModeHelperTest, RejectsAndDropsNodesWithoutLeakingTheirValues) {
    struct Case {
        std::string name;
        bool story;
        std::string node;
        bool kept;
    };
    // A position is required everywhere, and a file name for everything but credits. The story
    // table also wants the texts and a known type, which is why "Duel" is dropped there but kept
    // in training, and why credits without texts pass only in training.
    const std::vector<Case> cases = {
        {"no position", false, "NodeType Fight\nFileName a\n", false},
        {"no file name", false, "NodeType Fight\nTimeLinePos 1\n", false},
        {"credits without a file name", false, "NodeType Credits\nTimeLinePos 1\n", true},
        {"story credits with texts", true,
         "NodeType Credits\nTimeLinePos 1\nDisplayText t\nPreviewImg p\n", true},
        {"story credits without texts", true, "NodeType Credits\nTimeLinePos 1\n", false},
        {"story unknown type", true,
         "NodeType Duel\nFileName a\nTimeLinePos 1\nDisplayText t\nPreviewImg p\n", false},
        {"unknown type outside story", false, "NodeType Duel\nFileName a\nTimeLinePos 1\n", true},
        {"beta only", false, "NodeType Fight\nFileName a\nTimeLinePos 1\nBetaOnly\n", false},
        {"missing value", false, "NodeType Fight\nFileName\nTimeLinePos 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new helper for each case, because a helper that already holds a table does not read it
        // again. With a shared one, the second training case would still see the nodes of the
        // first.
        StoryModeHelper h;
        const std::string folder = c.story ? "temp/storymode/" : "temp/training/";
        files.files[folder + (c.story ? "toc.ini" : "trainingTOC.ini")] = "File: T.stm\n";
        // The node under test, then one with only a position and a file name: it must not
        // inherit the texts, type or conditions of the one before.
        files.files[folder + "T.stm"] = "CharName T\nStoryNode\n" + c.node +
                                        "UnlockCondition T 7\nStoryNode\n"
                                        "FileName b\nTimeLinePos 2\nStoryNode\n";
        if (c.story) {
            h.LoadStoryMode();
        } else {
            h.LoadTrainingMode(false);
        }
        const StoryModeHelper::CharacterTimeline& t = h.getTimelineByCharacter("T");
        EXPECT_EQ(t.nodes.count(1), c.kept ? 1u : 0u);
        const StoryModeHelper::storyNode& next = h.getStoryNode("T", 2);
        if (!c.story) {
            EXPECT_EQ(next.fileName, "b");
            EXPECT_EQ(next.type, StoryModeHelper::kNodeUnknown);
            EXPECT_TRUE(next.unlockConditions.empty());
            EXPECT_TRUE(next.displayText.empty());
            EXPECT_TRUE(next.lastNode);
        } else {
            EXPECT_EQ(t.nodes.count(2), 0u) << "the story table wants texts and a type";
        }
    }
}

TEST_F(StoryModeHelperTest, DuplicatedPositionsEmptyTimelinesAndLoadingOnce) {
    LoadTraining({{"A",
                   "StoryNode\nFileName first\nTimeLinePos 1\n"
                   "StoryNode\nFileName second\nTimeLinePos 1\n"},
                  {"Empty", ""}});
    // The first node at a position wins; the second is dropped and does not overwrite it. A
    // timeline without nodes stays in the table as an empty entry.
    EXPECT_EQ(helper.getStoryNode("A", 1).fileName, "first");
    EXPECT_EQ(helper.getTimelineByCharacter("A").nodes.size(), 1u);
    ASSERT_EQ(helper.GetTimelines().count("Empty"), 1u);
    EXPECT_TRUE(helper.getTimelineByCharacter("Empty").nodes.empty());

    helper.LoadTrainingMode(true);  // same table value: nothing read
    EXPECT_EQ(files.reads["temp/training/trainingTOC.ini"], 1);
    EXPECT_EQ(files.reads["temp/training/trialsTOC.ini"], 0);

    // Another table drops the loaded one.
    helper.SetStoryNodeStatus("A", 1, StoryModeHelper::kNodeCompleted);
    // No file for the random table was supplied, so the load finds nothing. It must still switch
    // the table and clear the timelines and the completed status set just above.
    helper.LoadArcadeRandomMode();
    EXPECT_EQ(helper.GetLoadedTable(), StoryModeHelper::kTableRandom);
    EXPECT_TRUE(helper.GetTimelines().empty());
    EXPECT_TRUE(helper.GetNodeStatus().empty());
    // Survival keeps a loaded random table unless the close variant is asked for.
    helper.LoadSurvivalMode(false);
    EXPECT_EQ(files.reads["temp/arcade/random/survival.ini"], 0);
    // Two calls give two reads: the close variant is read again each time, unlike the tables that
    // are skipped when already loaded.
    helper.LoadSurvivalMode(true);
    helper.LoadSurvivalMode(true);
    EXPECT_EQ(files.reads["temp/arcade/random/survivalclose.ini"], 2);
}

TEST_F(StoryModeHelperTest, NodesUnlockWhenTheirConditionsAreCompleted) {
    LoadTraining({{"A", Fight(1) + Fight(2, {"A 1"}) + Fight(3, {"A 2", "B 1"})},
                  {"B", Fight(1, {"A 1"}) + Fight(5, {"Nowhere 1"})},
                  {"C", Fight(1, {"C 2"}) + Fight(2, {"C 1"})}});
    // The leftover entry and the count of -1 show that getUnlockedNodes overwrites both outputs,
    // even when no node has been evaluated yet.
    std::vector<Id> unlocked{{"stale", 0}};
    int32_t count = -1;
    helper.getUnlockedNodes(&unlocked, &count);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(count, 0);

    // Only A 1 has no conditions, so it alone opens. A 2 and B 1 wait for it to be completed;
    // being unlocked is not enough.
    helper.CheckAllNodesForUnlock();
    helper.getUnlockedNodes(&unlocked, &count);
    EXPECT_EQ(unlocked, (std::vector<Id>{{"A", 1}}));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(helper.CheckUnlock("A", 2), 0);
    EXPECT_EQ(helper.GetNodeStatus().at("A").at(2), StoryModeHelper::kNodeNotEvaluated);
    EXPECT_EQ(helper.CheckUnlock("C", 1), 0) << "a cycle of conditions stays locked";
    EXPECT_EQ(helper.CheckUnlock("B", 5), 0) << "a node not loaded is never completed";

    helper.SetStoryNodeStatus("A", 1, StoryModeHelper::kNodeCompleted);
    helper.CheckAllNodesForUnlock();
    helper.getUnlockedNodes(&unlocked, &count);
    // The list holds completed and unlocked nodes, ordered by timeline name and then position, but
    // the count covers just the unlocked ones. A 1 is completed, so three entries go with a count
    // of 2.
    EXPECT_EQ(unlocked, (std::vector<Id>{{"A", 1}, {"A", 2}, {"B", 1}}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(helper.CheckUnlock("A", 1), StoryModeHelper::kNodeCompleted);
    // A 3 needs A 2 and B 1, and both are open but not completed.
    EXPECT_EQ(helper.CheckUnlock("A", 3), 0);
    // A node whose conditions fail keeps its not-evaluated status, so kNodeLocked never shows up
    // among the stored statuses here.
    for (const auto& timeline : helper.GetNodeStatus()) {
        for (const auto& node : timeline.second) {
            EXPECT_NE(node.second, StoryModeHelper::kNodeLocked) << timeline.first << node.first;
        }
    }
}

TEST_F(StoryModeHelperTest, WouldBeUnlockedNodesCountOnlyFullyMetConditions) {
    // P needs X and a completed node; Q needs X and a node not completed.
    LoadTraining({{"T", Fight(1) + Fight(2) + Fight(3) + Fight(4, {"T 1", "T 2"}) +
                            Fight(5, {"T 3", "T 1"}) + Fight(6, {"T 2"})}});
    helper.SetStoryNodeStatus("T", 2, StoryModeHelper::kNodeCompleted);
    std::vector<Id> list{{"kept", 9}};
    // Asks what ending T 1 would open, without changing its status. T 4 counts because T 2 is
    // completed already, T 5 still lacks T 3, and T 6 does not depend on T 1 at all. Results are
    // appended, so the "kept" entry survives, unlike with getUnlockedNodes.
    EXPECT_EQ(helper.getWouldBeUnlockedNodes(&list, "T", 1), 1);
    EXPECT_EQ(list, (std::vector<Id>{{"kept", 9}, {"T", 4}}));
}

TEST_F(StoryModeHelperTest, AnEndedNodeIsCompletedAndGoesOnOnlyToOneOpenedNode) {
    // T 1 opens T 2 alone; T 2 opens T 3 and U 1; T 3 opens nothing; U 2 is its timeline's last
    // node and would open T 4.
    LoadTraining({{"T", Fight(1) + Fight(2, {"T 1"}) + Fight(3, {"T 2"}) + Fight(4, {"U 2"})},
                  {"U", Fight(1, {"T 2"}) + Fight(2, {"U 1"})}});
    // The helper goes on only when exactly one node opens and the ended node is not the last of
    // its timeline. U 2 would open T 4 alone, but the second rule stops it. Whenever it does not
    // go on, the current node stays the ended one.
    const struct {
        Id ended;
        bool goesOn;
        Id current;
    } kCases[] = {
        {{"T", 1}, true, {"T", 2}},
        {{"T", 2}, false, {"T", 2}},
        {{"T", 3}, false, {"T", 3}},
        {{"U", 2}, false, {"U", 2}},
    };
    for (const auto& c : kCases) {
        helper.SetCurrentNode(c.ended.timelineName, c.ended.position);
        // The first row leaves the flag set, so it is cleared before each completion to make the
        // check below tell something about this row alone.
        helper.SetContinuing(false);
        EXPECT_EQ(helper.CompleteCurrentNode(), c.goesOn)
            << c.ended.timelineName << c.ended.position;
        EXPECT_EQ(helper.CheckUnlock(c.ended.timelineName, c.ended.position),
                  StoryModeHelper::kNodeCompleted);
        EXPECT_EQ((Id{helper.GetCurrentTimeline(), helper.GetCurrentPosition()}), c.current);
        EXPECT_EQ(helper.IsContinuing(), c.goesOn);
    }
}

TEST_F(StoryModeHelperTest, SaveDataMarksAndGroupChecks) {
    LoadTraining({{"Basics", Fight(1) + Fight(2, {"Basics 1"})},
                  {"specials1", Fight(1)},
                  {"Specials2", Fight(1)}});
    helper.CheckAllNodesForUnlock();
    // A save key is the timeline name and the position joined with nothing between, here
    // "Basics1". The value "C" marks a node completed and "U" unlocked.
    theSaveData.Set(StoryModeHelper::TutorialSaveKey("Basics", 1), "C");
    theSaveData.Set("Basics2", "U");
    helper.readTutorialSaveData();
    EXPECT_EQ(StoryModeHelper::TutorialSaveKey("Basics", 1), "Basics1");
    EXPECT_EQ(helper.CheckUnlock("Basics", 1), StoryModeHelper::kNodeCompleted);
    EXPECT_EQ(helper.CheckUnlock("Basics", 2), StoryModeHelper::kNodeUnlocked);
    // Basics 2 is unlocked but not completed, and that is enough to hold progression back.
    EXPECT_FALSE(helper.checkTutorialSaveDataForProgression());
    EXPECT_FALSE(helper.CheckAllSpecialsForUnlock());

    helper.SetStoryNodeStatus("Basics", 2, StoryModeHelper::kNodeCompleted);
    EXPECT_TRUE(helper.checkTutorialSaveDataForProgression()) << "specials do not count";
    EXPECT_FALSE(helper.AreAllPermittedTutorialsCompleted());
    // One name starts in lower case and the other in upper case; both must count as specials.
    // Until they are completed the overall check stays false although the basics are done.
    helper.SetStoryNodeStatus("specials1", 1, StoryModeHelper::kNodeCompleted);
    helper.SetStoryNodeStatus("Specials2", 1, StoryModeHelper::kNodeCompleted);
    EXPECT_TRUE(helper.CheckAllSpecialsForUnlock());
    EXPECT_TRUE(helper.AreAllPermittedTutorialsCompleted());

    StoryModeHelper none;
    EXPECT_TRUE(none.CheckAllSpecialsForUnlock()) << "no specials: nothing left to do";
}

}  // namespace
