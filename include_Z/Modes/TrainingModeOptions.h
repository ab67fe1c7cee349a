#pragma once
// The practice record embedded in the scene for its whole life: the options the player sets in
// the training options menu (copied out of the game-option container by Apply), the three dummy
// recording slots and the practice's per-frame values (TrainingModeRecord, which fight
// savestates carry). Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "system/SceneEnums.h"

class OptionsContainer;

class TrainingModeOptions final {
public:
    // Meter, life and hunger refill modes: refill after each combo, hold every frame, or set once
    // when the fight starts.
    static constexpr int kRefill = 0;
    static constexpr int kHold = 1;
    static constexpr int kStartWith = 2;
    // Meter levels are bars of 100.
    static constexpr int kMeterPerLevel = 100;
    // 60 seconds of dummy recording at 60 frames per second.
    static constexpr int kMaxRecordingFrames = 3600;
    // The trial fight type, which hides the hitstun bar and attack data by default.
    static constexpr int kTrialsFightType = SceneEnums::FIGHT_TYPE_TRIALS;
    // Slow-motion codes: off, 75, 50, 25 and 10 percent.
    enum SlowMotion { kSlowOff = 0, kSlow75 = 1, kSlow50 = 2, kSlow25 = 3, kSlow10 = 4 };
    // What Select does: the training savestate, dummy record/playback, or both.
    enum SelectButtonMode { kSelectSaveState = 0, kSelectRecord = 1, kSelectBoth = 2 };
    enum PlaybackMode { kPlayOnce = 0, kPlayAsReversal = 1, kPlayRepeat = 2 };
    enum SlotChoice { kSlotChosen = 0, kSlotSequential = 1, kSlotRandom = 2 };

    // The tutorial's slow-motion speed code (SlowMotion), shared by the tutorial scripts and the
    // frame loop.
    static int TrainingModeSlowMotionState;

    TrainingModeOptions();

    // Restores the defaults (`options` null) or reads every training key of `options`;
    // `fightType` decides the defaults of the hitstun bar and the attack data. A change of the
    // playback slot or slot choice stops any recording or playback.
    void Apply(const OptionsContainer* options, int fightType);
    // Zeroes the practice counters, display timers and the frame-data history's owner values;
    // slots and options stay. Kept for the record's interface: nothing calls it now.
    void ResetUnsavedValues();
    // Empties the three slots (their inputs stay allocated).
    void ClearAllDummyRecordings();
    // Playback as reversal, not recording or controlling, no reversal started this frame and some
    // slot recorded.
    bool IsReadyToPlayAnyReversalRecording() const;
    // The slot to play next by the slot choice; nothing when every slot is empty.
    void ChooseNextValidPlaybackSlot();

    // The developer key's cycle of the five box-display flags: none, the fifth, the first and
    // second, the third, the fourth, then none again.
    void CycleBoxDisplay();

    // The recorded inputs of `slot` (0-2), always kMaxRecordingFrames long.
    std::vector<ZInput>& SlotInputs(int slot) { return mSlotInputs[static_cast<size_t>(slot)]; }
    const std::vector<ZInput>& SlotInputs(int slot) const {
        return mSlotInputs[static_cast<size_t>(slot)];
    }

    bool trainingActive = false;
    bool sparringMode = false;
    // The box-display flags, in this order.
    bool showBoxes = false;
    bool showBoxDetail = false;
    bool showBoxDetail2 = false;
    bool extraBoxDisplay = false;
    bool showHitstunBar = false;
    // 0 none, 1-4 that many bars, 5 maximum.
    int meterLevel = 5;
    int meterSetting = kRefill;
    // Fraction of full life, 0 (one pixel) to 1.
    float lifeLevel = 1.0f;
    int lifeSetting = kRefill;
    bool deathAllowed = false;
    bool showAttackData = false;
    // The advanced panel, which also enables the frame-advantage text.
    bool advancedAttackData = false;
    // Input display per side: 0 off, 1 list, 2 stick, 3 both.
    int inputDisplayType[2] = {0, 0};
    int selectButtonMode = kSelectSaveState;
    int slowMotion = kSlowOff;
    int slowMotionFrameCount = 0;
    // 1-10: on the n-th blocked hit; 0 never; -1 random.
    int pushblockAfterHits = 0;
    bool pushblockAlways = false;
    // 0 never, 1-10 hits, -1 random.
    int escapeInfinitesAfterHits = 1;
    // Frames before the escape burst, 0-60.
    int burstDelay = 0;
    // 0 never, 1 backward, 2 forward, 3 random.
    int groundTech = 0;
    int playbackMode = kPlayOnce;
    bool playbackSideCorrection = true;
    int playbackSlotChoice = kSlotChosen;
    bool staggerRecovery = false;
    // Practice skips drawing the frames of a super flash.
    bool hideSuperFlashes = false;
    bool showGrid = false;
    bool showCrossups = false;
    // 0 normal, else a fixed fraction of the undizzy meter.
    float undizzy = 0.0f;
    // The hunger value of the one character with a hunger meter (1000 none, 0 maximum).
    int hungerLevel = 3;
    int hungerMode = kStartWith;
    // The dummy's behaviour options (as the fight objects read them), the recording state
    // machine, the slots' bookkeeping and the practice counters.
    TrainingModeRecord record;

private:
    std::array<std::vector<ZInput>, TrainingModeRecord::kNumSlots> mSlotInputs;
};
