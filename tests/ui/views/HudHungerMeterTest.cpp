/*
 * Checks how the hunger meter turns level, value and pip count into animation names, a fill frame
 * and a glow flag. The static helpers are tested on their own. Update is then driven step by step
 * on one meter, because its answer depends on the level shown before and on whether a transition
 * still runs, which lasts until TransitionEnded.
 */
#include "ui/views/HudHungerMeter.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

bool Plays(const HudHungerMeter::Step& step, const std::string& name) {
    return std::find(step.play.begin(), step.play.end(), name) != step.play.end();
}

}  // namespace

TEST(HudHungerMeter, TransitionsBetweenNeighbouringLevelsOnly) {
    using H = HudHungerMeter;
    // A change without a transition of its own gets the target level's On animation: 2 to 1, the
    // skip from 1 to 3, and 2 to 2. Level 7 ends up on LVL01_On.
    const struct {
        int from;
        int to;
        const char* animation;
    } cases[] = {{1, 2, "P1_Gnawbrel_Bar_LVL01_to_02"}, {2, 3, "P1_Gnawbrel_Bar_LVL02_to_03"},
                 {3, 4, "P1_Gnawbrel_Bar_LVL03_to_04"}, {4, 3, "P1_Gnawbrel_Bar_LVL04_to_03"},
                 {3, 2, "P1_Gnawbrel_Bar_LVL03_to_02"}, {2, 1, "P1_Gnawbrel_Bar_LVL01_On"},
                 {1, 3, "P1_Gnawbrel_Bar_LVL03_On"},    {4, 1, "P1_Gnawbrel_Bar_LVL01_On"},
                 {2, 2, "P1_Gnawbrel_Bar_LVL02_On"},    {1, 7, "P1_Gnawbrel_Bar_LVL01_On"}};
    for (const auto& c : cases) {
        EXPECT_EQ(H::AnimationFor(H::TransitionFor(c.from, c.to), c.to, 0), c.animation)
            << c.from << "->" << c.to;
    }
    // The last argument is a zero-based player index: 1 selects the P2_ names.
    EXPECT_EQ(H::AnimationFor(H::k1To2, 2, 1), "P2_Gnawbrel_Bar_LVL01_to_02");
}

TEST(HudHungerMeter, FillFrameAndGlow) {
    // At levels 2 and 3 the frame falls as the value rises: 250.7 gives 1000 - 250 = 750, a full
    // 1000 stops at frame 1 instead of 0, and -5 counts as empty.
    EXPECT_EQ(HudHungerMeter::FillFrame(1000.0f, 1), 1000);
    EXPECT_EQ(HudHungerMeter::FillFrame(1000.0f, 2), 1);
    EXPECT_EQ(HudHungerMeter::FillFrame(250.7f, 3), 750);
    EXPECT_EQ(HudHungerMeter::FillFrame(-5.0f, 3), 1000);
    HudHungerMeter meter;
    EXPECT_TRUE(meter.Update(true, 1000.0f, 1, 0, 0).glow);
    EXPECT_FALSE(meter.Update(true, 1000.0f, 2, 0, 0).glow);
}

TEST(HudHungerMeter, ShownOnlyOnPointAndTransitionsDoNotStack) {
    HudHungerMeter meter;
    // The carrier waits as an assist: nothing shows.
    EXPECT_TRUE(meter.Update(false, 100.0f, 2, 0, 0).play.empty());
    // Tagged in: the level's own animation, no transition, and the pips drawn even when 0.
    HudHungerMeter::Step s = meter.Update(true, 100.0f, 2, 0, 0);
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_On"));
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_LVL02_On"));
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_Tooth_2"));
    EXPECT_EQ(s.pipTexture, 0);
    s = meter.Update(true, 100.0f, 3, 0, 0);
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_LVL02_to_03"));
    EXPECT_EQ(s.pipTexture, -1);
    // A second change while that runs jumps straight to the level.
    s = meter.Update(true, 100.0f, 4, 0, 0);
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_LVL04_On"));
    meter.TransitionEnded();
    EXPECT_TRUE(Plays(meter.Update(true, 100.0f, 3, 0, 0), "P1_Gnawbrel_Bar_LVL04_to_03"));
    // Without this call the 4 to 3 transition would still be running, and the next change would
    // jump to LVL04_On.
    meter.TransitionEnded();
    EXPECT_TRUE(Plays(meter.Update(true, 100.0f, 4, 0, 0), "P1_Gnawbrel_Bar_LVL03_to_04"));
    s = meter.Update(true, 100.0f, 4, 6, 0);
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_Tooth_5"));
    EXPECT_EQ(s.pipTexture, 3);
    // Tagged out: the meter goes.
    s = meter.Update(false, 100.0f, 4, 6, 0);
    EXPECT_TRUE(Plays(s, "P1_Gnawbrel_Bar_Off"));
    EXPECT_EQ(meter.ShownLevel(), -1);
}
