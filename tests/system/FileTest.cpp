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
    EXPECT_EQ(File::GetSize("sub/absent.bin"), 0);
}

TEST_F(FileTest, Exists) {
    mDir.write("here.txt", "x");
    EXPECT_TRUE(File::Exists("here.txt"));
    EXPECT_FALSE(File::Exists("absent.txt"));
}

}  // namespace
