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
    return static_cast<float>((mRandomState >> 8) % 10001u) / 1000.0f;
}
