#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/TraineeFight.h"

namespace {

using Record = TrainingModeRecord;

// The first player's input on frame i of a recording: forward and back in turns, a Jab on frame
// `jabFrame`.
ZInput Recorded(int i, int jabFrame) {
    ZInput input((i / 20) % 2 == 0 ? ZInput::kDirForward : ZInput::kDirBack, false);
    if (i == jabFrame) {
        input.SetButton(ZInput::kJab, ZInput::kPressed);
    }
    return input;
}

ZInput Neutral() {
    return ZInput(ZInput::kDirNeutral, false);
}

// Inputs carry screen directions: side 2 faces left, so its forward is the stick's left.
ZInput Side2Pressed(int button) {
    ZInput input(ZInput::kDirBack, false);
    input.SetButton(button, ZInput::kPressed);
    return input;
}

int DummyDir(TraineeFight& t) {
    const ZInputValues* last = t.f.At(3).GetNthPreviousInput(0);
    return last != nullptr ? last->GetDir() : -1;
}

}  // namespace

TEST(SceneTrainingControl, RecordsThreeSecondsOfTheDummyAndPlaysThemBack) {
    TraineeFight t;
    t.Options({{"OPT_STR_SELECTBUTTON", "DummyRecordPlayback"}});
    Record& r = t.Record();
    ASSERT_EQ(r.currentSlot, 1);

    // The first tap hands the dummy to the player; the second starts recording on that frame.
    t.f.Step(TraineeFight::Select());
    EXPECT_EQ(r.recordingState, Record::kControlling);
    t.f.Step(TraineeFight::Select(Recorded(0, 150)));
    EXPECT_EQ(r.recordingState, Record::kRecording);
    std::vector<int> recordedDirs{DummyDir(t)};
    for (int i = 1; i < 180; ++i) {
        t.f.Step(Recorded(i, 150));
        recordedDirs.push_back(DummyDir(t));
    }
    t.f.Step(TraineeFight::Select());
    EXPECT_EQ(r.recordingState, Record::kIdle);
    const Record::Slot& slot = r.slots[1];
    EXPECT_EQ(slot.length, 180);
    EXPECT_EQ(slot.firstButton, 150);
    // Side 2 faces left: the recording is kept as if made facing right.
    EXPECT_EQ(slot.facing, -1);
    EXPECT_EQ(t.f.scene.mTrainingModeOptions.SlotInputs(1)[5].GetDir(), ZInput::kDirBack);
    // While recording the player's own character stood still.
    EXPECT_EQ(t.f.At(0).GetNthPreviousInput(0)->GetDir(), ZInput::kDirNeutral);

    // Played back, the dummy gets what it got while recording, frame by frame.
    for (int i = 0; i < 20; ++i) {
        t.f.Step();
    }
    t.f.Step(TraineeFight::Select());
    EXPECT_EQ(r.recordingState, Record::kPlaying);
    std::vector<int> playedDirs{DummyDir(t)};
    for (int i = 1; i < 180; ++i) {
        t.f.Step();
        playedDirs.push_back(DummyDir(t));
    }
    EXPECT_EQ(playedDirs, recordedDirs);
    EXPECT_EQ(slot.position, 180);
    t.f.Step();
    EXPECT_EQ(r.recordingState, Record::kIdle);

    // A long press erases the slot.
    for (int i = 0; i < 55; ++i) {
        ZInput held(ZInput::kDirNeutral, false);
        held.SetButton(ZInput::kSelect, i == 0 ? ZInput::kPressed : ZInput::kHeld);
        t.f.Step(held);
    }
    EXPECT_EQ(slot.length, 0);
    EXPECT_EQ(slot.firstButton, -1);
}

TEST(SceneTrainingControl, ARecordingPlaysAsAReversalOnWakeUp) {
    TraineeFight t;
    t.Options(
        {{"OPT_STR_SELECTBUTTON", "DummyRecordPlayback"}, {"OPT_STR_PLAYBACKMODE", "AsReversal"}});
    Record& r = t.Record();
    t.f.Step(TraineeFight::Select());
    t.f.Step(TraineeFight::Select(Recorded(0, 10)));
    for (int i = 1; i < 30; ++i) {
        ZInput input = Recorded(i, 10);
        if (i == 10) {
            // Forward for the dummy, which faces left.
            input.SetDir(ZInput::kDirBack);
        }
        t.f.Step(input);
    }
    t.f.Step(TraineeFight::Select());
    ASSERT_EQ(r.slots[1].length, 30);
    ASSERT_EQ(r.slots[1].firstButton, 10);
    for (int i = 0; i < 10; ++i) {
        t.f.Step();
    }
    ASSERT_EQ(r.recordingState, Record::kIdle);

    // The dummy wakes up with its own input; as the "Reversal" state ends, the recording is fed
    // up to its Jab at once and the dummy attacks.
    t.f.Step(Neutral(), Side2Pressed(ZInput::kRH));
    static const uint32_t kAttack = DJB2Hash("Attack");
    static const uint32_t kReversal = DJB2Hash("Reversal");
    EXPECT_TRUE(t.f.At(3).CurrentStateHasTag(kReversal));
    int frames = 0;
    while (r.recordingState != Record::kPlaying && frames < 20) {
        t.f.Step();
        ++frames;
    }
    ASSERT_EQ(r.recordingState, Record::kPlaying) << "no reversal after the wake-up";
    EXPECT_GE(r.slots[1].position, 11);
    // The fed Jab is in the dummy's input history: its next transition check takes it.
    bool attacked = t.f.At(3).CurrentStateHasTag(kAttack);
    for (int i = 0; i < 3 && !attacked; ++i) {
        t.f.Step();
        attacked = t.f.At(3).CurrentStateHasTag(kAttack);
    }
    EXPECT_TRUE(attacked);
    // Playback goes on to the recording's end, then the dummy is its own again.
    for (int i = 0; i < 30; ++i) {
        t.f.Step();
    }
    EXPECT_EQ(r.recordingState, Record::kIdle);
    EXPECT_EQ(r.slots[1].position, 30);
}

TEST(SceneTrainingControl, FrameAdvantageTextAndFrameMeterFollowTheAttack) {
    const struct {
        const char* name;
        int dummyDelay;  // frames between the attack and the dummy's 9 busy frames
        const char* text;
    } cases[] = {
        // The attack takes 7 frames, the dummy's reel 9: the attacker is free 2 frames earlier.
        {"attacker recovers first", 0, "2 / +2"},
        // The reel starts 6 frames early and ends 4 frames before the attack does.
        {"dummy recovers first", -6, "2 / -3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TraineeFight t;
        t.Options({{"OPT_STR_ATTACK_DATA", "Advanced"}});
        std::vector<SceneTypes::FrameAttributeRecord>& meter =
            t.f.scene.mTrainingOverlays.mFrameAttributeHistory;
        for (int frame = -10; frame < 40; ++frame) {
            const ZInput p1 = frame == 0 ? DummyFight::Pressed(ZInput::kJab) : Neutral();
            const ZInput p2 = frame == c.dummyDelay ? Side2Pressed(ZInput::kFierce) : Neutral();
            t.f.Step(p1, p2);
        }
        EXPECT_EQ(t.f.scene.mTrainingFrameDataText, c.text);
        // One meter entry per frame of the attack, numbered from 0.
        ASSERT_EQ(meter.size(), 7u);
        for (size_t i = 0; i < meter.size(); ++i) {
            EXPECT_EQ(meter[i].counter, static_cast<int32_t>(i));
            // Not invincible: green.
            EXPECT_EQ(meter[i].colours[2].g, 220);
            EXPECT_EQ(meter[i].colours[2].b, 50);
        }
        // Startup frames: visible magenta, no hit; hit frames: red hit colour.
        EXPECT_EQ(meter[0].colours[0].a, 153);
        EXPECT_EQ(meter[0].colours[0].b, 255);
        EXPECT_EQ(meter[0].colours[3].a, 0);
        EXPECT_EQ(meter[2].colours[3].r, 255);
        EXPECT_EQ(meter[2].colours[3].a, 255);
    }
}

TEST(SceneTrainingControl, TheTrainingSavestateComesBackOnSelectAndKeepsTheRecordings) {
    TraineeFight t;
    Record& r = t.Record();
    // Tap: the savestate is made.
    t.f.Step(TraineeFight::Select());
    EXPECT_EQ(r.hasTrainingSaveState, 1);
    ASSERT_NE(t.f.scene.mSaveStateBuffers.mSparring, nullptr);
    const float life = t.f.At(3).Slot(FighterSlots::LIFEBAR);
    for (int i = 0; i < 40; ++i) {
        t.f.Step();
    }
    t.f.At(3).SetSlot(FighterSlots::LIFEBAR, life - 300.0f);
    // A recording made after the savestate survives its load.
    r.slots[0].length = 12;
    t.f.Step(TraineeFight::Select());
    EXPECT_EQ(t.f.At(3).Slot(FighterSlots::LIFEBAR), life);
    EXPECT_EQ(r.slots[0].length, 12);
    EXPECT_EQ(r.flashFrames, 2);
    // A long press destroys it; the scene's clean-up forgets the practice bookkeeping.
    for (int i = 0; i < 55; ++i) {
        ZInput held(ZInput::kDirNeutral, false);
        held.SetButton(ZInput::kSelect, i == 0 ? ZInput::kPressed : ZInput::kHeld);
        t.f.Step(held);
    }
    EXPECT_EQ(r.hasTrainingSaveState, 0);
    EXPECT_EQ(t.f.scene.mSaveStateBuffers.mSparring, nullptr);
    r.recordingState = Record::kPlaying;
    r.comboWindow = 9;
    t.f.scene.clearSaveStates();
    EXPECT_EQ(r.recordingState, Record::kIdle);
    EXPECT_EQ(r.comboWindow, 0);
    EXPECT_EQ(r.slots[0].length, 12);
}

TEST(SceneTrainingControl, AFrameReSimulatedFromItsSavestateGivesTheSameMeterAndPlayback) {
    TraineeFight t;
    t.Options(
        {{"OPT_STR_SELECTBUTTON", "DummyRecordPlayback"}, {"OPT_STR_ATTACK_DATA", "Advanced"}});
    Record& r = t.Record();
    t.f.Step(TraineeFight::Select());
    t.f.Step(TraineeFight::Select());
    for (int i = 1; i < 30; ++i) {
        t.f.Step(Recorded(i, 5));
    }
    t.f.Step(TraineeFight::Select());
    ASSERT_EQ(r.slots[1].length, 30);
    unsigned char* bytes = nullptr;
    int length = 0;
    int before = 0;
    t.f.scene.createSaveState(&bytes, &length, &before, 0);
    // The dummy plays its recording back while the player's attacks fill the meter.
    const auto run = [&t]() {
        for (int i = 0; i < 40; ++i) {
            t.f.Step(i == 0        ? TraineeFight::Select()
                     : i % 12 == 3 ? DummyFight::Pressed(ZInput::kJab)
                                   : Neutral());
        }
        unsigned char* after = nullptr;
        int n = 0;
        int checksum = 0;
        t.f.scene.createSaveState(&after, &n, &checksum, 0);
        t.f.scene.freeSaveStateBuffer(after);
        return checksum;
    };
    const int first = run();
    const std::vector<SceneTypes::FrameAttributeRecord> meter =
        t.f.scene.mTrainingOverlays.mFrameAttributeHistory;
    ASSERT_FALSE(meter.empty());
    EXPECT_EQ(r.slots[1].position, 30);

    ASSERT_TRUE(t.f.scene.loadSaveState(bytes, length));
    EXPECT_EQ(r.recordingState, Record::kIdle);
    EXPECT_EQ(run(), first);
    const std::vector<SceneTypes::FrameAttributeRecord>& again =
        t.f.scene.mTrainingOverlays.mFrameAttributeHistory;
    ASSERT_EQ(again.size(), meter.size());
    for (size_t i = 0; i < meter.size(); ++i) {
        EXPECT_EQ(again[i].counter, meter[i].counter);
        EXPECT_EQ(again[i].colours[0].a, meter[i].colours[0].a);
    }
    EXPECT_EQ(r.slots[1].position, 30);
    t.f.scene.freeSaveStateBuffer(bytes);
}
