/*
 * Checks that AtomicFile swaps a file's content in one step: a write or copy either replaces the
 * whole target or leaves the old one as it was, with no temporary left behind. Each test works in
 * its own TempDir and reads the result back from disk. The failure test changes process-wide
 * limits and signal handling, so it has to put both back before it ends.
 */
#include "system/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

TEST(AtomicFile, WriteReplacesTheWholeFile) {
    TempDir dir;
    dir.write("save.bin", "a much longer old content");
    // The explicit length keeps the zero byte inside the string: 3 + 1 + 5 = 9 bytes. Built from
    // the literal alone it would stop at "new".
    const std::string bytes("new\0bytes", 9);
    ASSERT_TRUE(AtomicFile::Write(dir.file("save.bin"), bytes.data(), bytes.size()));
    EXPECT_EQ(dir.read("save.bin"), bytes);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"save.bin"});
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    dir.write("save.bin", "old");
    // A file size limit, as a full disk, makes the write fail before the rename.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
    // EFBIG instead.
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // Only the soft limit drops, so the old value can be set again without privileges. Ten bytes
    // cannot fit in 4, while the 3 bytes of "old" do.
    limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    const bool written = AtomicFile::Write(dir.file("save.bin"), "much newer", 10, &error);
    // Restored before the first check, since the limit would also hit files the test run itself
    // writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(dir.read("save.bin"), "old");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(AtomicFile, TemporaryNamesHaveTheirOwnForm) {
    EXPECT_TRUE(AtomicFile::IsTemporaryName("savedata.bin.Ab12Cd.tmp"));
    EXPECT_FALSE(AtomicFile::IsTemporaryName("savedata.bin"));
    // Ending in ".tmp" is not enough: a user's own file must not pass for a leftover.
    EXPECT_FALSE(AtomicFile::IsTemporaryName("notes.tmp"));
    EXPECT_FALSE(AtomicFile::IsTemporaryName(".tmp"));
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
    // 0400 shows that a read-only target is replaced too: a rename needs write permission on the
    // folder, not on the file.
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
        // After the 0400 mode the file would otherwise stay read-only.
        ASSERT_EQ(chmod(dir.file("save.bin").c_str(), 0600), 0);
    }
}

}  // namespace
