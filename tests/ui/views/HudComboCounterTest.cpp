/*
 * Checks the combo counter in three stages: splitting a total into digits, following the count
 * from update to update, and summing the hits of several opponents. Update compares each new total
 * with the digits already shown and reports only what changed, so the calls have to come in order.
 * The summing keeps its memory in variables of the caller, which must be passed again each time.
 */
#include "ui/views/HudComboCounter.h"

#include <gtest/gtest.h>

TEST(HudComboCounter, Digits) {
    using D = std::array<int, 3>;
    // Digits are stored ones first and -1 marks an empty place, so 10 is 0, 1, -1. Totals below 2
    // show nothing, and those above 999 stay at 999.
    const struct {
        int total;
        D digits;
    } cases[] = {{0, {-1, -1, -1}}, {1, {-1, -1, -1}}, {2, {2, -1, -1}}, {9, {9, -1, -1}},
                 {10, {0, 1, -1}},  {99, {9, 9, -1}},  {100, {0, 0, 1}}, {998, {8, 9, 9}},
                 {999, {9, 9, 9}},  {1000, {9, 9, 9}}};
    for (const auto& c : cases) {
        EXPECT_EQ(HudComboCounter::DigitsOf(c.total), c.digits) << c.total;
    }
}

TEST(HudComboCounter, AppearsAtTwoHitsGrowsAndEndsWithItsCount) {
    HudComboCounter counter;
    HudComboCounter::Step s = counter.Update(1);
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(s.redraw[HudComboCounter::kOnes]);
    s = counter.Update(2);
    EXPECT_TRUE(s.started);
    EXPECT_TRUE(s.redraw[HudComboCounter::kOnes]);
    EXPECT_TRUE(s.appeared[HudComboCounter::kOnes]);
    for (int hits = 3; hits <= 9; ++hits) {
        s = counter.Update(hits);
        EXPECT_FALSE(s.started);
    }
    s = counter.Update(10);  // the tens digit appears and aligns
    // From 9 to 10 the ones digit changes to 0 and is redrawn, but it was already on screen, so
    // only the tens digit appears.
    EXPECT_TRUE(s.redraw[HudComboCounter::kOnes]);
    EXPECT_TRUE(s.redraw[HudComboCounter::kTens]);
    EXPECT_TRUE(s.appeared[HudComboCounter::kTens]);
    EXPECT_FALSE(s.appeared[HudComboCounter::kOnes]);
    s = counter.Update(12);
    EXPECT_FALSE(s.redraw[HudComboCounter::kTens]);
    s = counter.Update(0);
    EXPECT_TRUE(s.ended);
    // The final count is the last one shown, not the 0 that ended the combo.
    EXPECT_EQ(s.finalCount, 12);
    EXPECT_FALSE(s.redraw[HudComboCounter::kTens]);  // only forgotten
    EXPECT_EQ(counter.Shown(), (std::array<int, 3>{-1, -1, -1}));
    counter.Update(1500);
    EXPECT_EQ(counter.Update(0).finalCount, 999);
}

TEST(HudComboCounter, TotalContinuesOrStartsAfresh) {
    std::array<int32_t, 3> remembered{};
    int32_t live = 0;
    std::array<HudComboCounter::Opponent, 3> o{};
    // The remembered values start at zero, so both opponents count as new and their hits add up to
    // 3 + 2 = 5, which is also written to live.
    o[0] = {true, 3, 7};
    o[1] = {true, 2, 4};
    EXPECT_EQ(HudComboCounter::Total(o, &remembered, &live), 5);  // both new
    EXPECT_EQ(live, 5);
    live = 9;  // the fight kept counting
    // The opponents are unchanged, so the total follows live and not their sum of 5.
    EXPECT_EQ(HudComboCounter::Total(o, &remembered, &live), 9);
    o[0] = {true, 4, 8};
    o[1] = {false, 0, 0};
    EXPECT_EQ(HudComboCounter::Total(o, &remembered, &live), 4);  // a new combo
    o[0].hitsTaken = 0;
    EXPECT_EQ(HudComboCounter::Total(o, &remembered, &live), 0);
}
