/*
 * Checks file size and existence lookups for paths relative to gCWD, the emulated working
 * directory. The fixture points that global at a temporary folder before each test and puts the
 * old value back afterwards.
 */
#include "system/File.h"

#include <string>

#include <gtest/gtest.h>

#include "system/DirHelper.h"
#include "tests/common/TempDir.h"

namespace {

// Relative paths are resolved against the emulated working directory.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedCwd = gCWD;
        gCWD = mDir.path() + "/";
    }
    void TearDown() override { gCWD = mSavedCwd; }

    TempDir mDir;

private:
    std::string mSavedCwd;
};

TEST_F(FileTest, SizeOfARelativePath) {
    mDir.write("sub/five.bin", "12345");
    EXPECT_EQ(File::GetSize("sub/five.bin"), 5);
    EXPECT_EQ(File::GetSize("sub\\five.bin"), 5);
    // A missing file measures 0 instead of failing, so size alone cannot show that a file exists.
    EXPECT_EQ(File::GetSize("sub/absent.bin"), 0);
}

TEST_F(FileTest, Exists) {
    mDir.write("here.txt", "x");
    EXPECT_TRUE(File::Exists("here.txt"));
    EXPECT_FALSE(File::Exists("absent.txt"));
}

TEST_F(FileTest, AWorkingDirectoryWithoutItsSlashAndAnAbsolutePath) {
    mDir.write("sub/five.bin", "12345");
    // Without the trailing slash, the lookup itself must put a separator between folder and name.
    gCWD = mDir.path();
    EXPECT_TRUE(File::Exists("sub/five.bin"));
    EXPECT_EQ(File::GetSize("sub/five.bin"), 5);
    // A path outside the install directory stays where it is.
    gCWD = "/nonexistent-working-folder/";
    EXPECT_TRUE(File::Exists(mDir.file("sub/five.bin")));
    EXPECT_EQ(File::GetSize(mDir.file("sub/five.bin")), 5);
}

}  // namespace
