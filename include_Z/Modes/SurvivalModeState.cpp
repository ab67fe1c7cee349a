/*
 * Keeps the running values of a survival run: Restore closes a won fight by raising the win count
 * and the carried life, and that count then raises DamageModifier and shrinks later restores.
 */
#include "include_Z/Modes/SurvivalModeState.h"

#include <algorithm>

#include "morvane/poison_clock.h"

void SurvivalModeState::Start() {
    // currentNode is left as it is here; Clear resets it.
    carriedHealth = {};
    wins = 0;
    active = true;
    firstLap = true;
    restoreDone = false;
}

void SurvivalModeState::Clear() {
    carriedHealth = {};
    wins = 0;
    currentNode = -1;
    active = false;
    firstLap = false;
    restoreDone = false;
}

float SurvivalModeState::DamageModifier() const {
    if (currentNode < 0) {
        return 1.0f;
    }
    float factor = 1.0f + 0.01f * static_cast<float>(wins);
    // With 10 wins at node 100 the factor is 1 + 0.10 + 0.25 = 1.35.
    if (currentNode == kBossNode) {
        factor += 0.25f;
    } else if (currentNode == kFinalBossNode) {
        factor += 0.4f;
    }
    return std::min(factor, 6.0f);
}

float SurvivalModeState::Restore(int32_t roundTimer, const std::array<bool, 3>& present,
                                 const std::array<float, 3>& life,
                                 const std::array<float, 3>& maxLife) {
    // Counted first, so this win already lowers the share: 12375 units (99 seconds) halve to 49,
    // and a fourth win leaves 45 percent.
    ++wins;
    const int halfSecondsLeft = roundTimer / (2 * kTimerUnitsPerSecond);
    const float share = std::max(static_cast<float>(halfSecondsLeft - wins) / 100.0f, 0.05f);
    for (size_t i = 0; i < present.size(); ++i) {
        if (!present[i]) {
            continue;
        }
        // A maximum of zero counts as full life, avoiding the division.
        float fraction = maxLife[i] > 0.0f ? std::max(life[i], 0.1f) / maxLife[i] : 1.0f;
        if (fraction < 1.0f) {
            fraction += share;
        }
        carriedHealth[i] = std::min(fraction, 1.0f);
    }
    restoreDone = true;
    firstLap = false;
    return share;
}
