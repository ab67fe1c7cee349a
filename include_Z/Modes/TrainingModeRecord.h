#pragma once
// What a practice fight changes from frame to frame, as one plain record the scene copies into
// every fight savestate (so rollback and the sync test re-run practice frames exactly): the
// dummy's behaviour options as the fight objects read them, the recording state machine and the
// three slots' positions, the practice counters, the frame-data tracker and the display timers,
// and the practice's own random sequence. The dummy recordings' inputs themselves are not here:
// TrainingModeOptions keeps them, and a re-simulated frame rewrites the same entries.
//
// Every member is 32 bits wide so the record has no padding and its bytes are its content.

#include <array>
#include <cstdint>
#include <type_traits>

class TrainingModeRecord final {
public:
    // Practice option codes as the option keys give them.
    enum DummyAction {
        kDummyOther = 0,
        kDummyCrouch = 1,
        kDummyJump = 2,
        kDummySuperJump = 3,
        kDummyNone = 4
    };
    enum Blocking {
        kBlockNone = 0,
        kBlockAfterFirstHit = 1,
        kBlockAlways = 2,
        kBlockFirstHitOnly = 3,
        kBlockRandom = 4
    };
    enum BlockType { kBlockTypeAuto = 0, kBlockTypeLow = 1, kBlockTypeHigh = 2 };
    enum ThrowTech { kTechNever = 0, kTechAlways = 1, kTechAfterFirstHit = 2, kTechRandom = 3 };
    enum CounterHit {
        kCounterNever = 0,
        kCounterFirstHitOnly = 1,
        kCounterAlways = 2,
        kCounterAfterFirstHit = 3,
        kCounterRandom = 4
    };
    enum Parrying {
        kParryNever = 0,
        kParryAfterFirstHit = 1,
        kParryAlways = 2,
        kParryFirstHitOnly = 3,
        kParryRandom = 4
    };
    // The recording state machine.
    enum RecordState { kIdle = 0, kControlling = 1, kRecording = 2, kPlaying = 3 };
    static constexpr int kNumSlots = 3;

    struct Options {
        int32_t dummyAction = kDummyOther;
        int32_t blocking = kBlockNone;
        int32_t blockType = kBlockTypeAuto;
        int32_t throwTech = kTechNever;
        int32_t forcedCounterHit = kCounterNever;
        int32_t parrying = kParryNever;
    };
    // One dummy recording slot's bookkeeping (its inputs live in TrainingModeOptions).
    struct Slot {
        // Frames recorded, 0..3600.
        int32_t length = 0;
        int32_t position = 0;
        // Index of the first frame pressing an attack button; -1 before one.
        int32_t firstButton = -1;
        // The dummy's facing at the first recorded frame (negative: left).
        int32_t facing = 0;
    };
    // The startup and frame-advantage tracker (kept across fights; not reset by savestate clean
    // up).
    struct FrameData {
        int32_t attackerWasNeutral = 1;
        int32_t defenderWasNeutral = 1;
        int32_t lastHitWasFromPoint = 1;
        int32_t startup = 0;
        int32_t isStartup = 0;
        int32_t attackerNeutralFrames = 0;
        int32_t defenderNeutralFrames = 0;
        int32_t displayFramesLeft = 0;
        int32_t lastFrameAttackerHitPause = 0;
    };

    Options options;
    // The combo-ended timer: 25 while the dummy has combo hits, then counting down; 0 meets the
    // first hit of a combo.
    int32_t comboWindow = 0;
    int32_t savedComboWindow = 0;
    int32_t recordingState = kIdle;
    int32_t currentSlot = 0;
    std::array<Slot, kNumSlots> slots{};
    // 0 idle; counts up once an infinite-escape triggered.
    int32_t burstWaitFrames = 0;
    int32_t savedBurstWaitFrames = 0;
    // The dummy's combo-hit count when its infinite was found.
    int32_t infiniteStartHits = 0;
    // Full-screen flash colour (0xAARRGGBB) and the frames it still shows.
    uint32_t flashColour = 0;
    int32_t flashFrames = 0;
    // Frames the error cross still shows.
    int32_t messageFrames = 0;
    int32_t reversalStartedThisFrame = 0;
    FrameData frameData;
    int32_t selectHeldFrames = 0;
    int32_t superjumpPressedDown = 0;
    int32_t pressForward = 0;
    int32_t randomBurstOnHit = 1;
    int32_t pushblockCount = 0;
    // The training savestate exists as of this frame (the scene holds its bytes).
    int32_t hasTrainingSaveState = 0;

    // The practice options' "Random" draw in 0..10. Taken from the record's own generator so a
    // re-simulated frame draws the same; the scene seeds it when practice starts.
    float DrawRandom();
    // A whole number in lo..hi from the same generator.
    int DrawRange(int lo, int hi);
    void SeedRandom(uint32_t seed) { mRandomState = seed; }

    uint32_t GetTrainingModeIPSTriggeredHitHash() const { return mIPSTriggeredHitHash; }
    void SetTrainingModeIPSTriggeredHitHash(uint32_t hash) { mIPSTriggeredHitHash = hash; }
    // Player 1's value lands in side 2's record and player 2's in side 1's; others do nothing.
    void SetTrainingModeLastHitDamageScaling(int playerNum, float scale);
    void SetTrainingModeLastComboEndingStun(int playerNum, int stun);
    // Record of side 1 (index 0) or side 2 (index 1).
    float LastHitDamageScaling(int side) const { return mLastHitDamageScaling[side & 1]; }
    int LastComboEndingStun(int side) const { return mLastComboEndingStun[side & 1]; }
    // Blocked hits in the dummy's current string.
    void AddBlock() { ++mBlockCount; }
    int BlockCount() const { return mBlockCount; }
    void ClearBlockCount() { mBlockCount = 0; }
    void Clear() { *this = TrainingModeRecord(); }
    // The savestate clean-up: timers, counters, record state, display timers and the hit hash go
    // back to zero; options, slots and the frame-data tracker stay.
    void ResetSavestateBookkeeping();

    // Whether any slot holds a recording.
    bool AnySlotRecorded() const;
    void EmptySlot(int slot);

private:
    uint32_t mIPSTriggeredHitHash = 0;
    std::array<float, 2> mLastHitDamageScaling{{1.0f, 1.0f}};
    std::array<int32_t, 2> mLastComboEndingStun{};
    int32_t mBlockCount = 0;
    uint32_t mRandomState = 1;
};
static_assert(std::is_trivially_copyable<TrainingModeRecord>::value,
              "practice values are copied into savestates as bytes");
static_assert(sizeof(TrainingModeRecord) == 4 * (6 + 4 + 12 + 3 + 1 + 3 + 9 + 6 + 7),
              "the record must have no padding");
