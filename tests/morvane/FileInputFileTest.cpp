/*
 * Checks that an input file on disk hands out readers with positions of their own, starting at a
 * given offset, and that a missing file is reported when the input file is created.
 */
#include <string>

#include <gtest/gtest.h>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestStreams.h"

TEST(FileInputFile, IndependentReadersAtOffsets) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        // The letters repeat every 26 bytes, so offset 600 begins with 'c' and offset 0 with 'a',
        // and a wrong start shows.
        bytes += static_cast<char>('a' + i % 26);
    }
    const std::string path = dir.write("k.bin", bytes);
    auto file = mv::file_input_file(path, "rb");
    EXPECT_EQ(file->size(), 1000u);
    EXPECT_EQ(mv::input_file_name(*file), path);
    auto first = file->open_read(600);
    auto second = file->open_read(0);
    char out[10];
    // Reads from the second reader first; a position shared by both would spoil the first reader's
    // result below.
    mv::read_bytes(*second, out, 10);
    EXPECT_EQ(std::string(out, 10), bytes.substr(0, 10));
    EXPECT_EQ(ReadAll(*first), bytes.substr(600));
    EXPECT_EQ(first->read(out, 10), 0u);
    EXPECT_EQ(ReadAll(*file->open_read(1000)), "");
    // An offset past the end gives an empty reader, just like one at the end.
    EXPECT_EQ(ReadAll(*file->open_read(1001)), "");
}

TEST(FileInputFile, MissingFileFailsAtCreation) {
    TempDir dir;
    EXPECT_THROW(mv::file_input_file(dir.file("none.bin"), "rb"), mv::x_file_open);
}
