/*
 * Checks the overlay's two parts: a frame countdown that reports text only when the shown second
 * changes, and a queue that hands waiting banners out oldest first.
 */
#include "ui/views/OverlayCountdown.h"

#include <gtest/gtest.h>

TEST(OverlayCountdown, CountsWholeSecondsDown) {
    OverlayCountdown timer;
    EXPECT_EQ(timer.Start(3000), "50");
    std::string text;
    int changes = 0;
    int firstChange = -1;
    for (int frame = 1; frame <= 3000; ++frame) {
        if (timer.Tick(&text)) {
            if (firstChange < 0) {
                firstChange = frame;
                EXPECT_EQ(text, "49");
            }
            ++changes;
        }
    }
    // 3000 frames show as "50", which is 60 frames a second. The first change comes after 45
    // frames, with 2955 frames or 49.25 seconds left.
    EXPECT_EQ(firstChange, 45);
    EXPECT_EQ(changes, 50);  // 49 .. 0
    EXPECT_EQ(text, "0");
    EXPECT_FALSE(timer.Tick(&text));  // 0 stays

    OverlayCountdown shortOne;
    EXPECT_EQ(shortOne.Start(15), "1");
    EXPECT_FALSE(shortOne.Tick(&text));
    EXPECT_EQ(shortOne.Start(0), "");
}

TEST(OverlayCountdown, QueuedBannersWaitAndComeOutInOrder) {
    OverlayCountdown overlay;
    // "A" is accepted at once and is not queued, so NextBanner starts with "B".
    EXPECT_TRUE(overlay.QueueBanner("A", false));
    EXPECT_FALSE(overlay.QueueBanner("B", true));
    EXPECT_FALSE(overlay.QueueBanner("C", true));
    std::string next;
    ASSERT_TRUE(overlay.NextBanner(&next));
    EXPECT_EQ(next, "B");
    ASSERT_TRUE(overlay.NextBanner(&next));
    EXPECT_EQ(next, "C");
    EXPECT_FALSE(overlay.NextBanner(&next));
}
