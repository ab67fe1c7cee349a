/*
 * Records fights of a saved scene into replay files, loads them again and compares playback with
 * the recording by the savestate checksum of each frame. The shell double is set up before the
 * fight, since it answers the file and folder hooks used for replays. RecordedRun feeds generated
 * inputs through the recorder into the fight, and PlayedRun takes them from the loaded file
 * instead, stepping the frame number the same way so that their checksum lists line up. The
 * remaining tests cover fights that are not recorded, crash saves, damaged files, the chooser and
 * clean-up.
 */
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Modes/ReplayFile.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ShellReplayHooks.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Scene/SavedSceneFight.h"

namespace {

// The shell with replays switched on: the replay folder is "replays/" in a temp folder, and
// game paths "/Replays/<name>" reach it as the shell's file lookup maps them.
class ReplayShell final : public ShellDataHooks, public ShellReplayHooks {
public:
    // With `on` false the folder can never be made, so replays stay disabled for the shell's whole
    // life.
    explicit ReplayShell(bool on = true) : mOn(on) {}
    ReplayShell(const ReplayShell&) = delete;
    ReplayShell& operator=(const ReplayShell&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        // Noted before the lookup, so paths with no file behind them count too.
        bound.push_back(gamePath);
        const std::string prefix = "/Replays/";
        // "/Replays/round_0001.rnd" becomes Folder() plus "round_0001.rnd"; other paths are looked
        // up under the temp folder itself.
        const std::string path = gamePath.compare(0, prefix.size(), prefix) == 0
                                     ? Folder() + gamePath.substr(prefix.size())
                                     : dir.file(gamePath);
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            return boost::shared_ptr<mv::input_file>();
        }
        return mv::file_input_file(path, "rb");
    }
    // Being switched on is not enough: replays count as enabled only once CreateReplaySaveFolder
    // has run.
    bool AreReplaysEnabled() override { return mOn && mFolderMade; }
    std::string ReplaySaveFolder() override { return mFolderMade ? Folder() : std::string(); }
    bool CreateReplaySaveFolder() override {
        if (!mOn) {
            return false;
        }
        ::mkdir(Folder().c_str(), 0755);
        // Set even when mkdir finds the folder already there, as it does after a test has written
        // files into it.
        mFolderMade = true;
        return true;
    }

    std::string Folder() const { return dir.path() + "/replays/"; }
    std::string Read(const std::string& name) const { return dir.read("replays/" + name); }
    bool Has(const std::string& name) const {
        struct stat info {};
        return stat((Folder() + name).c_str(), &info) == 0;
    }

    TempDir dir;
    // Every game path asked for, in order.
    std::vector<std::string> bound;

private:
    bool mOn;
    bool mFolderMade = false;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
    ShellReplayHooks::Installation mReplayInstallation{this};
};

// Runs `frames` recorded frames: the seeds are taken before each frame, then the frame's inputs
// recorded and played. Returns each frame's savestate checksum.
std::vector<int> RecordedRun(SavedSceneFight* fight, int frames) {
    std::vector<int> sums;
    Scene& scene = *fight->scene;
    for (int f = 0; f < frames; ++f) {
        const int32_t slotOpSeed = SlotOpChain::GetCurrentRandomSeed();
        const int32_t soundSeed = SoundChooser::GetCurrentRandomSeed();
        // Counted up before the inputs are made, so the first recorded frame is 1 and the checksum
        // at index n belongs to frame n + 1.
        const int frame = ++scene.mFight.mFightFrameNumber;
        const ZInput p1 = SavedSceneFight::InputFor(0, frame);
        const ZInput p2 = SavedSceneFight::InputFor(1, frame);
        scene.mReplays.RecordInputs(&p1, &p2, slotOpSeed, soundSeed);
        fight->Step(p1, p2);
        sums.push_back(fight->Save()->checksum);
    }
    return sums;
}

// Plays `frames` frames from the loaded replay, as the fight step does with playback, with
// player 1's playback controls `live` and the rewind list carried out after each frame.
std::vector<int> PlayedRun(SavedSceneFight* fight, int frames, const ZInput& live) {
    std::vector<int> sums;
    Scene& scene = *fight->scene;
    for (int f = 0; f < frames; ++f) {
        // Moved on before the inputs are asked for, as in RecordedRun, so that both runs give a
        // frame the same number.
        ++scene.mFight.mFightFrameNumber;
        ZInput p1;
        ZInput p2;
        // The fighters' inputs come from the record; `live` steers the playback and is not passed
        // to Step.
        EXPECT_TRUE(scene.mReplays.PlaybackInputs(&p1, &p2, &live));
        scene.mReplays.ReplayPlaybackInteractivity_Update(true, &live);
        fight->Step(p1, p2);
        // Done after the step, so a savestate loaded here is not moved on by this frame's inputs,
        // and the checksum below is that of the loaded state.
        scene.mReplays.UpdateReplayLoad();
        sums.push_back(fight->Save()->checksum);
    }
    return sums;
}

const ZInput kNeutral(ZInput::kDirNeutral, false);

}  // namespace

TEST(SceneReplays, PlayingAReplayBackRepeatsTheRecordedFight) {
    ReplayShell shell;
    // Numbers 1 to 4 are taken, so the next recording must become 5 and leave the old files alone.
    for (const char* name :
         {"round_0001.rnd", "round_0002.rnd", "round_0003.rnd", "round_0004.rnd"}) {
        shell.dir.write(std::string("replays/") + name, "old");
    }
    std::vector<int> recorded;
    {
        // The recording fight ends with this block, so the playback below starts from a fight of
        // its own.
        SavedSceneFight fight;
        fight.scene->mReplays.StartInputRecording();
        EXPECT_EQ(fight.scene->mReplays.GetAutoInputRecordIndex(), 5);
        recorded = RecordedRun(&fight, 40);
        fight.scene->mReplays.SaveInputRecordToNextReplay();
        ASSERT_TRUE(shell.Has("round_0005.rnd"));
        EXPECT_EQ(shell.Read("round_0001.rnd"), "old");
        const std::string side = shell.Read("round_0005.ini");
        const std::string seeds = "RNG0 4321\nRNG1 77\n";
        // Without this check a shorter side file would make the subtraction wrap and substr throw
        // std::out_of_range.
        ASSERT_GE(side.size(), seeds.size());
        EXPECT_EQ(side.substr(side.size() - seeds.size()), seeds);
        // The match's record is saved once.
        fight.scene->mReplays.SaveInputRecordToNextReplay();
        EXPECT_FALSE(shell.Has("round_0006.rnd"));
        // Two save calls moved the number from 5 to 6, so the second one did not count.
        EXPECT_EQ(fight.scene->mReplays.GetAutoInputRecordIndex(), 6);
    }

    SavedSceneFight replay;
    ASSERT_TRUE(replay.scene->mReplays.ReadReplayInputsFromFile("/Replays/round_0005.rnd", 0));
    EXPECT_TRUE(replay.scene->mReplays.IsReplayPlayback());
    EXPECT_EQ(PlayedRun(&replay, 40, kNeutral), recorded);
    // Past the end both sides stand still and the fight knows the replay is over.
    ZInput p1;
    ZInput p2;
    // Frame 41, one past the 40 recorded. PlaybackInputs still succeeds, and it accepts null for
    // the live input.
    ++replay.scene->mFight.mFightFrameNumber;
    ASSERT_TRUE(replay.scene->mReplays.PlaybackInputs(&p1, &p2, nullptr));
    EXPECT_EQ(p1.GetDir(), ZInput::kDirNeutral);
    EXPECT_EQ(p2.GetDir(), ZInput::kDirNeutral);
    EXPECT_TRUE(replay.scene->mReplays.mReplayPlayback.Finished());
    // A new match ends the playback.
    replay.scene->mReplays.StartInputRecording();
    EXPECT_FALSE(replay.scene->mReplays.IsReplayPlayback());
    EXPECT_EQ(replay.scene->mReplays.GetInputPlaybackIndex(), -1);
}

TEST(SceneReplays, RewindReturnsToTheRewindSavestate) {
    ReplayShell shell;
    std::vector<int> recorded;
    {
        SavedSceneFight fight;
        fight.scene->mReplays.StartInputRecording();
        // Ten frames more than are played before the rewind, so frame 131, where the button is
        // pressed, still lies inside the record.
        recorded = RecordedRun(&fight, 140);
        fight.scene->mReplays.SaveInputRecordToNextReplay();
    }
    SavedSceneFight replay;
    ASSERT_TRUE(replay.scene->mReplays.ReadReplayInputsFromFile("/Replays/round_0001.rnd", 0));
    ASSERT_EQ(PlayedRun(&replay, 130, kNeutral),
              std::vector<int>(recorded.begin(), recorded.begin() + 130));
    // Fierce rewinds to the savestate before the latest one: the first, taken after frame 1.
    ZInput rewind(ZInput::kDirNeutral, false);
    rewind.SetButton(ZInput::kFierce, ZInput::kPressed);
    PlayedRun(&replay, 1, rewind);
    EXPECT_EQ(replay.scene->mFight.mFightFrameNumber, 1);
    // The fight stands at frame 1, whose checksum is recorded[0]. The next 20 frames are 2 to 21,
    // so they match recorded[1] to recorded[20].
    EXPECT_EQ(PlayedRun(&replay, 20, kNeutral),
              std::vector<int>(recorded.begin() + 1, recorded.begin() + 21));
}

TEST(SceneReplays, NothingIsRecordedOutsideRecordedFights) {
    struct Case {
        const char* what;
        bool replaysOn;
        int fightType;
    };
    const Case cases[] = {
        {"replays off", false, Scene::FIGHT_TYPE_LOCAL_VERSUS},
        {"practice", true, Scene::FIGHT_TYPE_PRACTICE},
        {"story", true, Scene::FIGHT_TYPE_STORY},
    };
    for (const Case& c : cases) {
        ReplayShell shell(c.replaysOn);
        SavedSceneFight fight;
        fight.scene->mFightType = c.fightType;
        fight.scene->mReplays.StartInputRecording();
        // RecordedRun hands over inputs whatever the fight type, so an empty record means that
        // RecordInputs itself turned them down.
        RecordedRun(&fight, 5);
        EXPECT_TRUE(fight.scene->mReplays.mInputRecorder.Records().empty()) << c.what;
        fight.scene->mReplays.SaveInputRecordToNextReplay();
        fight.scene->mReplays.SaveInputRecordOnGameCrash();
        EXPECT_FALSE(shell.Has("round_0001.rnd")) << c.what;
        EXPECT_FALSE(shell.Has("CRASH_REPLAY.rnd")) << c.what;
        // With replays on, the next free number is still worked out as 1 though nothing is
        // recorded; with them off it is -1.
        EXPECT_EQ(fight.scene->mReplays.GetAutoInputRecordIndex(), c.replaysOn ? 1 : -1) << c.what;
    }
}

TEST(SceneReplays, ACrashSavesTheRecordToTheCrashFile) {
    ReplayShell shell;
    SavedSceneFight fight;
    fight.scene->mReplays.StartInputRecording();
    RecordedRun(&fight, 3);
    fight.scene->mReplays.SaveInputRecordOnGameCrash();
    ASSERT_TRUE(shell.Has("CRASH_REPLAY.rnd"));
    EXPECT_TRUE(shell.Has("CRASH_REPLAY.ini"));
    const std::string bytes = shell.Read("CRASH_REPLAY.rnd");
    std::vector<TwoInputsPlus> records;
    // Decoding the bytes with the replay reader shows that the crash save is a complete replay,
    // not just a file that exists.
    ASSERT_EQ(ReplayFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               ReplayFile::Form::kReplay, &records),
              ReplayFile::ReadResult::kOk);
    ASSERT_EQ(records.size(), 3u);
    // Index 0 holds frame 1 and index 2 holds frame 3, with the inputs that InputFor gave for
    // those frames.
    EXPECT_EQ(records[0].p1.GetDir(), ZInput::kDirForward);
    EXPECT_EQ(records[2].p2.GetDir(), ZInput::kDirForward);
}

// An online match's side file names both players as the online manager knows them (a "#" as
// the byte 0x07, which the side file's reader does not take for a comment); an offline one names
// nobody.
TEST(SceneReplays, AnOnlineReplayNamesBothPlayers) {
    for (const bool online : {false, true}) {
        ReplayShell shell;
        SavedSceneFight fight;
        Scene& scene = *fight.scene;
        scene.mNetworkManager.Matchmaking().SetHostName("Ayla#1");
        scene.mNetworkManager.Matchmaking().SetOpponentName("Brisk");
        if (online) {
            scene.mFightType = Scene::FIGHT_TYPE_ONLINE;
        }
        scene.mReplays.StartInputRecording();
        RecordedRun(&fight, 3);
        scene.mReplays.SaveInputRecordOnGameCrash();
        const std::string side = shell.Read("CRASH_REPLAY.ini");
        if (!online) {
            EXPECT_EQ(side.find("Name"), std::string::npos) << side;
            continue;
        }
        // This side is not the room's host here: player 1 is the opponent.
        EXPECT_NE(side.find("P1Name Brisk\n"), std::string::npos) << side;
        // The literal is split because a hex escape takes in all the hex digits that follow it:
        // \x071 would be one character, not the byte 7 and then a 1.
        EXPECT_NE(side.find("P2Name Ayla\x07"
                            "1\n"),
                  std::string::npos)
            << side;
    }
}

TEST(SceneReplays, DamagedReplaysDoNotPlay) {
    ReplayShell shell;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The explicit length of 7 keeps the zero bytes; built from the bare literal, the string would
    // end at the first of them.
    const Case cases[] = {
        {"empty", ""},
        {"other version", std::string("10\x03\0\0\0\0", 7)},
        {"count beyond the bytes", std::string("10\x02\xff\xff\0\0", 7)},
    };
    SavedSceneFight fight;
    for (const Case& c : cases) {
        shell.dir.write("replays/round_0001.rnd", c.bytes);
        // Nothing is recorded here, so the folder flag is set by hand; otherwise a refusal could
        // come from disabled replays and not from the bytes.
        shell.CreateReplaySaveFolder();
        EXPECT_FALSE(fight.scene->mReplays.ReadReplayInputsFromFile("/Replays/round_0001.rnd", 0))
            << c.what;
        EXPECT_FALSE(fight.scene->mReplays.IsReplayPlayback()) << c.what;
    }
    EXPECT_FALSE(fight.scene->mReplays.StartInputPlayback(2));
}

TEST(SceneReplays, TheChooserLeavesOnCancel) {
    ReplayShell shell;
    SavedSceneFight fight;
    fight.scene->mFightType = Scene::FIGHT_TYPE_NONE;
    fight.scene->SetSceneState(Scene::SCENE_LOADING_REPLAY, true);
    // An idle pad must leave the chooser open, so that the later change of state can be put down
    // to the press.
    fight.scene->mReplays.LoadingReplay_Update(true, &kNeutral);
    EXPECT_EQ(fight.scene->mSceneState, Scene::SCENE_LOADING_REPLAY);
    ZInput cancel(ZInput::kDirNeutral, false);
    cancel.SetButton(ZInput::kFwd, ZInput::kPressed);
    fight.scene->mReplays.LoadingReplay_Update(true, &cancel);
    EXPECT_EQ(fight.scene->mSceneState, Scene::SCENE_GENERIC_WHERE_TO);
}

// A replay that fails to load is reported and tried again only when the player confirms again.
TEST(SceneReplays, TheChooserReportsAFailedLoadOnce) {
    ReplayShell shell;
    shell.CreateReplaySaveFolder();
    shell.dir.write("replays/round_0001.rnd", std::string("10\x07\0\0\0\0", 7));
    SavedSceneFight fight;
    fight.scene->SetSceneState(Scene::SCENE_LOADING_REPLAY, true);
    ZInput accept(ZInput::kDirNeutral, false);
    accept.SetButton(ZInput::kJab, ZInput::kPressed);
    ZInput held(ZInput::kDirNeutral, false);
    held.SetButton(ZInput::kJab, ZInput::kHeld);
    // One press, then the same button held, then idle frames. A chooser that acted on the held
    // button, or retried by itself, would bind the file more than once.
    const ZInput* frames[] = {&kNeutral, &accept, &held, &kNeutral, &kNeutral};
    for (const ZInput* input : frames) {
        fight.scene->mReplays.LoadingReplay_Update(true, input);
        // Scene::Update is not run here, so the test clears the flag; left set, later calls would
        // look like the first frame in this state.
        fight.scene->mStateJustEntered = false;
    }
    EXPECT_EQ(fight.scene->mSceneState, Scene::SCENE_LOADING_REPLAY);
    EXPECT_EQ(fight.scene->mReplays.mReplayChooser.OverlayText(), "Error Loading Replay 1!");
    int loads = 0;
    // Counting the binds shows retries that the message alone would hide, as it would read the
    // same after each failure.
    for (const std::string& path : shell.bound) {
        loads += path == "/Replays/round_0001.rnd" ? 1 : 0;
    }
    EXPECT_EQ(loads, 1);
}

TEST(SceneReplays, EitherPlayerMayLeaveTheChooser) {
    ReplayShell shell;
    SavedSceneFight fight;
    fight.scene->mFightType = Scene::FIGHT_TYPE_NONE;
    fight.scene->SetSceneState(Scene::SCENE_LOADING_REPLAY, true);
    // Both pads are passed here, and it is the second that cancels, with another button than in
    // the single-pad test.
    fight.scene->mReplays.LoadingReplay_Update(true, &kNeutral, &kNeutral);
    EXPECT_EQ(fight.scene->mSceneState, Scene::SCENE_LOADING_REPLAY);
    ZInput cancel(ZInput::kDirNeutral, false);
    cancel.SetButton(ZInput::kSelect, ZInput::kPressed);
    fight.scene->mReplays.LoadingReplay_Update(true, &kNeutral, &cancel);
    EXPECT_EQ(fight.scene->mSceneState, Scene::SCENE_GENERIC_WHERE_TO);
}

TEST(SceneReplays, FightCleanUpEmptiesTheRecordAndFreesTheRewindSavestates) {
    ReplayShell shell;
    {
        SavedSceneFight fight;
        fight.scene->mReplays.StartInputRecording();
        RecordedRun(&fight, 130);
        fight.scene->mReplays.SaveInputRecordToNextReplay();
    }
    {
        SavedSceneFight fight;
        fight.scene->mReplays.StartInputRecording();
        RecordedRun(&fight, 10);
        // Makes sure that there is something to empty, as an empty record after the clean-up would
        // otherwise prove nothing.
        ASSERT_FALSE(fight.scene->mReplays.mInputRecorder.Records().empty());
        fight.scene->CleanupFightObjects();
        EXPECT_TRUE(fight.scene->mReplays.mInputRecorder.Records().empty());
    }
    SavedSceneFight replay;
    ASSERT_TRUE(replay.scene->mReplays.ReadReplayInputsFromFile("/Replays/round_0001.rnd", 0));
    PlayedRun(&replay, 130, kNeutral);
    ASSERT_GT(replay.scene->mReplays.mReplayPlayback.RewindEntries(), 0u);
    // Playback keeps records of its own, apart from the recorder's, so the clean-up is checked on
    // this side as well.
    replay.scene->CleanupFightObjects();
    EXPECT_EQ(replay.scene->mReplays.mReplayPlayback.RewindEntries(), 0u);
    EXPECT_TRUE(replay.scene->mReplays.mReplayPlayback.Records().empty());
    EXPECT_FALSE(replay.scene->mReplays.IsReplayPlayback());
}
