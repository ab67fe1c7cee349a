/*
 * Checks the stored form of int_rect_struct, four integers in a fixed order, and its Zero
 * constant.
 */
#include "system/int_rect_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/system/RecordFile.h"

TEST(int_rect_struct, RoundTripsInFieldOrder) {
    ExpectRoundTrip<int_rect_struct>({10, -20, 30, 40});
}

TEST(int_rect_struct, ReadHonoursByteSwap) {
    // Twelve zero bytes cover the first three fields, so the big-endian 0x0102 must end up in
    // right, the last one.
    const int_rect_struct read =
        ReadSwapped<int_rect_struct>(std::string(12, '\0') + std::string("\x00\x00\x01\x02", 4));
    EXPECT_EQ(read.right, 0x0102);
    EXPECT_EQ(read.top, 0);
}

TEST(int_rect_struct, ZeroIsAllZero) {
    EXPECT_TRUE(int_rect_struct::Zero.top == 0 && int_rect_struct::Zero.bottom == 0 &&
                int_rect_struct::Zero.left == 0 && int_rect_struct::Zero.right == 0);
}
