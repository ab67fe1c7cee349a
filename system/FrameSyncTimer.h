#pragma once
// The mark against which frame and render times are measured, on the frame clock.

#include <cstdint>

class FrameSyncTimer final {
public:
    FrameSyncTimer();
    // Stores the clock's current frequency and counter.
    void Mark();
    // Seconds since the last mark.
    float ElapsedSeconds() const;

private:
    uint64_t mFrequency = 1;
    uint64_t mCounter = 0;
};
