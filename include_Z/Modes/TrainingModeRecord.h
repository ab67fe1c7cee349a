#pragma once
// The practice display's attack-data records of the two sides and the practice counters the
// fight objects write during a practice fight: the juggle-limit hash of the move that first
// triggered infinite prevention, the damage scale of the last hit, the stun total at the end of a
// combo and the dummy's block count. Holds values only; the practice display reads them.

#include <array>
#include <cstdint>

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

    struct Options {
        int dummyAction = kDummyOther;
        int blocking = kBlockNone;
        int blockType = kBlockTypeAuto;
        int throwTech = kTechNever;
        int forcedCounterHit = kCounterNever;
        int parrying = kParryNever;
    };
    Options options;
    // 25 while the dummy has combo hits, then counting down; 0 meets the first hit of a combo.
    int comboWindow = 0;
    // Non-zero while a dummy recording is recorded or played.
    int recordingState = 0;
    // The practice options' "Random" draw in 0..10. Taken from the record's own generator so a
    // re-simulated frame draws the same; the scene seeds it when practice starts.
    float DrawRandom();
    void SeedRandom(uint32_t seed) { mRandomState = seed; }

    uint32_t GetTrainingModeIPSTriggeredHitHash() const { return mIPSTriggeredHitHash; }
    void SetTrainingModeIPSTriggeredHitHash(uint32_t hash) { mIPSTriggeredHitHash = hash; }
    // Player 1's value lands in side 2's record and player 2's in side 1's; others do nothing.
    void SetTrainingModeLastHitDamageScaling(int playerNum, float scale);
    void SetTrainingModeLastComboEndingStun(int playerNum, int stun);
    // Record of side 1 (index 0) or side 2 (index 1).
    float LastHitDamageScaling(int side) const { return mLastHitDamageScaling[side & 1]; }
    int LastComboEndingStun(int side) const { return mLastComboEndingStun[side & 1]; }
    void AddBlock() { ++mBlockCount; }
    int BlockCount() const { return mBlockCount; }
    void Clear() { *this = TrainingModeRecord(); }

private:
    uint32_t mIPSTriggeredHitHash = 0;
    std::array<float, 2> mLastHitDamageScaling{{1.0f, 1.0f}};
    std::array<int, 2> mLastComboEndingStun{};
    int mBlockCount = 0;
    uint32_t mRandomState = 1;
};
