/*
 * Keeps per-player hit results, draws practice random numbers and clears timers and slots in the
 * practice record. Both draws advance the same mRandomState, so adding, dropping or reordering one
 * shifts the results that follow.
 */
#include "include_Z/Modes/TrainingModeRecord.h"

#include "morvane/poison_clock.h"

void TrainingModeRecord::SetTrainingModeLastHitDamageScaling(int playerNum, float scale) {
    if (playerNum == 1 || playerNum == 2) {
        mLastHitDamageScaling[playerNum == 1 ? 1 : 0] = scale;
    }
}

void TrainingModeRecord::SetTrainingModeLastComboEndingStun(int playerNum, int stun) {
    if (playerNum == 1 || playerNum == 2) {
        mLastComboEndingStun[playerNum == 1 ? 1 : 0] = stun;
    }
}

float TrainingModeRecord::DrawRandom() {
    mRandomState = mRandomState * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so 8 are shifted out. A remainder of 7250
    // gives 7.25.
    return static_cast<float>((mRandomState >> 8) % 10001u) / 1000.0f;
}

int TrainingModeRecord::DrawRange(int lo, int hi) {
    if (hi <= lo) {
        // A single-value or reversed range returns without advancing the sequence.
        return lo;
    }
    mRandomState = mRandomState * 1664525u + 1013904223u;
    // The + 1 makes `hi` reachable: 0 to 1000 takes the remainder of 1001.
    return lo + static_cast<int>((mRandomState >> 8) % static_cast<uint32_t>(hi - lo + 1));
}

void TrainingModeRecord::ResetSavestateBookkeeping() {
    comboWindow = 0;
    savedComboWindow = 0;
    burstWaitFrames = 0;
    savedBurstWaitFrames = 0;
    infiniteStartHits = 0;
    mBlockCount = 0;
    recordingState = kIdle;
    flashFrames = 0;
    messageFrames = 0;
    reversalStartedThisFrame = 0;
    hasTrainingSaveState = 0;
    mIPSTriggeredHitHash = 0;
}

bool TrainingModeRecord::AnySlotRecorded() const {
    for (const Slot& s : slots) {
        if (s.length > 0) {
            return true;
        }
    }
    return false;
}

void TrainingModeRecord::EmptySlot(int slot) {
    if (slot >= 0 && slot < kNumSlots) {
        slots[static_cast<size_t>(slot)] = Slot();
    }
}
