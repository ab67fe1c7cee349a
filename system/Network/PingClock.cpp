/*
 * Keeps the current time source in one atomic function pointer, starting with the SDL performance
 * counter, so that a source swapped in on one thread is seen by readers on another.
 */
#include "system/Network/PingClock.h"

#include <atomic>

#include <SDL.h>

namespace {

double PerformanceCounterMs() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / frequency;
}

std::atomic<PingClock::Source> gSource{&PerformanceCounterMs};

}  // namespace

double PingClock::NowMs() {
    return gSource.load(std::memory_order_acquire)();
}

void PingClock::SetSource(Source source) {
    gSource.store(source != nullptr ? source : &PerformanceCounterMs, std::memory_order_release);
}
