/*
 * Checks evenly spaced keyframe channels by sampling them at chosen times, with the first key at
 * time 0 and the last at time 1. The cases concentrate on the ends of that range, where the search
 * for the surrounding keys could step past the last one. Others cover too few keys and who holds
 * the key storage.
 */
#include "morvane/warp/impl/keyframes.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "morvane/warp/failures.h"

using mv::warp::keyframes;

TEST(Keyframes, SamplesBetweenEvenlySpacedKeys) {
    const float keys[] = {0.0f, 3.0f, 9.0f, 10.0f};
    const keyframes<float> channel(keys, 4);
    EXPECT_FLOAT_EQ(channel.spacing(), 1.0f / 3.0f);
    struct Case {
        float t;
        float expected;
    };
    // Time 0.5 lies halfway between key 1 at 1/3 and key 2 at 2/3, so the result is (3 + 9) / 2 =
    // 6.
    const std::vector<Case> cases = {
        {0.0f, 0.0f}, {1.0f / 6.0f, 1.5f}, {1.0f / 3.0f, 3.0f}, {0.5f, 6.0f}, {1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(channel.get_value(c.t), c.expected, 1e-5f) << c.t;
    }
}

TEST(Keyframes, LastKeyExactlyAtOneAndInterpolatedJustBelow) {
    const float keys[] = {0.0f, 2.0f, 4.0f};
    const keyframes<float> channel(keys, 3);
    EXPECT_EQ(channel.get_value(1.0f), 4.0f);
    const float below = std::nextafter(1.0f, 0.0f);
    EXPECT_LT(channel.get_value(below), 4.0f);
    EXPECT_GT(channel.get_value(below), 3.99f);
}

TEST(Keyframes, TwoKeysMidpoint) {
    const mv::float3 keys[] = {{0, 2, -4}, {2, 4, 4}};
    const mv::float3 mid = keyframes<mv::float3>(keys, 2).get_value(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 3.0f);
    EXPECT_FLOAT_EQ(mid.z, 0.0f);
}

TEST(Keyframes, TimesOutsideTheRangeStayOnTheEndKeys) {
    const float keys[] = {1.0f, 5.0f, 7.0f};
    const keyframes<float> channel(keys, 3);
    EXPECT_EQ(channel.get_value(-0.5f), 1.0f);
    EXPECT_EQ(channel.get_value(1.5f), 7.0f);
    // NaN resolves to the first key, just as a negative time does.
    EXPECT_EQ(channel.get_value(std::nanf("")), 1.0f);
}

TEST(Keyframes, ManyKeysNearTheEndStayInside) {
    std::vector<float> keys(256);
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<float>(i);
    }
    const keyframes<float> channel(keys.data(), 256);
    const mv::warp::key_position at = channel.locate(std::nextafter(1.0f, 0.0f));
    EXPECT_FALSE(at.at_last);
    // Interpolation also reads key k + 1, so 254 is the largest k that keeps both reads within 256
    // keys.
    EXPECT_LE(at.k, 254);
}

TEST(Keyframes, FewerThanTwoKeysFail) {
    const float keys[] = {1.0f};
    EXPECT_THROW(keyframes<float>(keys, 1), mv::warp::x_insufficient_keyframes);
    EXPECT_THROW(keyframes<float>(keys, 0), mv::warp::x_insufficient_keyframes);
}

TEST(Keyframes, CopiesShareTheKeys) {
    std::vector<float> keys = {1.0f, 2.0f};
    const keyframes<float> channel(keys.data(), 2);
    // The channel must not see this write, because it keeps its own copy of the keys.
    keys[0] = 100.0f;
    const keyframes<float> copy = channel;
    EXPECT_EQ(copy.get_value(0.0f), 1.0f);
    EXPECT_EQ(&copy.key(0), &channel.key(0));
}
