/*
 * Checks an input file built on a stream that is already open, so that what was opened is what
 * gets read, whatever happens to its path later. The readers it hands out share that one stream,
 * yet each must continue from its own position.
 */
#include "system/File/HeldInputFile.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "system/File/FileIO.h"
#include "tests/common/TempDir.h"

namespace {

boost::shared_ptr<FILE> Open(const std::string& path) {
    return boost::shared_ptr<FILE>(std::fopen(path.c_str(), "rb"), &std::fclose);
}

std::string Read(mv::binary_reader& reader, size_t n) {
    std::string bytes(n, '\0');
    mv::read_bytes(reader, &bytes[0], n);
    return bytes;
}

TEST(HeldInputFile, ReadsTheOpenedFileAfterItsPathIsReplaced) {
    TempDir dir;
    const std::string path = dir.write("pkg.gfs", "checked content");
    const auto file = held_input_file(Open(path), path);
    ASSERT_TRUE(file);
    const std::string replacement = dir.write("other.gfs", "swapped content");
    // The rename changes only what the path leads to; the open stream stays with the old file.
    // Both texts are 15 bytes long, so only the content can tell them apart.
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
    EXPECT_EQ(Read(*file->open_read(0), 15), "checked content");
    EXPECT_EQ(file_name(*file), path);
}

TEST(HeldInputFile, ReadersKeepTheirOwnPositionsOnTheSharedStream) {
    TempDir dir;
    std::string content;
    for (int i = 0; i < 200000; ++i) {
        content += static_cast<char>('a' + i % 26);
    }
    const std::string path = dir.write("big.bin", content);
    const auto file = held_input_file(Open(path), path);
    ASSERT_TRUE(file);
    const auto first = file->open_read(0);
    const auto second = file->open_read(100000);
    // The reads alternate, so each reader must return to its own place. The second stops at
    // 170000, where the letter is m, while the first must resume at 70000 with i, so a mixed-up
    // position shows at once.
    EXPECT_EQ(Read(*first, 70000), content.substr(0, 70000));
    EXPECT_EQ(Read(*second, 70000), content.substr(100000, 70000));
    EXPECT_EQ(Read(*first, 70000), content.substr(70000, 70000));
    EXPECT_EQ(Read(*second, 30000), content.substr(170000, 30000));
    char byte = 0;
    EXPECT_THROW(mv::read_bytes(*second, &byte, 1), mv::x_eof);
    // Opening one byte past the end fails straight away with x_file_eof, whereas reading on at the
    // end gives x_eof.
    EXPECT_THROW(file->open_read(200001), mv::x_file_eof);
}

TEST(HeldInputFile, OnlyAnOpenRegularFileCanBeHeld) {
    TempDir dir;
    EXPECT_FALSE(held_input_file(boost::shared_ptr<FILE>(), dir.file("none")));
    // On Linux fopen can open a directory for reading, so a non-null stream is not enough to be
    // accepted.
    EXPECT_FALSE(held_input_file(Open(dir.path()), dir.path()));
}

}  // namespace
