/*
 * Checks the stored form of float_point_struct, x before y, and its Zero constant.
 */
#include "system/float_point_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/system/RecordFile.h"

TEST(float_point_struct, RoundTripsInFieldOrder) {
    ExpectRoundTrip<float_point_struct>({1.5f, -0.25f});
}

TEST(float_point_struct, ReadHonoursByteSwap) {
    // 3F 80 00 00 is 1.0f in big-endian order; placed in the second four bytes, it must land in y.
    const float_point_struct read =
        ReadSwapped<float_point_struct>(std::string(4, '\0') + std::string("\x3F\x80\x00\x00", 4));
    EXPECT_EQ(read.y, 1.0f);
    EXPECT_EQ(read.x, 0);
}

TEST(float_point_struct, ZeroIsAllZero) {
    EXPECT_TRUE(float_point_struct::Zero.x == 0 && float_point_struct::Zero.y == 0);
}
