#include "system/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/common/TempDir.h"

namespace {

bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

TEST(AtomicFile, WriteReplacesTheWholeFile) {
    TempDir dir;
    dir.write("save.bin", "a much longer old content");
    const std::string bytes("new\0bytes", 9);
    ASSERT_TRUE(AtomicFile::Write(dir.file("save.bin"), bytes.data(), bytes.size()));
    EXPECT_EQ(dir.read("save.bin"), bytes);
    EXPECT_FALSE(Exists(AtomicFile::TemporaryPath(dir.file("save.bin"))));
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    dir.write("save.bin", "old");
    // A folder in the way of the temporary file makes the write fail before the rename.
    ASSERT_EQ(mkdir(AtomicFile::TemporaryPath(dir.file("save.bin")).c_str(), 0700), 0);
    int error = 0;
    EXPECT_FALSE(AtomicFile::Write(dir.file("save.bin"), "new", 3, &error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(dir.read("save.bin"), "old");
}

TEST(AtomicFile, CopyNeedsAReadableSource) {
    TempDir dir;
    dir.write("target", "kept");
    EXPECT_FALSE(AtomicFile::Copy(dir.file("missing"), dir.file("target")));
    EXPECT_EQ(dir.read("target"), "kept");

    const std::string big(10000, 'x');
    dir.write("source", big + "end");
    ASSERT_TRUE(AtomicFile::Copy(dir.file("source"), dir.file("target")));
    EXPECT_EQ(dir.read("target"), big + "end");
    ASSERT_TRUE(AtomicFile::Copy(dir.file("source"), dir.file("fresh")));
    EXPECT_EQ(dir.read("fresh"), big + "end");
}

TEST(AtomicFile, ReplacingAFileKeepsItsMode) {
    TempDir dir;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0400)}) {
        dir.write("save.bin", "old");
        dir.write("source", "copied");
        ASSERT_EQ(chmod(dir.file("save.bin").c_str(), mode), 0);
        ASSERT_TRUE(AtomicFile::Write(dir.file("save.bin"), "new", 3)) << std::oct << mode;
        struct stat status;
        ASSERT_EQ(stat(dir.file("save.bin").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(dir.read("save.bin"), "new");

        ASSERT_TRUE(AtomicFile::Copy(dir.file("source"), dir.file("save.bin")));
        ASSERT_EQ(stat(dir.file("save.bin").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(dir.read("save.bin"), "copied");
        ASSERT_EQ(chmod(dir.file("save.bin").c_str(), 0600), 0);
    }
}

}  // namespace
