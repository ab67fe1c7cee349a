#pragma once
// The clock the frame loop measures and sleeps with. By default SDL's performance counter and
// usleep; tests install their own to drive the pacing deterministically.

#include <cstdint>

namespace GameState {

struct FrameClock {
    uint64_t (*counter)();
    uint64_t (*frequency)();
    // Blocks the main thread for whole milliseconds.
    void (*sleepMs)(int ms);
};

const FrameClock& GetFrameClock();
void SetFrameClock(const FrameClock& clock);
// Back to SDL's counter and usleep.
void ResetFrameClock();

}  // namespace GameState
