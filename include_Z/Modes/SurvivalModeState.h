#pragma once
// The survival run the scene keeps across its fights: the life each member of the first team
// carries into the next fight, the wins so far, the table node the run stands at and the run's
// flags; the damage factor that grows with the wins and at the two boss nodes; and the restore
// at the end of a won fight that turns the remaining life (plus a share of the time left) into
// the next fight's carried life. Copied into fight savestates with the rest of the scene's fight
// values. Main thread only.

#include <array>
#include <cstdint>

struct SurvivalModeState {
    static constexpr int kBossNode = 100;
    static constexpr int kFinalBossNode = 180;
    // Round-timer units per displayed second.
    static constexpr int kTimerUnitsPerSecond = 125;

    // A run starts (the main menu's survival action).
    void Start();
    // No run (the main menu screen's start); the carried values are forgotten.
    void Clear();
    // The factor on hit and throw damage: 1 + 0.01 per win, +0.25 at the first boss node and
    // +0.4 at the final one, at most 6; 1 while no survival table is loaded.
    float DamageModifier() const;
    // The end of a won fight: counts the win and, for each present member, carries its life
    // fraction (`life` over `maxLife`, life at least 0.1) plus the restore share into the next
    // fight, capped at full. The share is (half the seconds left, rounded down, minus the wins)
    // percent, at least 5 percent; returned. Ends the first lap.
    float Restore(int32_t roundTimer, const std::array<bool, 3>& present,
                  const std::array<float, 3>& life, const std::array<float, 3>& maxLife);

    // Life fraction each member of the first team carries into the next fight.
    std::array<float, 3> carriedHealth{};
    int32_t wins = 0;
    // The survival table node the run stands at; -1 while no table is loaded.
    int32_t currentNode = -1;
    bool active = false;
    // From the run's start until its first win: no carried health applies yet.
    bool firstLap = false;
    // The end-of-fight flow has applied this fight's restore; cleared as the next fight starts.
    bool restoreDone = false;
};
