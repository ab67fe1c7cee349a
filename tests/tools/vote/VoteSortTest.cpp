/*
 * Checks that higher counts sort first and that equal counts compare false, as std::sort requires.
 */
#include "tools/vote/VoteSort.h"

#include <gtest/gtest.h>

TEST(VoteSort, MoreVotesComeFirst) {
    const VoteSort many{"A", 5};
    const VoteSort few{"B", 2};
    EXPECT_TRUE(VoteSort::SortFunc(many, few));
    EXPECT_FALSE(VoteSort::SortFunc(few, many));
    EXPECT_FALSE(VoteSort::SortFunc(many, VoteSort{"C", 5}));
}
