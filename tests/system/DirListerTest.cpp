/*
 * Checks directory listing by name ending and by a selection callback. The fixture points the
 * emulated working directory at a temporary folder, so the relative "sub" is found there, and the
 * paths returned keep that "sub/" prefix.
 */
#include "system/DirLister.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/DirHelper.h"
#include "tests/common/TempDir.h"

namespace {

int RejectB(const char* path) {
    // A nonzero result keeps the entry; the slash ties the match to the start of a file name.
    return std::strstr(path, "/b.") == nullptr;
}

class DirListerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedCwd = gCWD;
        gCWD = mDir.path() + "/";
        mDir.write("sub/a.ini", "");
        mDir.write("sub/b.ini", "");
        mDir.write("sub/c.txt", "");
    }
    void TearDown() override { gCWD = mSavedCwd; }

    TempDir mDir;

private:
    std::string mSavedCwd;
};

TEST_F(DirListerTest, ListsEntriesWithTheEnding) {
    DirLister lister;
    std::vector<std::string> found;
    EXPECT_EQ(lister.ListDir("sub", ".ini", &found, 0, nullptr), 2);
    // The order of directory entries is not fixed, so they are sorted before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"sub/a.ini", "sub/b.ini"}));
}

TEST_F(DirListerTest, SelectionCallbackFilters) {
    DirLister lister(&RejectB);
    std::vector<std::string> found;
    EXPECT_EQ(lister.ListDir("sub", ".ini", &found, 0, nullptr), 1);
    EXPECT_EQ(found, (std::vector<std::string>{"sub/a.ini"}));
}

TEST_F(DirListerTest, WithoutEndingListsEverythingIncludingDotEntries) {
    DirLister lister;
    std::vector<std::string> found;
    // Three files plus "." and ".." make five.
    EXPECT_EQ(lister.ListDir("sub", nullptr, &found, 0, nullptr), 5);
}

TEST_F(DirListerTest, MissingFolderGivesNothing) {
    DirLister lister;
    std::vector<std::string> found;
    EXPECT_EQ(lister.ListDir("absent", nullptr, &found, 0, nullptr), 0);
    EXPECT_TRUE(found.empty());
}

TEST(DirLister, HasEndingNeedsALongerName) {
    EXPECT_TRUE(DirLister::hasEnding("a.ini", ".ini"));
    // A name that is nothing but the ending does not count.
    EXPECT_FALSE(DirLister::hasEnding(".ini", ".ini"));
    EXPECT_FALSE(DirLister::hasEnding("a.txt", ".ini"));
}

}  // namespace
