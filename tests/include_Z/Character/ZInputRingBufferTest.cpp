#include "include_Z/Character/ZInputRingBuffer.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"

TEST(ZInputRingBuffer, EmptyHistoryStoresNothing) {
    ZInputRingBuffer history;
    EXPECT_FALSE(history.Enqueue(ZInput(0, false)));
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_EQ(history.GetNth(0), nullptr);
    EXPECT_EQ(history.GetNthNoWrap(0), nullptr);
}

TEST(ZInputRingBuffer, OldestInputsAreOverwrittenAndPositionsWrap) {
    ZInputRingBuffer history(4, ZInput(8, false));
    for (int dir = 0; dir < 5; ++dir) {  // A..E as directions 0..4
        EXPECT_TRUE(history.Enqueue(ZInput(dir, false)));
    }
    EXPECT_EQ(history.GetNth(0)->GetDir(), 4);
    EXPECT_EQ(history.GetNth(3)->GetDir(), 1);
    EXPECT_EQ(history.GetNth(4)->GetDir(), 4);
    EXPECT_EQ(history.GetNth(5)->GetDir(), 3);
    EXPECT_EQ(history.GetNthNoWrap(3)->GetDir(), 1);
    EXPECT_EQ(history.GetNthNoWrap(4), nullptr);
    EXPECT_EQ(history.GetNth(-1), nullptr);
    EXPECT_EQ(history.GetNthNoWrap(-1), nullptr);
}

TEST(ZInputRingBuffer, RestartKeepsInputsAndWritesIndexOneNext) {
    ZInputRingBuffer history(3, ZInput(8, false));
    history.Enqueue(ZInput(0, false));
    history.Enqueue(ZInput(1, false));
    history.Restart();
    // Index 0 still holds the fill, index 1 gets the next input.
    EXPECT_EQ(history.GetNth(0)->GetDir(), 8);
    history.Enqueue(ZInput(5, false));
    EXPECT_EQ(history.GetNth(0)->GetDir(), 5);
    EXPECT_EQ(history.GetNth(1)->GetDir(), 8);
    EXPECT_EQ(history.GetNth(2)->GetDir(), 1);
}

TEST(ZInputRingBuffer, ResizeSetAllClearAndCopy) {
    ZInputRingBuffer history(2, ZInput(8, false));
    history.Enqueue(ZInput(3, false));
    history.ResizeAndFill(5, ZInput(2, false));
    EXPECT_EQ(history.Size(), 5u);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(history.GetNth(n)->GetDir(), 2);
    }
    history.Enqueue(ZInput(6, false));
    ZInputRingBuffer copy;
    copy = history;
    history.SetAll(ZInput(7, false));
    EXPECT_EQ(history.Size(), 5u);
    EXPECT_EQ(history.GetNth(0)->GetDir(), 7);
    EXPECT_EQ(copy.GetNth(0)->GetDir(), 6);
    EXPECT_EQ(copy.GetNth(1)->GetDir(), 2);
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_FALSE(history.Enqueue(ZInput(1, false)));
}

TEST(ZInputRingBuffer, EnqueueCopiesTheCondition) {
    ZInputRingBuffer history(2, ZInput(8, false));
    ZInput in(1, false);
    in.SetSlotOpChain(std::make_unique<SlotOpChain>());
    history.Enqueue(in);
    ASSERT_NE(history.GetNth(0)->GetSlotOpChain(), nullptr);
    EXPECT_NE(history.GetNth(0)->GetSlotOpChain(), in.GetSlotOpChain());
}

// A copy of the same length goes value by value while no input holds a condition; once one
// does, the copy carries its own copy of the condition, and a later plain history drops it.
TEST(ZInputRingBuffer, CopiesOfTheSameLengthKeepValuesAndConditions) {
    ZInputRingBuffer history(3, ZInput(8, false));
    ZInputRingBuffer copy(3, ZInput(2, false));
    ZInput charged(4, false);
    charged.SetChargeTime(300);
    charged.SetNotDir(true);
    history.Enqueue(charged);
    copy = history;
    ASSERT_NE(copy.GetNth(0), nullptr);
    EXPECT_TRUE(copy.GetNth(0)->StrictEquals(history.GetNth(0)));
    EXPECT_EQ(copy.GetNth(0)->GetChargeTime(), 300);
    EXPECT_TRUE(copy.GetNth(0)->GetNotDir());
    EXPECT_EQ(copy.GetNth(1)->GetDir(), 8);

    ZInput conditioned(1, false);
    conditioned.SetSlotOpChain(std::make_unique<SlotOpChain>());
    history.Enqueue(conditioned);
    copy = history;
    ASSERT_NE(copy.GetNth(0)->GetSlotOpChain(), nullptr);
    EXPECT_NE(copy.GetNth(0)->GetSlotOpChain(), history.GetNth(0)->GetSlotOpChain());

    const ZInputRingBuffer plain(3, ZInput(6, false));
    copy = plain;
    EXPECT_EQ(copy.GetNth(0)->GetSlotOpChain(), nullptr);
    EXPECT_EQ(copy.GetNth(0)->GetDir(), 6);
}
