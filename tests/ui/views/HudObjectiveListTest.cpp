#include "ui/views/HudObjectiveList.h"

#include <gtest/gtest.h>

namespace {

HudObjectiveList ListOf(int entries, int rows) {
    HudObjectiveList list;
    list.SetRows(rows);
    for (int i = 0; i < entries; ++i) {
        list.Add("Objective " + std::to_string(i + 1));
    }
    return list;
}

}  // namespace

TEST(HudObjectiveList, ScrollsOneEntryPerShiftToAClampedTop) {
    HudObjectiveList list = ListOf(6, 4);
    // Top 5 with four rows of six entries stops at entry 3 (index 2).
    EXPECT_EQ(list.SetTop(5, false), "ObjectivesShiftUp");
    EXPECT_EQ(list.WantedTop(), 2);
    EXPECT_EQ(list.ShiftEnded(true), "ObjectivesReset");
    EXPECT_EQ(list.ResetEnded(), "ObjectivesShiftUp");
    list.ShiftEnded(true);
    EXPECT_EQ(list.ResetEnded(), "");
    EXPECT_EQ(list.Top(), 2);
    // A new target while a shift runs waits for the reset step.
    EXPECT_EQ(list.SetTop(1, true), "");
    EXPECT_EQ(list.ResetEnded(), "ObjectivesShiftDown");
    EXPECT_EQ(list.SetTop(-3, false), "ObjectivesShiftDown");
    EXPECT_EQ(list.WantedTop(), 0);
}

TEST(HudObjectiveList, StrikesAnimateInTheWindowAndJumpOutsideIt) {
    HudObjectiveList list = ListOf(6, 3);
    using L = HudObjectiveList;
    EXPECT_EQ(list.Complete(1, true, false, false), "StrikeOn");
    EXPECT_EQ(list.Entries()[1].status, L::kStriking);
    // A second strike while the first runs finishes the first at once.
    EXPECT_EQ(list.Complete(2, true, true, false), "StrikeOn");
    EXPECT_EQ(list.Entries()[1].status, L::kStruck);
    list.StrikeEnded(true);
    EXPECT_EQ(list.Entries()[2].status, L::kStruck);
    // Below the window: struck without animation; struck twice: nothing.
    EXPECT_EQ(list.Complete(5, true, false, false), "");
    EXPECT_EQ(list.Entries()[5].status, L::kStruck);
    EXPECT_EQ(list.Complete(5, true, false, false), "");
    // Taking a strike back.
    EXPECT_EQ(list.Complete(1, false, false, false), "StrikeOff");
    EXPECT_EQ(list.Entries()[1].status, L::kUnstriking);
    list.StrikeEnded(false);
    EXPECT_EQ(list.Entries()[1].status, L::kOpen);
    // Indices outside the list change nothing.
    EXPECT_EQ(list.Complete(9, true, false, false), "");
    EXPECT_FALSE(list.SetText(-1, "x"));
    EXPECT_TRUE(list.SetText(0, "Renamed"));
    list.Clear();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.Rows(), 1);
}
