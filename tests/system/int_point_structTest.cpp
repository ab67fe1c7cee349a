#include "system/int_point_struct.h"

#include <string>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"

TEST(int_point_struct, RoundTripsThroughTheFileInFieldOrder) {
    TempDir dir;
    const int_point_struct written = {-7, 123456};
    {
        BufferedWriter writer(dir.file("record.bin"), 0, false);
        written.WriteToFile(writer);
    }
    EXPECT_EQ(dir.read("record.bin").size(), 8u);
    ChunkReader reader;
    reader.Open(dir.file("record.bin"));
    int_point_struct read;
    read.ReadFromFile(reader);
    EXPECT_EQ(read.x, written.x);
    EXPECT_EQ(read.y, written.y);
}

TEST(int_point_struct, ReadHonoursByteSwap) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(dir.write("record.bin", std::string("\x00\x00\x01\x02", 4) + std::string(4, '\0')));
    int_point_struct value;
    value.ReadFromFile(reader);
    EXPECT_EQ(value.x, 0x0102);
}

TEST(int_point_struct, ZeroIsAllZero) {
    EXPECT_EQ(int_point_struct::Zero.x, 0);
    EXPECT_EQ(int_point_struct::Zero.y, 0);
}
