/*
 * Checks the arithmetic behind the super and stun meters: which frame a fill fraction selects,
 * which fighter's super value is shown and how it spreads over five segments. The two meters run
 * in opposite directions, super frames falling and stun frames rising as they fill.
 */
#include "ui/views/HudMeters.h"

#include <gtest/gtest.h>

TEST(HudMeters, FrameForFraction) {
    // Half full is frame 500. The result stays within 1 to 1000, so 0.9999 and 1.5 both give 1.
    const struct {
        double x;
        int frame;
    } cases[] = {{1.0, 1},    {0.0, 1000}, {0.5, 500},  {0.0005, 1000},
                 {0.9999, 1}, {1.5, 1},    {-0.5, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(HudMeters::FrameForFraction(c.x), c.frame) << c.x;
    }
}

TEST(HudMeters, SuperMeterTakesTheHighestLevelAndFillsItsSegments) {
    // A level is 100 units: 250 is level 2 with 0.5 left over. Segments below the level are full
    // at frame 1, and those above it are empty at 1000.
    HudMeters::Super s = HudMeters::SuperOf({250.0f, 0.0f, 0.0f}, {true, true, false});
    EXPECT_EQ(s.level, 2);
    EXPECT_FLOAT_EQ(s.fraction, 0.5f);
    const std::array<HudMeters::Segment, 5> seg = HudMeters::SegmentsOf(s.level, s.fraction);
    const int frames[5] = {1, 1, 500, 1000, 1000};
    const bool shown[5] = {false, true, true, false, false};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(seg[k].frame, frames[k]) << k;
        EXPECT_EQ(seg[k].shown, shown[k]) << k;
    }
    // The level decides, not the value within a level; the first wins a tie.
    s = HudMeters::SuperOf({199.0f, 210.0f, 290.0f}, {true, true, true});
    EXPECT_EQ(s.level, 2);
    EXPECT_FLOAT_EQ(s.value, 210.0f);
    // The 900 is skipped because its flag is false.
    s = HudMeters::SuperOf({500.0f, 900.0f, 0.0f}, {true, false, true});
    EXPECT_EQ(s.level, 5);
    EXPECT_FLOAT_EQ(s.fraction, 0.0f);
    EXPECT_EQ(HudMeters::SegmentsOf(5, 0.0f)[4].shown, true);
    EXPECT_EQ(HudMeters::SuperOf({1.0f, 1.0f, 1.0f}, {false, false, false}).level, -1);
}

TEST(HudMeters, StunMeter) {
    // The fraction of a frame is dropped, so 0.9995 stays at 999 without the glow, which needs a
    // full ratio.
    const struct {
        float ratio;
        int frame;
        bool glow;
    } cases[] = {{-0.5f, 1, false},  {0.0f, 1, false},   {0.4f, 400, false},
                 {1.0f, 1000, true}, {1.2f, 1000, true}, {0.9995f, 999, false}};
    for (const auto& c : cases) {
        const HudMeters::Stun s = HudMeters::StunOf(c.ratio);
        EXPECT_EQ(s.frame, c.frame) << c.ratio;
        EXPECT_EQ(s.glow, c.glow) << c.ratio;
    }
}
