/*
 * Checks an iterator that addresses a history by frames back from the newest input. It moves only
 * towards older inputs, and a negative start, an empty history or a null one yields null.
 */
#include "include_Z/Character/ZInputRingBufferIterator.h"

#include <climits>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInputRingBuffer.h"

TEST(ZInputRingBufferIterator, WalksBackwardsFromTheNewest) {
    ZInputRingBuffer history(4, ZInput(8, false));
    for (int dir = 0; dir < 3; ++dir) {
        history.Enqueue(ZInput(dir, false));
    }
    // Newest first, the history reads 2, 1, 0 and then the fill value 8.
    ZInputRingBufferIterator it(&history, 0);
    EXPECT_EQ(it.Get()->GetDir(), 2);
    it.MoveToPrev(2);
    EXPECT_EQ(it.Get()->GetDir(), 0);
    EXPECT_EQ(it.GetFramesBack(), 2);
    it.MoveToPrev(0);
    // Zero and negative steps are ignored, so the iterator cannot move towards newer inputs.
    it.MoveToPrev(-3);
    EXPECT_EQ(it.GetFramesBack(), 2);
    ZInputRingBufferIterator copy(&it);
    copy.MoveToPrev(1);
    EXPECT_EQ(it.GetFramesBack(), 2);
    EXPECT_EQ(copy.Get()->GetDir(), 8);
    it = copy;
    EXPECT_EQ(it.GetFramesBack(), 3);
}

TEST(ZInputRingBufferIterator, InvalidPositionsYieldNothing) {
    ZInputRingBuffer history(4, ZInput(8, false));
    EXPECT_EQ(ZInputRingBufferIterator(&history, -1).Get(), nullptr);
    ZInputRingBuffer empty;
    EXPECT_EQ(ZInputRingBufferIterator(&empty, 0).Get(), nullptr);
    EXPECT_EQ(ZInputRingBufferIterator(nullptr, 0).Get(), nullptr);
    ZInputRingBufferIterator far(&history, INT_MAX - 1);
    // The step saturates at INT_MAX instead of overflowing; reading there still works because
    // positions wrap around the length.
    far.MoveToPrev(10);
    EXPECT_EQ(far.GetFramesBack(), INT_MAX);
    EXPECT_NE(far.Get(), nullptr);
}
