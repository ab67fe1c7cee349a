/*
 * Checks the stored form of float_rect_struct, four floats in a fixed order, and its Zero
 * constant.
 */
#include "system/float_rect_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/system/RecordFile.h"

TEST(float_rect_struct, RoundTripsInFieldOrder) {
    ExpectRoundTrip<float_rect_struct>({0.5f, 2.0f, -3.25f, 1e6f});
}

TEST(float_rect_struct, ReadHonoursByteSwap) {
    // Twelve zero bytes fill the first three fields, so the big-endian 1.0f that follows must land
    // in right, the last one.
    const float_rect_struct read =
        ReadSwapped<float_rect_struct>(std::string(12, '\0') + std::string("\x3F\x80\x00\x00", 4));
    EXPECT_EQ(read.right, 1.0f);
    EXPECT_EQ(read.top, 0);
}

TEST(float_rect_struct, ZeroIsAllZero) {
    EXPECT_TRUE(float_rect_struct::Zero.top == 0 && float_rect_struct::Zero.bottom == 0 &&
                float_rect_struct::Zero.left == 0 && float_rect_struct::Zero.right == 0);
}
