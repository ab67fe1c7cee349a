/*
 * Runs a small fight through recording, playback, rewinding and the playback controls. FightHost
 * lets the playback save, restore and reseed that fight. On each frame the inputs and seeds are
 * fetched first and the fight is stepped with them; UpdateControls then turns player one's buttons
 * into a request, and UpdateRewind carries it out. The frame checksums show whether a played fight
 * is still the recorded one.
 */
#include "include_Z/Modes/ReplayPlayback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "include_Z/Modes/InputRecorder.h"
#include "include_Z/Modes/ReplayFile.h"
#include "tests/common/TempDir.h"
#include "tests/include_Z/Modes/SavedFight.h"

namespace {

// The fight as the rewind list sees it.
class FightHost final : public ReplayPlayback::Host {
public:
    // The fight is borrowed and must outlive the host. Hosts hold no other state, so a temporary
    // one will do for a single call.
    explicit FightHost(SavedFight* fight) : mFight(fight) {}
    std::unique_ptr<SaveState> TakeSaveState() override { return mFight->Take(); }
    bool LoadSaveState(const SaveState& state) override { return mFight->Load(state); }
    int32_t SlotOpSeed() const override {
        return static_cast<int32_t>(mFight->globals.random.GetSeed());
    }
    int32_t SoundSeed() const override { return SoundChooser::GetCurrentRandomSeed(); }
    // The slot seed belongs to this fight, but the sound seed is global and carries over from one
    // SavedFight to the next. The casts to and from unsigned keep a seed's bits as they are.
    void SetSeeds(int32_t slotOpSeed, int32_t soundSeed) override {
        mFight->globals.random.SetSeed(static_cast<uint32_t>(slotOpSeed));
        SoundChooser::SetCurrentRandomSeed(soundSeed);
    }

private:
    SavedFight* mFight;
};

// Frame f's inputs: both sides walk, jump or punch in a pattern.
ZInput PatternInput(int f, int side) {
    const int dirs[] = {0, 0, 6, 8, 0, 4, 8};
    // Side 1 runs three places ahead in the direction table, and the attacks fall on different
    // frames: at f = 4 side 0 attacks, at f = 3 side 1 does.
    return FightFixture::Input(dirs[(f + side * 3) % 7], (f + side) % 4 == 0);
}

// Runs one frame of the fight from its inputs and seeds, as the fight step does.
void StepWith(SavedFight* fight, const TwoInputsPlus& frame) {
    // The seeds go in before the step, because the step draws from the generator and moves the
    // sound seed on.
    FightHost(fight).SetSeeds(frame.slotOpSeed, frame.soundSeed);
    fight->Step(frame.p1, frame.p2);
}

}  // namespace

// A recorded fight, saved and read back, plays back to the same state checksum on every frame.
TEST(ReplayPlayback, PlayingARecordedFightRepeatsItsChecksums) {
    constexpr int kFrames = 60;
    TempDir dir;
    std::vector<uint32_t> recorded;
    {
        // This fight ends with the block, so its installed globals are gone before the second
        // fight installs its own.
        SavedFight fight;
        InputRecorder recorder;
        recorder.Start();
        FightHost host(&fight);
        for (int f = 1; f <= kFrames; ++f) {
            TwoInputsPlus frame;
            frame.p1 = PatternInput(f, 0);
            frame.p2 = PatternInput(f, 1);
            // The seeds are read before the step. Read afterwards, they would be those of the next
            // frame and playback would drift.
            frame.slotOpSeed = host.SlotOpSeed();
            frame.soundSeed = host.SoundSeed();
            ASSERT_TRUE(recorder.Record(f, frame.p1, frame.p2, frame.slotOpSeed, frame.soundSeed));
            StepWith(&fight, frame);
            recorded.push_back(fight.Take()->Checksum());
        }
        ASSERT_TRUE(ReplayFile::Write(dir.file("round_0001.rnd"), recorder.Records(), {}));
    }
    const std::string bytes = dir.read("round_0001.rnd");
    std::vector<TwoInputsPlus> records;
    ASSERT_EQ(ReplayFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                               ReplayFile::Form::kReplay, &records),
              ReplayFile::ReadResult::kOk);

    SavedFight fight;
    // A different seed now: playback must take the recorded ones.
    FightHost(&fight).SetSeeds(999, 999);
    ReplayPlayback playback;
    playback.Start(std::move(records));
    for (int f = 1; f <= kFrames; ++f) {
        TwoInputsPlus frame;
        ASSERT_TRUE(
            playback.PlaybackInputs(f, &frame.p1, &frame.p2, &frame.slotOpSeed, &frame.soundSeed));
        StepWith(&fight, frame);
        // Frames count from 1 and the vector from 0. Checking each frame, not just the last, names
        // the first one that differs.
        ASSERT_EQ(fight.Take()->Checksum(), recorded[f - 1]) << "frame " << f;
    }
    EXPECT_TRUE(playback.Finished());
    // Both inputs start as up, so the neutral direction found below must have been written by the
    // playback.
    ZInput p1(ZInput::kDirUp, false);
    ZInput p2(ZInput::kDirUp, false);
    int32_t seed = 5;
    EXPECT_TRUE(playback.PlaybackInputs(kFrames + 1, &p1, &p2, &seed, &seed));
    EXPECT_EQ(p1.GetDir(), ZInput::kDirNeutral);
    EXPECT_EQ(seed, 5) << "seeds untouched past the end";
}

// Savestates every 125 running frames; a short rewind goes back to the one before the latest.
TEST(ReplayPlayback, RewindsToTheSavestateBeforeTheLatest) {
    SavedFight fight;
    FightHost host(&fight);
    ReplayPlayback playback;
    // More records than the 400 frames played, so the playback does not run out during the test.
    playback.Start(std::vector<TwoInputsPlus>(500));
    const ZInput idle(ZInput::kDirNeutral, false);
    ZInput fierce(ZInput::kDirNeutral, false);
    fierce.SetButton(ZInput::kFierce, ZInput::kPressed);

    // Right after playback starts no target exists: nothing happens, and the first savestate
    // waits a whole interval.
    playback.UpdateControls(true, true, &fierce, ZInput::kDirNeutral);
    EXPECT_EQ(playback.GetSettings().request, ReplayPlayback::kRequestBack);
    playback.UpdateRewind(&host);
    EXPECT_EQ(playback.RewindEntries(), 0u);

    std::vector<int32_t> frameAtTake;
    for (int f = 1; f <= 400; ++f) {
        TwoInputsPlus frame;
        playback.PlaybackInputs(f, &frame.p1, &frame.p2, &frame.slotOpSeed, &frame.soundSeed);
        fight.Step(frame.p1, frame.p2);
        playback.UpdateControls(true, true, &idle, ZInput::kDirNeutral);
        // The request has to be read here, between UpdateControls, which sets it, and
        // UpdateRewind, which acts on it.
        if (playback.GetSettings().request == ReplayPlayback::kRequestTake) {
            frameAtTake.push_back(fight.block.matchFrame);
        }
        playback.UpdateRewind(&host);
    }
    // Three intervals of 125 end by frame 375 and a fourth would need 500, so 400 frames give
    // three savestates.
    ASSERT_EQ(frameAtTake.size(), 3u);
    EXPECT_EQ(frameAtTake[1] - frameAtTake[0], ReplayPlayback::kRewindIntervalFrames);
    EXPECT_EQ(playback.RewindEntries(), 3u);

    playback.UpdateControls(true, true, &fierce, ZInput::kDirNeutral);
    playback.UpdateRewind(&host);
    EXPECT_EQ(fight.block.matchFrame, frameAtTake[1]);
    // The playback position goes back together with the fight; otherwise the restored fight would
    // be fed inputs from later frames.
    EXPECT_EQ(playback.Index(), frameAtTake[1]);
    // Entry 1 was loaded, so the next index is 2 although three entries exist.
    EXPECT_EQ(playback.NextRewindIndex(), 2u);
    // A far rewind with too few savestates goes to the first.
    playback.UpdateControls(true, true, &fierce, ZInput::kDirBack);
    EXPECT_EQ(playback.GetSettings().request, ReplayPlayback::kRequestFar);
    playback.UpdateRewind(&host);
    EXPECT_EQ(fight.block.matchFrame, frameAtTake[0]);
}

TEST(ReplayPlayback, ControlsFollowPlayerOne) {
    struct Case {
        bool interactive;
        int button;
        int state;
        int dir;
        int fastForward;
        int slowMotion;
        bool attackToggled;
    };
    // The direction held with kRH picks the fast-forward level: back 1, down 2, up-forward 3.
    // Speed changes need the interactive flag, while the attack toggle on kStrong works without it
    // and shows only in the return value.
    const Case cases[] = {
        {true, ZInput::kRH, ZInput::kHeld, ZInput::kDirBack, 1, 0, false},
        {true, ZInput::kRH, ZInput::kPressed, ZInput::kDirDown, 2, 0, false},
        {true, ZInput::kRH, ZInput::kHeld, ZInput::kDirUpForward, 3, 0, false},
        {false, ZInput::kRH, ZInput::kHeld, ZInput::kDirForward, 0, 0, false},
        {true, ZInput::kFwd, ZInput::kPressed, ZInput::kDirNeutral, 0, 3, false},
        {false, ZInput::kStrong, ZInput::kPressed, ZInput::kDirNeutral, 0, 0, true},
    };
    for (const Case& c : cases) {
        ReplayPlayback playback;
        playback.Start({});
        ZInput live(c.dir, false);
        live.SetButton(c.button, c.state);
        EXPECT_EQ(playback.UpdateControls(c.interactive, true, &live, c.dir), c.attackToggled);
        EXPECT_EQ(playback.GetSettings().fastForward, c.fastForward) << c.button << " " << c.dir;
        EXPECT_EQ(playback.GetSettings().slowMotion, c.slowMotion) << c.button;
        // Frames 1..15 left undrawn at this fast-forward level.
        int skipped = 0;
        for (int frame = 1; frame <= 15; ++frame) {
            skipped += playback.IsFrameSkipped(frame) ? 1 : 0;
        }
        // Level 1 leaves out one frame in five, level 2 one in three and level 3 four in five; 15
        // divides evenly by both 3 and 5, so the counts come out whole.
        const int expectedSkips[] = {0, 3, 5, 12};
        EXPECT_EQ(skipped, expectedSkips[c.fastForward]) << c.fastForward;
    }
}
