/*
 * Pins the exact number sequence of ZRNG, a 32-bit linear congruential generator, along with the
 * bounds and rounding of the float and integer ranges built on it.
 */
#include "system/ZRNG.h"

#include <gtest/gtest.h>

TEST(ZRNG, SeededConstructorWarmsUpFiftySteps) {
    EXPECT_EQ(ZRNG(5).GetSeed(), 2125927515u);
    ZRNG plain;
    plain.SetSeed(5);
    EXPECT_EQ(plain.GetSeed(), 5u);
}

TEST(ZRNG, StepAndResultBits) {
    ZRNG rng;
    rng.SetSeed(0);
    // state 12345 -> bits 16..30 are 0; then 12345 * 1103515245 + 12345.
    EXPECT_EQ(rng.GetRand(), 0);
    // GetRand returns bits of the current state and then advances it, so the new state shows only
    // in the second call. Unsigned arithmetic wraps at 32 bits as the generator needs.
    const uint32_t next = 12345u * 1103515245u + 12345u;
    EXPECT_EQ(rng.GetRand(), static_cast<int>((next >> 16) & 0x7FFF));
}

TEST(ZRNG, SetSeedFromAnotherContinuesItsSequence) {
    ZRNG a(1234);
    a.GetRand();
    ZRNG b;
    // SetSeed takes the state as it is; passing it to the constructor would add the warm-up steps
    // and break the match.
    b.SetSeed(a.GetSeed());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.GetRand(), b.GetRand());
    }
}

TEST(ZRNG, RangesStayInBounds) {
    ZRNG rng(99);
    for (int i = 0; i < 2000; ++i) {
        const int r = rng.GetRand();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
        EXPECT_EQ(rng.IRange(0, 1), 0);
        EXPECT_EQ(rng.IRange(3, 3), 3);
        EXPECT_EQ(rng.FRange(1.0f, 1.0f), 1.0f);
        // The second bound is excluded in both directions: 10 to 20 gives 10..19, and 20 to 10
        // gives 20..11.
        const int32_t up = rng.IRange(10, 20);
        EXPECT_GE(up, 10);
        EXPECT_LE(up, 19);
        const int32_t down = rng.IRange(20, 10);
        EXPECT_GE(down, 11);
        EXPECT_LE(down, 20);
        const float f = rng.FRange(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LT(f, 3.0f);
    }
}

TEST(ZRNG, RangesUseTheExactSinglePrecisionFormula) {
    ZRNG a(7);
    ZRNG b(7);
    const float r = static_cast<float>(b.GetRand());
    EXPECT_EQ(a.FRange(0.5f, 10.25f), 0.5f + (10.25f - 0.5f) * (r * (1.0f / 32768.0f)));
    const float r2 = static_cast<float>(b.GetRand());
    EXPECT_EQ(a.IRange(-100, 1000),
              -100 + static_cast<int32_t>((r2 * (1.0f / 32768.0f)) * 1100.0f));
}
