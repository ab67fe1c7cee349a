/*
 * Checks how paths are resolved against an emulated working directory, the global string gCWD, and
 * an optional base directory. A DirHelper is built from a path; its methods then move one of the
 * two or resolve the path. Both are shared between tests, so the fixture saves and restores them.
 */
#include "system/DirHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GamePaths.h"
#include "tests/system/NoDisplay.h"

namespace {

// Restores the emulated working directory and the base directory after each test.
class DirHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedCwd = gCWD;
        mSavedBase = DirHelper::GetBaseDir();
    }
    void TearDown() override {
        gCWD = mSavedCwd;
        // With no base directory set before the test there is no value to put back.
        if (mSavedBase) {
            DirHelper::SetBaseDir(*mSavedBase);
        }
    }
    const std::string& Install() const { return GamePaths::GetBaseDirPath(); }

private:
    std::string mSavedCwd;
    std::optional<std::string> mSavedBase;
};

TEST_F(DirHelperTest, StartsAtTheInstallDirectory) {
    EXPECT_EQ(gCWD.substr(0, Install().size()), Install());
}

TEST_F(DirHelperTest, BaseDirFromDataPathLeavesWorkingDirectoryAtInstallDir) {
    gCWD = Install();
    // The double slash leads to the install directory, not to the root of the file system.
    DirHelper helper("//data/");
    helper.SetBaseDirFromFileName();
    EXPECT_EQ(gCWD, Install() + "/");
    ASSERT_TRUE(DirHelper::GetBaseDir().has_value());
    EXPECT_EQ(*DirHelper::GetBaseDir(), Install() + "/data/");
}

TEST_F(DirHelperTest, ChangeDirectoryCases) {
    struct Case {
        std::string start;
        std::string path;
        bool absolute;
        std::string expected;
    };
    const std::string x = Install();
    // Results use forward slashes and end in one. A leading "./" or bare dot is dropped, ".."
    // removes the folder before it, and a "./" further in stays.
    const std::vector<Case> cases = {
        {x + "/", "data01\\temp\\", false, x + "/data01/temp/"},
        {x + "/data01/temp/", x + "/", true, x + "/"},
        {x + "/a/b/", "../c", false, x + "/a/c/"},
        {x + "/", "./sub", false, x + "/sub/"},
        {x + "/", ".sub", false, x + "/sub/"},
        {x + "/", "/abs/elsewhere", true, "/abs/elsewhere/"},
        {x + "/a/", "b/./c", false, x + "/a/b/./c/"},
        // A rooted path replaces the working directory even when given as relative.
        {"/other/", x + "/levels", false, x + "/levels/"},
    };
    for (const Case& c : cases) {
        gCWD = c.start;
        DirHelper::ChangeDirectory(c.path, c.absolute);
        EXPECT_EQ(gCWD, c.expected) << "from " << c.start << " into " << c.path;
    }
}

TEST_F(DirHelperTest, ScopedChangeIntoAFileFolderAndBack) {
    gCWD = Install() + "/";
    DirHelper helper("data01\\temp\\stage.lvl");
    // The target is the file's folder, so stage.lvl is dropped.
    helper.ChangeToNewDir();
    EXPECT_EQ(gCWD, Install() + "/data01/temp/");
    helper.ChangeToOldDir();
    EXPECT_EQ(gCWD, Install() + "/");
}

TEST_F(DirHelperTest, BasePrefixStartsFromTheBaseDirectory) {
    gCWD = Install() + "/";
    DirHelper::SetBaseDir(Install() + "/data/");
    DirHelper helper("!base/ui/menu.ini");
    // The prefix gives way to the base directory, and gCWD plays no part.
    EXPECT_EQ(helper.GetAbsoluteFileNameAsNewStr(), Install() + "/data/ui/menu.ini");
    EXPECT_EQ(gCWD, Install() + "/");
}

TEST_F(DirHelperTest, GetWorkingDirectoryRefusesASmallBuffer) {
    gCWD = "/short/";
    char buffer[8];
    // "/short/" has seven characters and the size excludes the terminating null, so 7 is enough
    // while the buffer itself needs 8 bytes.
    EXPECT_EQ(DirHelper::GetWorkingDirectory(buffer, 7), 0);
    EXPECT_STREQ(buffer, "/short/");
    EXPECT_EQ(DirHelper::GetWorkingDirectory(buffer, 6), -1);
}

TEST(DirHelperDeathTest, EmptyPathIsFatal) {
    // The threadsafe style runs the test binary afresh for the child process instead of carrying
    // on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    EXPECT_EXIT(DirHelper(""), ::testing::ExitedWithCode(255), "Error - path to  is invalid");
}

}  // namespace
