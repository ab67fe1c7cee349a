#include "include_Z/Modes/SurvivalModeState.h"

#include "morvane/poison_clock.h"

void SurvivalModeState::Start() {
    carriedHealth = {};
    wins = 0;
    active = true;
    firstLap = true;
    restoreDone = false;
}

void SurvivalModeState::Clear() {
    carriedHealth = {};
    wins = 0;
    active = false;
    firstLap = false;
    restoreDone = false;
}
