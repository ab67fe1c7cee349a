/*
 * Checks how replay numbers are handed out and how file names and banners are built from them.
 * Find asks a predicate which numbers exist and returns the next number and how many were found;
 * FindInFolder does the same with real files.
 */
#include "include_Z/Modes/ReplayNumbering.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/common/TempDir.h"

TEST(ReplayNumbering, NextNumberFollowsTheHighestAndNeverReusesOne) {
    struct Case {
        std::set<int> present;
        int next;
        int found;
        const char* banner;
    };
    // Next and found part ways at gaps: {1, 2, 3, 7} gives 8 with 4 found. With 9999 present there
    // is no higher number left, so next is kNone even though lower ones are free.
    const Case cases[] = {
        {{}, 1, 0, ""},
        {{1}, 2, 1, "Found 1 Replay\n"},
        {{1, 2, 3, 4}, 5, 4, "Found 4 Replays\n"},
        {{1, 2, 3, 7}, 8, 4, "Found 4 Replays\n"},
        {{5000}, 5001, 1, "Found 1 Replay\n"},
        {{9998}, 9999, 1, "Found 1 Replay\n"},
        {{3, 9999}, ReplayNumbering::kNone, 2, "Found 2 Replays\n"},
    };
    for (const Case& c : cases) {
        const ReplayNumbering::Result result =
            ReplayNumbering::Find([&c](int n) { return c.present.count(n) > 0; });
        EXPECT_EQ(result.next, c.next) << c.banner;
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(ReplayNumbering::FoundBanner(result.found), c.banner);
    }
}

TEST(ReplayNumbering, NamesAndFolderSearch) {
    EXPECT_EQ(ReplayNumbering::ReplayName(5), "round_0005.rnd");
    EXPECT_EQ(ReplayNumbering::SideFileName(1234), "round_1234.ini");
    EXPECT_EQ(ReplayNumbering::SavedBanner(12), "Saved Replay 12!\n");
    TempDir dir;
    dir.write("round_0002.rnd", "x");
    dir.write("round_0003.ini", "x");  // a side file alone is no replay
    // The folder is passed with its closing slash.
    const ReplayNumbering::Result result = ReplayNumbering::FindInFolder(dir.path() + "/");
    EXPECT_EQ(result.next, 3);
    EXPECT_EQ(result.found, 1);
}
