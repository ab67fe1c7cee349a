/*
 * Checks the round timer's two digits, their colours and pictures, and that Update returns true
 * only when something must be redrawn. The timer remembers the last seconds and held flag, so the
 * results depend on earlier calls until Reset.
 */
#include "ui/views/HudTimer.h"

#include <gtest/gtest.h>

TEST(HudTimer, DigitsAndColours) {
    struct Case {
        int seconds;
        bool frozen;
        int tens;
        int ones;
        uint32_t colour;
    };
    // The last-seconds colour starts at 10, and the frozen colour takes precedence over it, as 3
    // shows. Single digits keep a leading zero.
    const Case cases[] = {
        {99, false, 9, 9, HudTimer::kWhite},       {11, false, 1, 1, HudTimer::kWhite},
        {10, false, 1, 0, HudTimer::kLastSeconds}, {5, false, 0, 5, HudTimer::kLastSeconds},
        {0, false, 0, 0, HudTimer::kLastSeconds},  {42, true, 4, 2, HudTimer::kFrozen},
        {3, true, 0, 3, HudTimer::kFrozen},
    };
    for (const Case& c : cases) {
        // A new timer per case keeps the previous one's state out of the result.
        HudTimer timer;
        ASSERT_TRUE(timer.Update(c.seconds, c.frozen)) << c.seconds;
        EXPECT_EQ(timer.Digits()[0].value, c.tens) << c.seconds;
        EXPECT_EQ(timer.Digits()[1].value, c.ones) << c.seconds;
        EXPECT_EQ(timer.Digits()[0].colour, c.colour) << c.seconds;
        EXPECT_EQ(timer.Digits()[1].colour, c.colour) << c.seconds;
    }
    HudTimer timer;
    timer.Update(57, false);
    EXPECT_EQ(timer.Digits()[0].glow, "Textures/HUD/Timer_Number_Glow_5.png");
    EXPECT_EQ(timer.Digits()[1].overlay, "Textures/HUD/Timer_Number_Overlay_7.png");
}

TEST(HudTimer, RedrawsOnlyOnChange) {
    HudTimer timer;
    EXPECT_FALSE(timer.Update(-1, false));  // no timer
    EXPECT_TRUE(timer.Update(30, false));
    EXPECT_FALSE(timer.Update(30, false));
    EXPECT_TRUE(timer.Update(30, true));  // the held flag alone
    EXPECT_EQ(timer.Digits()[1].colour, HudTimer::kFrozen);
    EXPECT_TRUE(timer.Update(29, true));
    // Forgets what was drawn; otherwise repeating 29 would return false.
    timer.Reset();
    EXPECT_TRUE(timer.Update(29, true));
}
