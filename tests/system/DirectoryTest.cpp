/*
 * Checks creating folders on disk, one level at a time or as a whole path.
 */
#include "system/Directory.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"

namespace {

TEST(Directory, CreateAllMakesEveryMissingFolder) {
    TempDir dir;
    // One existing parent makes the path below a mix of present and missing folders.
    std::filesystem::create_directory(dir.file("a"));
    EXPECT_TRUE(Directory::CreateAll(dir.file("a/b/c")));
    EXPECT_TRUE(Directory::Exists(dir.file("a/b")));
    EXPECT_TRUE(Directory::Exists(dir.file("a/b/c")));
    // A trailing separator is fine, and existing folders are not an error.
    EXPECT_TRUE(Directory::CreateAll(dir.file("a/b/c/")));
}

TEST(Directory, CreateAllReportsAFolderItCannotMake) {
    TempDir dir;
    dir.write("file", "x");
    // A plain file stands where a parent folder is needed.
    EXPECT_FALSE(Directory::CreateAll(dir.file("file/sub")));
}

TEST(Directory, CreateAcceptsAnExistingFolder) {
    TempDir dir;
    EXPECT_TRUE(Directory::Create(dir.file("new")));
    EXPECT_TRUE(Directory::Create(dir.file("new")));
    // Create makes a single level, so a missing parent is a failure.
    EXPECT_FALSE(Directory::Create(dir.file("missing/new")));
}

}  // namespace
