// The leaderboard table's presses: moving through a page and on to the next or previous one,
// the requests each filter sends, "around me" selecting the player's row, paging waiting for the
// page asked for, and Back or Select leaving at any time.

#include "ui/views/LeaderboardTable.h"

#include <gtest/gtest.h>

namespace {

UIListEntries Page(int firstRank, int rows, int localRank = -1) {
    UIListEntries page;
    for (int i = 0; i < rows; ++i) {
        UIListEntry entry;
        entry.rank = firstRank + i;
        entry.isLocalUser = entry.rank == localRank;
        page.entries.push_back(entry);
    }
    return page;
}

LeaderboardTable::Buttons Down() {
    LeaderboardTable::Buttons b;
    b.down = true;
    return b;
}
LeaderboardTable::Buttons Up() {
    LeaderboardTable::Buttons b;
    b.up = true;
    return b;
}
LeaderboardTable::Buttons Start() {
    LeaderboardTable::Buttons b;
    b.start = true;
    return b;
}

void ExpectRequest(const LeaderboardTable::Answer& answer, int filter, int kind, int first) {
    ASSERT_TRUE(answer.request);
    EXPECT_EQ(answer.request->filter, filter);
    EXPECT_EQ(answer.request->kind, kind);
    EXPECT_EQ(answer.request->firstRank, first);
    EXPECT_EQ(answer.request->rows, LeaderboardTable::kPageRows);
}

TEST(LeaderboardTable, FiltersSendTheirRequestsInTurn) {
    LeaderboardTable table;
    const UIScoreboardRequest first = LeaderboardTable::FirstRequest();
    EXPECT_EQ(first.filter, 2);
    EXPECT_EQ(first.kind, 2);
    EXPECT_EQ(first.firstRank, 1);
    EXPECT_STREQ(table.FilterKey(), "LBFilterAll");
    ExpectRequest(table.Press(Start()), 0, 0, 1);
    EXPECT_STREQ(table.FilterKey(), "LBFilterFriends");
    ExpectRequest(table.Press(Start()), 4, 4, 1);
    EXPECT_STREQ(table.FilterKey(), "LBCenterMe");
    ExpectRequest(table.Press(Start()), 2, 2, 1);
    EXPECT_STREQ(table.FilterKey(), "LBFilterAll");
}

TEST(LeaderboardTable, MovingPastThePageAsksForTheNextOrPrevious) {
    LeaderboardTable table;
    EXPECT_FALSE(table.Press(Down()).request) << "nothing moves before the first page";
    table.SetRows(Page(13, 12));
    EXPECT_EQ(table.Selected(), 0);
    for (int i = 1; i < 12; ++i) {
        EXPECT_FALSE(table.Press(Down()).request);
        EXPECT_EQ(table.Selected(), i);
    }
    ExpectRequest(table.Press(Down()), 2, 3, 25);
    EXPECT_FALSE(table.Press(Down()).request) << "paging waits for the page asked for";
    table.SetRows(Page(25, 12));
    EXPECT_EQ(table.Selected(), 0);
    ExpectRequest(table.Press(Up()), 2, 3, 13);
    table.SetRows(Page(13, 12));
    EXPECT_EQ(table.Selected(), 11) << "coming back up lands on the last row";

    // A short last page asks for nothing more; the first page asks for nothing before it.
    table.SetRows(Page(37, 4));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(table.Press(Down()).request);
    }
    EXPECT_EQ(table.Selected(), 3);
    table.SetRows(Page(1, 12));
    EXPECT_FALSE(table.Press(Up()).request);
    // Near the top the previous page starts at rank 1.
    table.SetRows(Page(5, 12));
    ExpectRequest(table.Press(Up()), 2, 3, 1);
}

TEST(LeaderboardTable, FriendsPageOnTheirOwnListAndAroundMeSelectsThePlayer) {
    LeaderboardTable table;
    table.Press(Start());  // friends
    table.SetRows(Page(1, 12));
    for (int i = 0; i < 11; ++i) {
        table.Press(Down());
    }
    ExpectRequest(table.Press(Down()), 0, 1, 13);

    table.Press(Start());  // around me
    table.SetRows(Page(18, 12, 20));
    EXPECT_EQ(table.Selected(), 2);
    for (int i = 0; i < 9; ++i) {
        table.Press(Down());
    }
    // Past the player's page the global list continues.
    ExpectRequest(table.Press(Down()), 2, 3, 30);
    EXPECT_STREQ(table.FilterKey(), "LBFilterAll");
}

TEST(LeaderboardTable, BackLeavesEvenWhileAPageIsAwaited) {
    LeaderboardTable table;
    LeaderboardTable::Buttons back;
    back.back = true;
    EXPECT_TRUE(table.Awaiting());
    const LeaderboardTable::Answer answer = table.Press(back);
    EXPECT_TRUE(answer.exit);
    EXPECT_FALSE(answer.request);
}

}  // namespace
