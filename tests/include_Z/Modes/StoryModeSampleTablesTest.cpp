// The sample tables of contents as the build packs them: every table loads, every fighter has its
// timelines, and every file a node names is in the content.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Modes/StoryModeHelper.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"

namespace {

// Answers the helper's file requests from the sample content, so the tables are read through the
// same hook as in the in-memory tests but with their real text.
class ContentFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return content.Bind(gamePath);
    }
    ContentFolders content;
};

// Names every timeline of the story and arcade tables, and with "Trials" added those of the trials
// table. A change to the roster therefore needs matching sample files.
const std::vector<std::string> kRoster = {"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"};

TEST(StoryModeSampleTablesTest, EveryTableLoadsAndNamesFilesThatExist) {
    ContentFiles files;
    ASSERT_TRUE(files.content.Found()) << "the sample content is built with the game";
    ShellDataHooks::Installation installation{&files};

    // One row for each way to load. The loaders take different arguments, so each is wrapped in a
    // lambda without captures, which converts to a plain function pointer. A `nodesEach` of 0
    // means that the number of nodes is not fixed.
    struct Table {
        std::string name;
        void (*load)(StoryModeHelper*);
        std::vector<std::string> timelines;
        size_t nodesEach;
    };
    std::vector<std::string> trials;
    for (const std::string& n : kRoster) {
        trials.push_back(n + "Trials");
    }
    const std::vector<Table> tables = {
        {"story", [](StoryModeHelper* h) { h->LoadStoryMode(); }, kRoster, 4},
        {"arcade", [](StoryModeHelper* h) { h->LoadArcadeRandomMode(); }, kRoster, 4},
        {"survival", [](StoryModeHelper* h) { h->LoadSurvivalMode(false); }, {"Default"}, 180},
        {"survival close", [](StoryModeHelper* h) { h->LoadSurvivalMode(true); }, {"Default"}, 1},
        {"tutorials",
         [](StoryModeHelper* h) { h->LoadTrainingMode(false); },
         {"Basics", "Specials1"},
         0},
        {"trials", [](StoryModeHelper* h) { h->LoadTrainingMode(true); }, trials, 2},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        // The helper must be new for each table. One still holding the arcade table would keep it
        // when survival is asked for, and the trials would not be read after the tutorials.
        StoryModeHelper helper;
        table.load(&helper);
        ASSERT_EQ(helper.GetTimelines().size(), table.timelines.size());
        for (const std::string& name : table.timelines) {
            const StoryModeHelper::CharacterTimeline& t = helper.getTimelineByCharacter(name);
            ASSERT_FALSE(t.nodes.empty()) << name;
            // The story proper is Brasca's: three chapters of a scene and a fight, the ending
            // and the credits.
            const size_t nodes = table.name == "story" && name == "Brasca" ? 8 : table.nodesEach;
            // Tutorials skip the exact count, but the check for an empty timeline above still
            // covers them.
            if (nodes != 0) {
                EXPECT_EQ(t.nodes.size(), nodes) << name;
            }
            // Nodes are ordered by position, so the reverse iterator gives the highest one, which
            // must carry the flag.
            EXPECT_TRUE(t.nodes.rbegin()->second.lastNode) << name;
            for (const auto& node : t.nodes) {
                const StoryModeHelper::storyNode& n = node.second;
                // Fight files are looked up under temp/ and scenes under temp/story/; an empty
                // path means that the file is absent. Credits need no file, and any other type,
                // unknown included, fails the last branch.
                if (n.type == StoryModeHelper::kNodeFight) {
                    EXPECT_NE(files.content.PathOf("temp/" + n.fileName), "") << n.fileName;
                } else if (n.type == StoryModeHelper::kNodeNewScene) {
                    EXPECT_NE(files.content.PathOf("temp/story/" + n.fileName), "") << n.fileName;
                } else {
                    EXPECT_EQ(n.type, StoryModeHelper::kNodeCredits) << name << node.first;
                }
            }
        }
        // Every timeline starts open, and completing its nodes in order opens the next.
        helper.CheckAllNodesForUnlock();
        for (const std::string& name : table.timelines) {
            for (const auto& node : helper.getTimelineByCharacter(name).nodes) {
                if (name == "Specials1") {
                    continue;  // opens only after the basics
                }
                // No second CheckAllNodesForUnlock runs inside this loop, so CheckUnlock has to
                // take the node completed in the previous pass into account by itself.
                EXPECT_EQ(helper.CheckUnlock(name, node.first), StoryModeHelper::kNodeUnlocked)
                    << name << node.first;
                helper.SetStoryNodeStatus(name, node.first, StoryModeHelper::kNodeCompleted);
            }
        }
        // Specials1 was skipped above and is left uncompleted, so the tutorials table is exempt
        // from this check.
        EXPECT_TRUE(helper.AreAllPermittedTutorialsCompleted() || table.name == "tutorials");
    }
}

}  // namespace
