#pragma once
// A frame clock driven by the test: time moves only when the test advances it or the game
// sleeps, and every sleep is recorded. Installs itself for its lifetime.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/FrameClock.h"

class FakeFrameClock final {
public:
    static constexpr uint64_t kFrequency = 1000000;  // microseconds

    FakeFrameClock() {
        sNow = 1000000;
        sSleeps.clear();
        GameState::SetFrameClock({&Counter, &Frequency, &Sleep});
    }
    ~FakeFrameClock() { GameState::ResetFrameClock(); }
    FakeFrameClock(const FakeFrameClock&) = delete;
    FakeFrameClock& operator=(const FakeFrameClock&) = delete;

    void AdvanceMs(double ms) { sNow += static_cast<uint64_t>(ms * 1000.0); }
    double NowSeconds() const { return static_cast<double>(sNow) / kFrequency; }
    const std::vector<int>& Sleeps() const { return sSleeps; }
    // Room for `count` more sleeps, so recording them allocates nothing in a measured stretch.
    void ReserveSleeps(size_t count) { sSleeps.reserve(sSleeps.size() + count); }

private:
    static uint64_t Counter() { return sNow; }
    static uint64_t Frequency() { return kFrequency; }
    static void Sleep(int ms) {
        sSleeps.push_back(ms);
        sNow += static_cast<uint64_t>(ms) * 1000u;
    }

    static inline uint64_t sNow = 0;
    static inline std::vector<int> sSleeps;
};
