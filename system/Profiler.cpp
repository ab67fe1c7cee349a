/*
 * Rolls the per-frame figures of a timer array and keeps running averages and maxima of them. Tick
 * opens a frame by moving the current values to the last ones, UpdateStats closes it by folding
 * the current values into the statistics, and PrintInfo prints the timer tree. UpdateStats has to
 * run before the next Tick, which zeroes the values it reads.
 */
#include "system/Profiler.h"

#include <algorithm>
#include <string>

#include "system/FrameClock.h"
#include "system/ZOutput.h"

Profiler* Profiler::s_pProfiler = nullptr;

Profiler::Profiler() {
    const GameState::FrameClock& clock = GameState::GetFrameClock();
    mFrequency = clock.frequency();
    mCounter = clock.counter();
    TimerData& root = mTimers[0];
    root.number = 0;
    root.flag = 1;
    root.name = mRootName;
    mStack[0] = &root;
}

Profiler::~Profiler() = default;

void Profiler::Tick() {
    const GameState::FrameClock& clock = GameState::GetFrameClock();
    const uint64_t now = clock.counter();
    const uint64_t ticks = now >= mCounter ? now - mCounter : 0;
    // Uses the frequency stored with the earlier counter; a counter that went backwards counts as
    // 0 seconds.
    const float dt =
        static_cast<float>(static_cast<double>(ticks) / static_cast<double>(mFrequency));
    mFrequency = clock.frequency();
    mCounter = now;
    mResetCountdown -= dt;
    for (int i = 0; i < mNumTimers; ++i) {
        TimerData& timer = mTimers[i];
        timer.start = -1.0f;
        timer.lastMs = timer.ms;
        timer.ms = 0.0f;
        timer.lastCalls = timer.calls;
        timer.calls = 0;
    }
    // The countdown starts at 0, so the first Tick clears the maxima; an overshoot is not carried
    // into the next period.
    if (mResetCountdown <= 0.0f) {
        mResetCountdown = mResetPeriod;
        for (int i = 0; i < mNumTimers; ++i) {
            mTimers[i].maximumMs = 0.0f;
            mTimers[i].maximumCalls = 0;
        }
    }
}

void Profiler::UpdateStats() {
    for (int i = 0; i < mNumTimers; ++i) {
        TimerData& timer = mTimers[i];
        timer.maximumMs = std::max(timer.maximumMs, timer.ms);
        timer.maximumCalls = std::max(timer.maximumCalls, timer.calls);
        // Each frame weighs 1/60: from an average of 0, a 6 ms frame gives 0.1 ms.
        timer.averageMs = (timer.averageMs * 59.0f + timer.ms) / 60.0f;
        timer.averageCalls = (timer.averageCalls * 59.0f + static_cast<float>(timer.calls)) / 60.0f;
    }
}

void Profiler::PrintInfo() {
    ZOutputFunc("---ProfilerDump-----------------\n");
    PrintHelperRecursive(&mTimers[0], 0);
    ZOutputFunc("--------------------------------\n");
}

void Profiler::PrintHelperRecursive(TimerData* timer, int indent) {
    // Siblings are walked by the loop and children by recursion, so the call depth follows the
    // tree's depth.
    for (; timer != nullptr; timer = timer->next) {
        const std::string padding(static_cast<size_t>(indent), ' ');
        ZOutputFunc("%s%s ms %3.3f avgms %3.3f, maxms %3.3f, #calls %d\n", padding.c_str(),
                    timer->name, timer->ms, timer->averageMs, timer->maximumMs, timer->lastCalls);
        PrintHelperRecursive(timer->child, indent + 1);
    }
}
