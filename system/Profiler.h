#pragma once
// The frame profiler: a tree of named timers with per-frame, average and maximum times and call
// counts. Only the root timer exists (nothing starts further timers), so its observable work is
// the tick at the start of a frame, the statistics at its end and the print format. One instance,
// Profiler::s_pProfiler, owned by GameState from Init to DeInit. Main thread only.

#include <cstdint>

class Profiler {
public:
    struct TimerData {
        int number = 0;
        int flag = 0;
        const char* name = nullptr;
        float start = -1.0f;
        float lastMs = 0.0f;
        float ms = 0.0f;
        float averageMs = 0.0f;
        float maximumMs = 0.0f;
        int lastCalls = 0;
        int calls = 0;
        float averageCalls = 0.0f;
        int maximumCalls = 0;
        TimerData* next = nullptr;
        TimerData* child = nullptr;
    };

    static constexpr int kMaxTimers = 2048;
    static constexpr int kMaxStack = 128;
    static constexpr float kResetPeriodSeconds = 5.0f;

    Profiler();
    virtual ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // Start of a frame: rolls the per-frame values; every 5 s of clock time clears the maxima.
    void Tick();
    // End of a frame: maxima and running averages (about 60 frames).
    void UpdateStats();
    void PrintInfo();
    void PrintHelperRecursive(TimerData* timer, int indent);

    const TimerData& GetTimer(int index) const { return mTimers[index]; }
    int GetNumTimers() const { return mNumTimers; }

    static Profiler* s_pProfiler;

private:
    uint64_t mFrequency = 1;
    uint64_t mCounter = 0;
    [[maybe_unused]] int mRootNumber = 1;  // the root entry's number; only the root exists
    const char* mRootName = "DummyRoot";
    int mNumTimers = 1;
    TimerData mTimers[kMaxTimers];
    TimerData* mStack[kMaxStack] = {};
    [[maybe_unused]] int mStackDepth = 1;  // the root alone is on the stack
    float mResetCountdown = 0.0f;
    float mResetPeriod = kResetPeriodSeconds;
};
