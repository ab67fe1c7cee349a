#include "system/float_rect_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

TEST(float_rect_struct, RoundTripsThroughTheFileInFieldOrder) {
    TempDir dir;
    const float_rect_struct written = {0.5f, 2.0f, -3.25f, 1e6f};
    {
        BufferedWriter writer(dir.file("record.bin"), 0, false);
        written.WriteToFile(writer);
    }
    EXPECT_EQ(dir.read("record.bin").size(), 16u);
    ChunkReader reader;
    reader.Open(dir.file("record.bin"));
    float_rect_struct read;
    read.ReadFromFile(reader);
    EXPECT_EQ(read.top, written.top);
    EXPECT_EQ(read.bottom, written.bottom);
    EXPECT_EQ(read.left, written.left);
    EXPECT_EQ(read.right, written.right);
}

TEST(float_rect_struct, ReadHonoursByteSwap) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(
        dir.write("record.bin", std::string("\x3F\x80\x00\x00", 4) + std::string(12, '\0')));
    float_rect_struct value;
    value.ReadFromFile(reader);
    EXPECT_EQ(value.top, 1.0f);
}

TEST(float_rect_struct, ZeroIsAllZero) {
    EXPECT_EQ(float_rect_struct::Zero.top, 0);
    EXPECT_EQ(float_rect_struct::Zero.bottom, 0);
    EXPECT_EQ(float_rect_struct::Zero.left, 0);
    EXPECT_EQ(float_rect_struct::Zero.right, 0);
}
