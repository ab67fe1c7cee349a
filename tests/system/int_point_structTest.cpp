/*
 * Checks the stored form of int_point_struct, x before y, and its Zero constant.
 */
#include "system/int_point_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/system/RecordFile.h"

TEST(int_point_struct, RoundTripsInFieldOrder) {
    ExpectRoundTrip<int_point_struct>({-7, 123456});
}

TEST(int_point_struct, ReadHonoursByteSwap) {
    // The second four bytes are big-endian 0x0102, or 258; without the swap y would differ.
    const int_point_struct read =
        ReadSwapped<int_point_struct>(std::string(4, '\0') + std::string("\x00\x00\x01\x02", 4));
    EXPECT_EQ(read.y, 0x0102);
    EXPECT_EQ(read.x, 0);
}

TEST(int_point_struct, ZeroIsAllZero) {
    EXPECT_TRUE(int_point_struct::Zero.x == 0 && int_point_struct::Zero.y == 0);
}
