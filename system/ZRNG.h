#pragma once
// Linear congruential generator behind every random choice in the game. Its exact arithmetic is
// part of the replay and online formats: two generators with equal state give equal sequences.
// Plain value type; savestates copy it with its owner. Not thread-safe.

#include <cstdint>

class ZRNG final {
public:
    // Seeds from the processor-time counter, then warms up (differs per run).
    ZRNG();
    // Seeds with `seed`, then warms up by 50 steps.
    explicit ZRNG(uint32_t seed);

    // Sets the state with no warm-up, so SetSeed(other.GetSeed()) continues other's sequence.
    void SetSeed(uint32_t seed) { mState = seed; }
    uint32_t GetSeed() const { return mState; }

    // 0 .. 32767.
    int GetRand();
    // a + (b - a) * r / 32768 in single precision.
    float FRange(float a, float b);
    // a + trunc(r / 32768 * (b - a)); for a < b in a .. b - 1.
    int32_t IRange(int32_t a, int32_t b);

private:
    uint32_t Step();

    uint32_t mState;
};
