/*
 * Tracks of 2D scale, angle and translation keys are sampled at a time between 0 and 1, and the
 * weighted 3x3 matrix is compared with values worked out by hand.
 */
#include "morvane/warp/impl/float33_track.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using mv::float2;
using mv::warp::float33_track;
using mv::warp::keyframes;

// The vectors passed in are temporaries that are gone before the track is sampled, so these tests
// need the track to hold its own copy of the keys.
float33_track Track(const std::vector<float2>& scale, const std::vector<float>& angle,
                    const std::vector<float2>& trans) {
    return float33_track(keyframes<float2>(scale.data(), static_cast<int>(scale.size())),
                         keyframes<float>(angle.data(), static_cast<int>(angle.size())),
                         keyframes<float2>(trans.data(), static_cast<int>(trans.size())));
}

}  // namespace

TEST(Float33Track, QuarterTurnWithScale) {
    const float quarter = static_cast<float>(M_PI) / 2.0f;
    const float33_track track = Track({{2, 3}, {2, 3}}, {quarter, quarter}, {{0, 0}, {0, 0}});
    float out[9] = {};
    track.accumulate_transform(0.5f, out, 9, 1.0f);
    // With cosine 0 and sine 1, out[1] is the y scale, 3, and out[3] is minus the x scale, -2. The
    // tolerance absorbs the rounding of pi / 2.
    const float expected[9] = {0, 3, 0, -2, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-6f) << k;
    }
    EXPECT_EQ(track.num_floats(), 9);
}

TEST(Float33Track, AngleAndTranslationBlendLinearly) {
    const float33_track track =
        Track({{1, 1}, {1, 1}}, {0.0f, static_cast<float>(M_PI)}, {{0, 0}, {4, -2}});
    float out[9] = {};
    track.accumulate_transform(0.5f, out, 9, 2.0f);
    // Half-way: a quarter turn (no wrap-around), translation (2, -1), everything doubled.
    const float expected[9] = {0, 2, 0, -2, 0, 0, 4, -2, 2};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-6f) << k;
    }
}
