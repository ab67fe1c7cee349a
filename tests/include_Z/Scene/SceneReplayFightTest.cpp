// A whole local match of the sample fighters recorded as a replay by the fight itself, then played
// back from the file: the playback must go through the very same states, frame by frame.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/ShellHooks.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

namespace {

// The sample content with replays on: "/Replays/<name>" reaches a temp folder, every other game
// path the sample content the fight already binds.
class ReplayingContent final : public ShellHooks {
public:
    ReplayingContent(ShellHooks* content, const TempDir& dir) : mContent(content), mDir(dir) {
        ShellHooks::Install(this);
    }
    ~ReplayingContent() { ShellHooks::Install(mContent); }
    ReplayingContent(const ReplayingContent&) = delete;
    ReplayingContent& operator=(const ReplayingContent&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const std::string prefix = "/Replays/";
        if (gamePath.compare(0, prefix.size(), prefix) != 0) {
            return mContent->BindFile(gamePath);
        }
        const std::string path = Folder() + gamePath.substr(prefix.size());
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            return boost::shared_ptr<mv::input_file>();
        }
        return mv::file_input_file(path, "rb");
    }
    bool GGPOIsRollback() override { return false; }
    bool AreReplaysEnabled() override { return true; }
    std::string ReplaySaveFolder() override { return Folder(); }
    bool CreateReplaySaveFolder() override {
        ::mkdir(Folder().c_str(), 0755);
        return true;
    }

    std::string Folder() const { return mDir.path() + "/replays/"; }
    bool Has(const std::string& name) const {
        struct stat info {};
        return stat((Folder() + name).c_str(), &info) == 0;
    }

private:
    ShellHooks* mContent;
    const TempDir& mDir;
};

// Frames until the match is over (the scene leaves its fight for the end-of-match state), each
// frame's savestate checksum; `scripted` plays the sides' scripts, otherwise both stand still.
// Side 2 is worn down to a sliver 100 frames into the round in both runs alike, so the time-out
// decides the match.
std::vector<int> PlayMatch(HeadlessFight* fight, bool scripted) {
    std::vector<int> sums;
    const ZInput neutral(ZInput::kDirNeutral, false);
    for (int i = 0; i < 6000 && fight->scene.mSceneState != Scene::SCENE_QUICK_RESTART; ++i) {
        if (fight->scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT &&
            fight->scene.mFight.mMatchStateFrames == 100) {
            fight->scene.GetPlayerByNum(3)->SetSlot(FighterSlots::LIFEBAR, 500.0f);
        }
        if (scripted) {
            fight->Step();
        } else {
            ZInput inputs[2] = {neutral, neutral};
            fight->scene.Update(true, inputs);
            ++fight->frame;
        }
        sums.push_back(fight->Checksum());
    }
    return sums;
}

}  // namespace

TEST(SceneReplayFight, APlayedBackReplayGoesThroughTheRecordedFightFrameByFrame) {
    TempDir dir;
    std::vector<int> recorded;
    {
        HeadlessFight fight(/*roundSeconds=*/5, /*roundsToWin=*/1);
        ASSERT_TRUE(fight.files.Found());
        ReplayingContent content(&fight.files, dir);
        recorded = PlayMatch(&fight, true);
        ASSERT_EQ(fight.scene.mSceneState, Scene::SCENE_QUICK_RESTART);
        ASSERT_TRUE(content.Has("round_0001.rnd"));
        ASSERT_TRUE(content.Has("round_0001.ini"));
    }

    // The same match again, played from the file while the players' pads stay idle.
    HeadlessFight replay(5, 1);
    ReplayingContent content(&replay.files, dir);
    replay.Step();  // loads the match
    ASSERT_TRUE(replay.scene.mReplays.ReadReplayInputsFromFile("/Replays/round_0001.rnd", 0));
    ASSERT_TRUE(replay.scene.mReplays.IsReplayPlayback());
    std::vector<int> played = {replay.Checksum()};
    const std::vector<int> rest = PlayMatch(&replay, false);
    played.insert(played.end(), rest.begin(), rest.end());
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t f = 0; f < recorded.size(); ++f) {
        ASSERT_EQ(played[f], recorded[f]) << "frame " << f;
    }
    // A played-back match is not recorded again.
    EXPECT_FALSE(content.Has("round_0002.rnd"));
}
