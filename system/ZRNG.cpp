/*
 * Advances a 32-bit state by multiply and add and makes integers and floats from 15 bits of it.
 * Each draw takes exactly one step, so the number and order of calls fix the sequence.
 */
#include "system/ZRNG.h"

#include <ctime>

namespace {
constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kIncrement = 12345u;
constexpr int kWarmUpSteps = 50;
constexpr float kInv32768 = 1.0f / 32768.0f;  // 2^-15, exact
}  // namespace

ZRNG::ZRNG() : ZRNG(static_cast<uint32_t>(clock())) {}

ZRNG::ZRNG(uint32_t seed) : mState(seed) {
    for (int i = 0; i < kWarmUpSteps; ++i) {
        mState = mState * kMultiplier + kIncrement;
    }
}

uint32_t ZRNG::Step() {
    mState = mState * kMultiplier + kIncrement;
    // Keeps bits 16 to 30, because the low bits of such a generator repeat after short periods.
    return (mState >> 16) & 0x7FFFu;
}

int ZRNG::GetRand() {
    return static_cast<int>(Step());
}

float ZRNG::FRange(float a, float b) {
    const float r = static_cast<float>(Step());
    const float d = b - a;
    const float f = r * kInv32768;
    return a + d * f;
}

int32_t ZRNG::IRange(int32_t a, int32_t b) {
    const float r = static_cast<float>(Step());
    // The difference wraps like the 32-bit arithmetic it stands for.
    const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    const float x = (r * kInv32768) * static_cast<float>(n);
    // Truncates toward zero: a = 0, b = 4, r = 32767 gives 3.9999 and so 3.
    const int32_t offset = static_cast<int32_t>(x);
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(offset));
}
