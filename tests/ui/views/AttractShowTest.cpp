/*
 * Checks AttractShow's playback speed for a given load time, then steps its shots to the end,
 * answering each black with AfterBlack, and cuts a fresh show short.
 */
#include "ui/views/AttractShow.h"

#include <gtest/gtest.h>

TEST(AttractShow, SpeedHidesTheLoadTime) {
    struct Case {
        double loadMs;
        uint32_t frames;
        float speed;
    };
    // 300 frames stand for 5000 ms, so a 500 ms load leaves 4500 ms and a speed of 5000 / 4500.
    // The speed is capped at 1.5, also when the load uses up all the time; zero frames give 1.0.
    const Case cases[] = {
        {0.0, 300, 1.0f},    {500.0, 300, 5000.0f / 4500.0f},
        {1667.0, 300, 1.5f}, {5000.0, 300, 1.5f},
        {9000.0, 300, 1.5f}, {100.0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AttractShow::PlaybackSpeed(c.loadMs, c.frames), c.speed, 1e-4)
            << c.loadMs << " " << c.frames;
    }
}

TEST(AttractShow, RunningOrderAndCuts) {
    AttractShow show;
    int blacks = 0;
    for (;;) {
        const AttractShow::Next next = show.AfterShot();
        if (next == AttractShow::Next::kEnd) {
            break;
        }
        if (next == AttractShow::Next::kBlack) {
            ++blacks;
            show.AfterBlack();
        }
    }
    EXPECT_EQ(blacks, 16);
    EXPECT_EQ(show.CurrentShot(), 18);
    EXPECT_EQ(AttractShow::ShotName(18), "shot18");

    AttractShow cut;
    EXPECT_FALSE(cut.Cut());  // the last shot comes up ...
    EXPECT_EQ(cut.CurrentShot(), 18);
    EXPECT_TRUE(cut.Cut());  // ... and the next frame ends the show
}
