/*
 * Tests the input record: filling it from bytes with or without a slot offset, refusing sizes that
 * do not fit, comparing and printing. Each test fills its inputs through init, then checks the
 * fields or results.
 */
#include "Libraries/ggpo/src/source/GameInput.h"

#include <gtest/gtest.h>

using ggpo::GameInput;

TEST(GameInput, InitCopiesBytesAndZeroesTheRest) {
    GameInput input;
    // Dirties a byte beyond the three copied ones, so the last check shows that init clears the
    // rest of the array.
    input.bits[40] = 0xFF;
    const unsigned char bytes[3] = {1, 2, 3};
    ASSERT_TRUE(input.init(7, bytes, 3));
    EXPECT_EQ(input.frame, 7);
    EXPECT_EQ(input.size, 3);
    EXPECT_EQ(input.bits[2], 3);
    EXPECT_EQ(input.bits[3], 0);
    EXPECT_EQ(input.bits[40], 0);
}

TEST(GameInput, InitWithOffsetFillsThatPlayersSlot) {
    GameInput input;
    unsigned char bytes[20];
    for (int i = 0; i < 20; ++i) {
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
    // The offset counts in slots of the given size: slot 1 of 20 bytes covers bytes 20 to 39.
    ASSERT_TRUE(input.init(3, bytes, 20, 1));
    EXPECT_EQ(input.bits[19], 0);
    EXPECT_EQ(input.bits[20], 1);
    EXPECT_EQ(input.bits[39], 20);
}

TEST(GameInput, InitRefusesSlotsOutsideTheFortyEightBytes) {
    const unsigned char bytes[48] = {9};
    // A slot fits when size * (offset + 1) is at most 48: 20 at offset 2 would need 60 bytes,
    // while 16 at offset 2 ends exactly at 48.
    const struct {
        int size;
        int offset;
        bool fits;
    } cases[] = {{48, 0, true}, {49, 0, false}, {-1, 0, false}, {20, 2, false},
                 {16, 2, true}, {24, 1, true},  {1, -1, false}};
    for (const auto& c : cases) {
        GameInput input;
        EXPECT_EQ(input.init(0, bytes, c.size, c.offset), c.fits) << c.size << " @" << c.offset;
        if (!c.fits) {
            EXPECT_EQ(input.size, 0);
        }
    }
}

TEST(GameInput, EqualComparesFrameSizeAndBytes) {
    const unsigned char a[2] = {1, 2};
    const unsigned char b[2] = {1, 3};
    GameInput base;
    base.init(5, a, 2);
    GameInput other_frame;
    other_frame.init(6, a, 2);
    GameInput other_bits;
    other_bits.init(5, b, 2);
    GameInput other_size;
    other_size.init(5, a, 1);
    // Passing true leaves the frame number out of the comparison; size and bytes still count.
    EXPECT_TRUE(base.equal(base, false));
    EXPECT_FALSE(base.equal(other_frame, false));
    EXPECT_TRUE(base.equal(other_frame, true));
    EXPECT_FALSE(base.equal(other_bits, true));
    EXPECT_FALSE(base.equal(other_size, true));
}

TEST(GameInput, DescListsSetBits) {
    GameInput input;
    // 0x05 sets bits 0 and 2; 0x80 in the second byte sets bit 8 + 7 = 15.
    const unsigned char bytes[2] = {0x05, 0x80};
    input.init(12, bytes, 2);
    EXPECT_EQ(input.desc(true), "(frame:12 size:2  0  2 15 )");
    EXPECT_EQ(input.desc(false), "(size:2  0  2 15 )");
}
