#include "system/float_point_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

TEST(float_point_struct, RoundTripsThroughTheFileInFieldOrder) {
    TempDir dir;
    const float_point_struct written = {1.5f, -0.25f};
    {
        BufferedWriter writer(dir.file("record.bin"), 0, false);
        written.WriteToFile(writer);
    }
    EXPECT_EQ(dir.read("record.bin").size(), 8u);
    ChunkReader reader;
    reader.Open(dir.file("record.bin"));
    float_point_struct read;
    read.ReadFromFile(reader);
    EXPECT_EQ(read.x, written.x);
    EXPECT_EQ(read.y, written.y);
}

TEST(float_point_struct, ReadHonoursByteSwap) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(dir.write("record.bin", std::string("\x3F\x80\x00\x00", 4) + std::string(4, '\0')));
    float_point_struct value;
    value.ReadFromFile(reader);
    EXPECT_EQ(value.x, 1.0f);
}

TEST(float_point_struct, ZeroIsAllZero) {
    EXPECT_EQ(float_point_struct::Zero.x, 0);
    EXPECT_EQ(float_point_struct::Zero.y, 0);
}
