#include "system/FrameSyncTimer.h"

#include "system/FrameClock.h"

FrameSyncTimer::FrameSyncTimer() {
    Mark();
}

void FrameSyncTimer::Mark() {
    const GameState::FrameClock& clock = GameState::GetFrameClock();
    mFrequency = clock.frequency();
    mCounter = clock.counter();
}

float FrameSyncTimer::ElapsedSeconds() const {
    const uint64_t now = GameState::GetFrameClock().counter();
    // The counter is monotonic; a mark taken from another clock must not read as years ahead.
    const uint64_t ticks = now >= mCounter ? now - mCounter : 0;
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(mFrequency));
}
