/*
 * Exercises a reader over a stdio stream, opened either from a path or from a stream the caller
 * supplies. The tests fix how the end of the file is reported: read returns 0, skip may come up
 * short once, and read_bytes raises.
 */
#include "morvane/file_reader_.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/stdio.h"
#include "tests/common/TempDir.h"

TEST(FileReader, CleanEndReadsAsZero) {
    TempDir dir;
    auto reader = mv::file_reader(dir.write("ten.bin", "0123456789"), "rb");
    char out[16];
    EXPECT_EQ(reader->read(out, 16), 10u);
    EXPECT_EQ(std::string(out, 10), "0123456789");
    EXPECT_EQ(reader->read(out, 16), 0u);
    EXPECT_EQ(reader->read(out, 16), 0u);
}

TEST(FileReader, SkipStopsAtTheEnd) {
    TempDir dir;
    const auto stream = mv::fopen(dir.write("ten.bin", "0123456789").c_str(), "rb");
    auto reader = mv::file_reader(stream);
    mv::skip_bytes(*reader, 8);
    // Two of ten bytes are left, so a skip of 5 reports 2. Only a skip that starts at the end
    // raises.
    EXPECT_EQ(reader->skip(5), 2u);
    EXPECT_EQ(mv::ftell(stream), 10u);
    EXPECT_THROW(reader->skip(1), mv::x_file_eof);
}

TEST(FileReader, ZeroCountsTouchNothing) {
    TempDir dir;
    const auto stream = mv::fopen(dir.write("ten.bin", "0123456789").c_str(), "rb");
    auto reader = mv::file_reader(stream);
    EXPECT_EQ(reader->skip(0), 0u);
    // With a count of 0 the buffer may be null, and the position checked below stays at 0.
    EXPECT_EQ(reader->read(nullptr, 0), 0u);
    EXPECT_EQ(mv::ftell(stream), 0u);
}

TEST(FileReader, ReadBytesPastTheEndFails) {
    TempDir dir;
    auto reader = mv::file_reader(dir.write("three.bin", "abc"), "rb");
    char out[5];
    EXPECT_THROW(mv::read_bytes(*reader, out, 5), mv::x_eof);
}

TEST(FileReader, CallerStreamStaysOpen) {
    TempDir dir;
    FILE* file = std::fopen(dir.write("a.bin", "ab").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    {
        auto reader = mv::file_reader(file);
        char out[1];
        EXPECT_EQ(reader->read(out, 1), 1u);
    }
    // The reader is gone but the stream is still usable, and it stands right after the one byte
    // requested, so nothing was read ahead.
    EXPECT_EQ(std::fgetc(file), 'b');
    std::fclose(file);
}

TEST(FileReader, MissingFileFailsToOpen) {
    TempDir dir;
    EXPECT_THROW(mv::file_reader(dir.file("none"), "rb"), mv::x_file_open);
}
