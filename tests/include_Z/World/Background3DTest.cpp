/*
 * Checks two static calculations of Background3D against tables of worked values, one turning
 * elapsed time into an animation position and the other a height into a tilt angle.
 */
#include "include_Z/World/Background3D.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(Background3D, SampleTimeStepsAndClamps) {
    const struct {
        // With 4 steps, 0.3 falls in the second quarter and gives 1/3, while a count of 0 or 1
        // samples continuously.
        float elapsed;
        float duration;
        int discrete;
        float u;
    } cases[] = {
        {0.3f, 1.0f, 4, 1.0f / 3.0f}, {0.8f, 1.0f, 4, 1.0f}, {1.0f, 1.0f, 4, 1.0f},
        {0.3f, 1.0f, 1, 0.3f},        {0.3f, 1.0f, 0, 0.3f}, {0.25f, 0.5f, 0, 0.5f},
        {0.7f, 0.5f, 0, 1.0f},        {0.0f, 0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Background3D::SampleTime(c.elapsed, c.duration, c.discrete), c.u)
            << c.elapsed << " of " << c.duration << " in " << c.discrete;
    }
}

TEST(Background3D, TiltRisesWithTheCameraBetweenItsHeights) {
    const float max = 0.5f;
    const struct {
        // At 200, halfway, the angle is 0.5 * 0.5^1.5, about 0.177; equal heights give no tilt.
        float start;
        float full;
        float edge;
        float angle;
    } cases[] = {
        {100.0f, 300.0f, 50.0f, 0.0f},
        {100.0f, 300.0f, 100.0f, 0.0f},
        {100.0f, 300.0f, 300.0f, max},
        {100.0f, 300.0f, 900.0f, max},
        {100.0f, 300.0f, 200.0f, max * std::pow(0.5f, 1.5f)},
        {360.0f, 360.0f, 900.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Background3D::TiltAngle(max, c.start, c.full, c.edge), c.angle, 1e-6f)
            << c.edge;
    }
}
