/*
 * Checks that the random generator refuses to read before InitializePRNG has returned 0, and that
 * separate generators, or successive reads of one, give different bytes.
 */
#include "system/FortunaPrng.h"

#include <gtest/gtest.h>

#include <array>

TEST(FortunaPrng, ReadsOnlyOnceStarted) {
    FortunaPrng prng;
    std::array<uint8_t, 16> bytes{};
    EXPECT_FALSE(prng.Read(bytes.data(), bytes.size()));
    ASSERT_EQ(prng.InitializePRNG(), 0);
    EXPECT_TRUE(prng.Read(bytes.data(), bytes.size()));
}

TEST(FortunaPrng, GeneratorsAreSeededApart) {
    FortunaPrng first;
    FortunaPrng second;
    ASSERT_EQ(first.InitializePRNG(), 0);
    ASSERT_EQ(second.InitializePRNG(), 0);
    std::array<uint8_t, 32> a{};
    std::array<uint8_t, 32> b{};
    ASSERT_TRUE(first.Read(a.data(), a.size()));
    ASSERT_TRUE(second.Read(b.data(), b.size()));
    // With 32 bytes, two random outputs being equal by chance is too unlikely to make the test
    // flaky.
    EXPECT_NE(a, b);
    std::array<uint8_t, 32> next{};
    ASSERT_TRUE(first.Read(next.data(), next.size()));
    EXPECT_NE(a, next);
}
