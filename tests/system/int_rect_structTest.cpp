#include "system/int_rect_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

TEST(int_rect_struct, RoundTripsThroughTheFileInFieldOrder) {
    TempDir dir;
    const int_rect_struct written = {10, -20, 30, 40};
    {
        BufferedWriter writer(dir.file("record.bin"), 0, false);
        written.WriteToFile(writer);
    }
    EXPECT_EQ(dir.read("record.bin").size(), 16u);
    ChunkReader reader;
    reader.Open(dir.file("record.bin"));
    int_rect_struct read;
    read.ReadFromFile(reader);
    EXPECT_EQ(read.top, written.top);
    EXPECT_EQ(read.bottom, written.bottom);
    EXPECT_EQ(read.left, written.left);
    EXPECT_EQ(read.right, written.right);
}

TEST(int_rect_struct, ReadHonoursByteSwap) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(
        dir.write("record.bin", std::string("\x00\x00\x01\x02", 4) + std::string(12, '\0')));
    int_rect_struct value;
    value.ReadFromFile(reader);
    EXPECT_EQ(value.top, 0x0102);
}

TEST(int_rect_struct, ZeroIsAllZero) {
    EXPECT_EQ(int_rect_struct::Zero.top, 0);
    EXPECT_EQ(int_rect_struct::Zero.bottom, 0);
    EXPECT_EQ(int_rect_struct::Zero.left, 0);
    EXPECT_EQ(int_rect_struct::Zero.right, 0);
}
