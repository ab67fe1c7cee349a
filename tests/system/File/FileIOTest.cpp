/*
 * Checks the ways of opening a file for reading: a buffered reader, input files that measure their
 * size and open readers at an offset, and a stream found through the content directories. A
 * missing file throws from fs_binary_reader and fs_input_file, but gives null from qz_input_file
 * and fs_open, so callers must handle both styles.
 */
#include "system/File/FileIO.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "system/VFS.h"
#include "tests/common/TempDir.h"

namespace {

// Reads from offset to the measured end. The offset must not exceed size(), because the unsigned
// subtraction would wrap round to a huge length.
std::string ReadAll(mv::input_file& file, unsigned long offset) {
    std::string bytes(static_cast<size_t>(file.size() - offset), '\0');
    if (!bytes.empty()) {
        mv::read_bytes(*file.open_read(offset), &bytes[0], bytes.size());
    }
    return bytes;
}

TEST(FileIO, BufferedReaderHandsOutOneRefillAtATimeThenFailsAtTheEnd) {
    TempDir dir;
    const std::string path = dir.write("big.bin", std::string(100000, 'b'));
    const auto reader = fs_binary_reader(path, "rb");
    std::string buffer(200000, '\0');
    // One call returns at most one refill of 65536 bytes, so the 100000-byte file needs a second
    // call for the remaining 34464. At the end a request for 0 bytes still succeeds, and only a
    // request for more throws.
    EXPECT_EQ(reader->read(&buffer[0], 200000), 65536u);
    EXPECT_EQ(reader->read(&buffer[0], 200000), 34464u);
    EXPECT_EQ(reader->read(&buffer[0], 0), 0u);
    EXPECT_THROW(reader->read(&buffer[0], 200000), mv::x_file_eof);
}

TEST(FileIO, BufferedReaderOfAMissingFileFailsToOpen) {
    TempDir dir;
    EXPECT_THROW(fs_binary_reader(dir.file("none.bin"), "rb"), mv::x_file_open);
    EXPECT_THROW(fs_input_file(dir.file("none.bin"), "rb"), mv::x_file_open);
}

TEST(FileIO, InputFileKeepsTheSizeItMeasuredAndReadsFromAnOffset) {
    TempDir dir;
    const std::string path = dir.write("grow.txt", "0123456789");
    const auto file = fs_input_file(path, "rb");
    // The file grows to 16 bytes after it was measured, yet size() stays 10, so ReadAll from
    // offset 4 asks for 6 bytes.
    dir.write("grow.txt", "0123456789abcdef");
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(ReadAll(*file, 4), "456789");
    EXPECT_EQ(file_name(*file), path);
}

// An offset the file cannot be positioned at must not quietly read from the start.
TEST(FileIO, ReaderAtAnOffsetThatCannotBeSoughtFails) {
    TempDir dir;
    const auto file = fs_input_file(dir.write("short.txt", "0123456789"), "rb");
    EXPECT_THROW(file->open_read(std::numeric_limits<unsigned long>::max()), mv::x_file_open);
}

TEST(FileIO, QzInputFileIsNullForAMissingFileAndNamesItsPath) {
    TempDir dir;
    EXPECT_FALSE(qz_input_file(dir.file("none.rnd")));
    const std::string path = dir.write("replay.rnd", "replay bytes");
    const auto file = qz_input_file(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 12u);
    EXPECT_EQ(ReadAll(*file, 0), "replay bytes");
    EXPECT_EQ(ReadAll(*file, 7), "bytes");
    EXPECT_EQ(file_name(*file), path);
}

TEST(FileIO, OpenResolvesRelativePathsAgainstTheContentDirectories) {
    TempDir install;
    install.write("Packages/mod/pkg.txt", "2 1 1");
    install.write("Packages/mod/noMainMenu.txt", "mod");
    theVFS.Initialize(install.path());
    theVFS.KickoffContentEnum();
    // The file exists only under Packages/mod, so the bare name opens only if the content
    // directories are searched.
    FILE* file = fs_open("noMainMenu.txt", "rb");
    ASSERT_NE(file, nullptr);
    char text[4] = {};
    EXPECT_EQ(fread_(text, 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_STREQ(text, "mod");
    EXPECT_EQ(fs_open("absent.txt", "rb"), nullptr);
    EXPECT_EQ(fs_full_name("a/b.txt"), "a/b.txt");
    // theVFS outlives the test, so it is initialized again without this test's folder.
    theVFS.Initialize();
}

}  // namespace
