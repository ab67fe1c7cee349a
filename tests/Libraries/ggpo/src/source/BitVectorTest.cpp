/*
 * Tests the bit helpers. Each call works at the offset and moves it on, by one for a single bit
 * and by nine for a nibblet, so the offset is set back before reading.
 */
#include "Libraries/ggpo/src/source/BitVector.h"

#include <gtest/gtest.h>

using namespace ggpo;

TEST(BitVector, BitsGoLeastSignificantFirst) {
    unsigned char vector[2] = {0xFF, 0x00};
    int offset = 0;
    BitVector_ClearBit(vector, &offset);
    BitVector_SetBit(vector, &offset);
    // Offset 9 is bit 1 of the second byte, hence 0x02 below.
    offset = 9;
    BitVector_SetBit(vector, &offset);
    EXPECT_EQ(offset, 10);
    EXPECT_EQ(vector[0], 0xFE);
    EXPECT_EQ(vector[1], 0x02);
    offset = 0;
    EXPECT_EQ(BitVector_ReadBit(vector, &offset), 0);
    EXPECT_EQ(BitVector_ReadBit(vector, &offset), 1);
    EXPECT_EQ(offset, 2);
}

TEST(BitVector, NibbletsAreNineBitsAndRoundTrip) {
    for (int value : {0, 1, 19, 255, 256, 511}) {
        unsigned char vector[4] = {};
        // From bit 3 the nine bits reach bit 11 and so cross a byte boundary.
        int offset = 3;
        BitVector_WriteNibblet(vector, value, &offset);
        EXPECT_EQ(offset, 12);
        offset = 3;
        EXPECT_EQ(BitVector_ReadNibblet(vector, &offset), value);
        EXPECT_EQ(offset, 12);
    }
    unsigned char vector[2] = {};
    int offset = 0;
    BitVector_WriteNibblet(vector, 19, &offset);
    // 19 = 1,1,0,0,1,0,0,0,0 from the least significant bit.
    EXPECT_EQ(vector[0], 0x13);
    EXPECT_EQ(vector[1], 0x00);
}
