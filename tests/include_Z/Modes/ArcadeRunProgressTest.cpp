/*
 * Checks that a fighter's arcade run survives a restart, and that arcade runs and story progress
 * stay apart in the save data. The tests win fights through ArcadeRunProgress or record nodes
 * through StoryProgress, read the stored text back from the global theSaveData, then reload and
 * see where a run resumes. StoryModeHelper holds the table of nodes and the current position; the
 * progress classes move that state to and from strings of won positions. Because theSaveData is
 * shared by the whole process, the fixture points it at a temporary folder and unloads it after
 * each test.
 */
#include "include_Z/Modes/ArcadeRunProgress.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Modes/StoryProgress.h"
#include "platform/steam_api.h"
#include "system/SaveData.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace {

// Serves game paths out of the test content folders, so the tables the helpers load come from
// there while the hook is installed.
class ContentFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return content.Bind(gamePath);
    }
    ContentFolders content;
};

// A run over the sample arcade table, with the save data reloaded from its file between runs as
// a restart would; the save file is written for the platform user.
class ArcadeRunProgressTest : public PlatformFixture {
protected:
    // The order matters: the save file belongs to the platform user, so Steam is up first, and the
    // save root is redirected before Restart loads anything from it. A failed assertion here makes
    // gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(SteamAPI_Init());
        ASSERT_TRUE(files.content.Found());
        SaveData::SetSaveRootOverride(saves.path());
        Restart();
    }
    // Undoes SetUp in reverse: the save data is unloaded while its root is still the temporary
    // folder and Steam is still running.
    void TearDown() override {
        theSaveData.UnLoad();
        SaveData::SetSaveRootOverride("");
        SteamAPI_Shutdown();
        PlatformFixture::TearDown();
    }
    // Unloading first means the later Load starts from the file and not from values left in
    // memory. The helper is replaced as well, so no position or node status of the earlier run can
    // leak into the next one.
    void Restart() {
        theSaveData.UnLoad();
        theSaveData.SetSaveEnabled(true);
        theSaveData.Initialize();
        theSaveData.Load();
        helper = StoryModeHelper();
        helper.LoadArcadeRandomMode();
    }

    TempDir saves;
    ContentFiles files;
    // Must stay declared after `files`, whose address it takes; members are destroyed in reverse
    // order, so the installation goes before the object it points to.
    ShellDataHooks::Installation installation{&files};
    StoryModeHelper helper;
};

TEST_F(ArcadeRunProgressTest, ARunGoesOnWhereItStoppedAfterARestart) {
    // With nothing stored the run starts at position 1; positions count from 1, not 0.
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Brasca"));
    EXPECT_EQ(helper.GetCurrentPosition(), 1);
    EXPECT_EQ(helper.getCurrentNode().fileName, "arcade/random/fights/brasca_1.fgt");

    // NodeWon takes the won fight from the helper's current node, stores its position and moves
    // the helper on, so 1 becomes the stored "1" and the helper stands at 2.
    ArcadeRunProgress::Won won = ArcadeRunProgress::NodeWon(&helper, {"Brasca"});
    EXPECT_FALSE(won.runCompleted);
    EXPECT_EQ(won.next, (StoryModeHelper::nodeIdentifier{"Brasca", 2}));
    EXPECT_EQ(helper.GetCurrentPosition(), 2);
    EXPECT_TRUE(helper.IsContinuing());
    EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "1");

    // The game stops here; the next start picks the run up at its second fight.
    Restart();
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Brasca"));
    EXPECT_EQ(helper.GetCurrentPosition(), 2);
    won = ArcadeRunProgress::NodeWon(&helper, {"Brasca"});
    EXPECT_EQ(won.next.position, 3);
    EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "1 2");

    Restart();
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Brasca"));
    EXPECT_EQ(helper.GetCurrentPosition(), 3);
    // The third win is the last fight: the helper moves to the credits node at 4, "C" marks the
    // run as finished, and the list of won positions is emptied so that the next run does not
    // resume at the end.
    won = ArcadeRunProgress::NodeWon(&helper, {"Brasca", "", ""});
    EXPECT_TRUE(won.runCompleted);
    EXPECT_FALSE(won.storyCompleted);
    EXPECT_EQ(won.next, (StoryModeHelper::nodeIdentifier{"Brasca", 4}));
    EXPECT_EQ(helper.getCurrentNode().type, StoryModeHelper::kNodeCredits);
    EXPECT_EQ(theSaveData.Get("ArcadeBrasca"), "C");
    EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "");

    // Finished: the next run starts from the first fight; other fighters' runs were untouched.
    Restart();
    EXPECT_EQ(theSaveData.Get("ArcadeBrasca"), "C");
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Brasca"));
    EXPECT_EQ(helper.GetCurrentPosition(), 1);
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Lioth"));
    EXPECT_EQ(helper.GetCurrentPosition(), 1);
}

TEST_F(ArcadeRunProgressTest, StoredProgressIsCheckedBeforeUse) {
    theSaveData.Set(ArcadeRunProgress::ProgressKey("Vesk"), "2 x 1 99 1 9999999999999");
    // The word x and the number too large for int32_t are dropped, the second 1 is merged, and the
    // rest is sorted. The 99 survives here because only a timeline name is passed; it is Resume
    // that holds the positions against the table.
    EXPECT_EQ(ArcadeRunProgress::StoredPositions("Vesk"), (std::vector<int32_t>{1, 2, 99}));
    // Position 99 is not in the table and is ignored; 1 and 2 won leave the third fight.
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Vesk"));
    EXPECT_EQ(helper.GetCurrentPosition(), 3);
    EXPECT_FALSE(ArcadeRunProgress::Resume(&helper, "Nobody"));
    // A failed Resume does not leave the helper on the third fight of Vesk from the call before.
    EXPECT_EQ(helper.GetCurrentPosition(), -1);
}

TEST_F(ArcadeRunProgressTest, AWonStoryFightLeavesTheArcadeRunOfItsFighterAlone) {
    // Stored up front so that a mix-up would show: a story win written to the arcade key would
    // turn this "1" into "1 2".
    theSaveData.Set(ArcadeRunProgress::ProgressKey("Brasca"), "1");
    StoryModeHelper story;
    story.LoadStoryMode();
    story.SetCurrentNode("Brasca", 2);
    // Both tables have a timeline called Brasca, so the name alone cannot tell the modes apart;
    // the table loaded into the helper decides which progress is written.
    const ArcadeRunProgress::Won won = ArcadeRunProgress::NodeWon(&story, {"Brasca"});
    EXPECT_EQ(story.CheckUnlock("Brasca", 2), StoryModeHelper::kNodeCompleted);
    EXPECT_EQ(won.next, (StoryModeHelper::nodeIdentifier{"Brasca", 3}));
    EXPECT_EQ(theSaveData.Get(ArcadeRunProgress::ProgressKey("Brasca")), "1");
    // The story keeps its own progress, saved with the win.
    EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey("Brasca")), "2");
    Restart();
    ASSERT_TRUE(ArcadeRunProgress::Resume(&helper, "Brasca"));
    EXPECT_EQ(helper.GetCurrentPosition(), 2);
    // The arcade table takes nothing of the story's progress.
    StoryProgress::Restore(&helper);
    EXPECT_NE(helper.CheckUnlock("Brasca", 2), StoryModeHelper::kNodeCompleted);
}

TEST_F(ArcadeRunProgressTest, TheStorysProgressComesBackAfterARestart) {
    StoryModeHelper story;
    story.LoadStoryMode();
    // Recorded out of order and with 3 twice, yet stored as "1 2 3": the list is kept sorted and
    // free of duplicates.
    for (int32_t position : {3, 1, 3, 2}) {
        StoryProgress::Record(story, "Brasca", position);
    }
    StoryProgress::Record(helper, "Lioth", 1);  // an arcade table's node is no story's progress
    ASSERT_TRUE(theSaveData.Save());
    EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey("Brasca")), "1 2 3");
    EXPECT_EQ(theSaveData.Get(StoryProgress::ProgressKey("Lioth")), "");
    // A position the table does not have and a malformed word are ignored.
    theSaveData.Set(StoryProgress::ProgressKey("Vesk"), "1 x 99");
    ASSERT_TRUE(theSaveData.Save());
    Restart();
    StoryModeHelper again;
    again.LoadStoryMode();
    StoryProgress::Restore(&again);
    // Runs after Restore because unlocking follows from completed nodes: with 1 to 3 of Brasca
    // completed, 4 opens and 5 stays at status 0. The first node of Lioth opens without any stored
    // progress.
    again.CheckAllNodesForUnlock();
    const struct {
        const char* timeline;
        int32_t position;
        int32_t status;
    } kCases[] = {
        {"Brasca", 1, StoryModeHelper::kNodeCompleted},
        {"Brasca", 3, StoryModeHelper::kNodeCompleted},
        {"Brasca", 4, StoryModeHelper::kNodeUnlocked},
        {"Brasca", 5, 0},
        {"Vesk", 1, StoryModeHelper::kNodeCompleted},
        {"Lioth", 1, StoryModeHelper::kNodeUnlocked},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(again.CheckUnlock(c.timeline, c.position), c.status)
            << c.timeline << " " << c.position;
    }
    // Looks into the status map itself, to show that the unknown position did not even get an
    // entry.
    EXPECT_EQ(again.GetNodeStatus().at("Vesk").count(99), 0u);
}

}  // namespace
