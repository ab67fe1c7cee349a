/*
 * Holds the one clock that the frame loop uses, as a replaceable set of function pointers starting
 * with the system's own.
 */
#include "system/FrameClock.h"

#include <unistd.h>

#include <SDL.h>

namespace GameState {
namespace {

void SleepWholeMs(int ms) {
    // A negative value would become a huge unsigned sleep in the cast; 16 ms becomes 16000
    // microseconds.
    if (ms > 0) {
        usleep(static_cast<useconds_t>(ms) * 1000u);
    }
}

constexpr FrameClock kSystemClock{&SDL_GetPerformanceCounter, &SDL_GetPerformanceFrequency,
                                  &SleepWholeMs};
FrameClock gClock = kSystemClock;

}  // namespace

const FrameClock& GetFrameClock() {
    return gClock;
}
void SetFrameClock(const FrameClock& clock) {
    gClock = clock;
}
void ResetFrameClock() {
    gClock = kSystemClock;
}

}  // namespace GameState
