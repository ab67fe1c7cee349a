#pragma once
// The survival run the scene keeps across its fights: the life each member of the first team
// carries into the next fight, the wins so far, and the run's flags. Copied into fight savestates
// with the rest of the scene's fight values. Main thread only.

#include <array>
#include <cstdint>

// TODO: least form of the survival state: the run's values and their start and clear; the
// end-of-fight flow that writes the carried health and counts wins comes with the arcade end of
// fight, and the current node with the story helper.
struct SurvivalModeState {
    // A run starts (the main menu's survival action).
    void Start();
    // No run (the main menu screen's start); the carried values are forgotten.
    void Clear();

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
