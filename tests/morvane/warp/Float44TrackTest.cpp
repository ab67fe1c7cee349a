/*
 * Tracks of 3D scale, rotation and translation keys are sampled at a time from 0 to 1, either as a
 * weighted 4x4 matrix added to a target or as the blended quaternion alone. The matrix tests fix
 * the layout and the accumulation. The rotation tests cover the places where a spherical blend
 * breaks down: equal keys, opposite keys and dot products rounded above 1.
 */
#include "morvane/warp/impl/float44_track.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using mv::float3;
using mv::fquat;
using mv::warp::float44_track;
using mv::warp::keyframes;

// Several callers pass temporary vectors and sample the track later, so the keys have to be copied
// into it.
float44_track Track(const std::vector<float3>& scale, const std::vector<fquat>& rot,
                    const std::vector<float3>& trans) {
    return float44_track(keyframes<float3>(scale.data(), static_cast<int>(scale.size())),
                         keyframes<fquat>(rot.data(), static_cast<int>(rot.size())),
                         keyframes<float3>(trans.data(), static_cast<int>(trans.size())));
}

const std::vector<float3> kUnitScale = {{1, 1, 1}, {1, 1, 1}};
const std::vector<float3> kNoMove = {{0, 0, 0}, {0, 0, 0}};

// Components are compared with their signs, so the negated quaternion fails here even though it
// describes the same rotation.
void ExpectQuat(const fquat& q, const fquat& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(q.w, expected.w, tolerance);
    EXPECT_NEAR(q.x, expected.x, tolerance);
    EXPECT_NEAR(q.y, expected.y, tolerance);
    EXPECT_NEAR(q.z, expected.z, tolerance);
}

}  // namespace

TEST(Float44Track, ConstantKeysWithHalfWeight) {
    const std::vector<float3> trans = {{1, 2, 3}, {1, 2, 3}};
    const float44_track track = Track(kUnitScale, {{1, 0, 0, 0}, {1, 0, 0, 0}}, trans);
    float out[16] = {};
    track.accumulate_transform(0.3f, out, 16, 0.5f);
    // The weight scales the whole matrix, including the corner entry. Translation sits in entries
    // 12 to 14: (1, 2, 3) * 0.5.
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 1, 1.5f, 0.5f};
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(out[k], expected[k]) << k;
    }
    EXPECT_EQ(track.num_floats(), 16);
}

TEST(Float44Track, AccumulatesOnTopOfTheTarget) {
    const float44_track track = Track(kUnitScale, {{1, 0, 0, 0}, {1, 0, 0, 0}}, kNoMove);
    // The target starts at 1 everywhere, so adding the identity gives 2 on the diagonal and leaves
    // the rest at 1. Callers that want the plain transform must zero the target first.
    float out[16];
    for (float& f : out) {
        f = 1.0f;
    }
    track.accumulate_transform(0.0f, out, 16, 1.0f);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[15], 2.0f);
}

TEST(Float44Track, QuarterTurnAboutZWithScale) {
    const float h = std::sqrt(0.5f);
    const std::vector<float3> scale = {{2, 3, 4}, {2, 3, 4}};
    const float44_track track = Track(scale, {{h, 0, 0, h}, {h, 0, 0, h}}, kNoMove);
    float out[16] = {};
    track.accumulate_transform(0.0f, out, 16, 1.0f);
    // Entries as composed from the key: v[1] = sy * 2(xy + wz), v[4] = sx * 2(xy - wz).
    const float expected[16] = {0, 3, 0, 0, -2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-6f) << k;
    }
}

TEST(Float44Track, SphericalBlendHalfWay) {
    const float h = std::sqrt(0.5f);
    const float44_track track = Track(kUnitScale, {{1, 0, 0, 0}, {h, 0, 0, h}}, kNoMove);
    // The second key is a 90 degree turn about z. Half of it is 45 degrees, and a quaternion
    // stores half the angle, hence pi / 8.
    const float c = std::cos(static_cast<float>(M_PI) / 8.0f);
    const float s = std::sin(static_cast<float>(M_PI) / 8.0f);
    ExpectQuat(track.rotation_at(0.5f), {c, 0, 0, s});
    ExpectQuat(track.rotation_at(0.0f), {1, 0, 0, 0});
}

TEST(Float44Track, LastRotationKeyAsStoredAtOne) {
    const fquat last = {0.0f, 2.0f, 0.0f, 0.0f};  // deliberately not unit length
    const float44_track track = Track(kUnitScale, {{1, 0, 0, 0}, last}, kNoMove);
    // At time 1 the last key is returned as it is, without blending or normalizing, so its length
    // of 2 survives.
    const fquat q = track.rotation_at(1.0f);
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_EQ(q.x, 2.0f);
}

TEST(Float44Track, EqualKeysFallBackToTheKey) {
    // Keys whose dot product comes out exactly 1, or just above it by rounding.
    for (const fquat key : {fquat{1, 0, 0, 0}, fquat{0.6f, 0.8f, 0, 0}, fquat{0, 0, 0.8f, 0.6f}}) {
        const float44_track track = Track(kUnitScale, {key, key}, kNoMove);
        for (const float t : {0.0f, 0.25f, 0.7f}) {
            ExpectQuat(track.rotation_at(t), key);
        }
    }
}

TEST(Float44Track, OppositeKeysFollowTheNearerKey) {
    const fquat a = {0, 0, 1, 0};
    const fquat b = {0, 0, -1, 0};
    const float44_track track = Track(kUnitScale, {a, b}, kNoMove);
    // The keys are exact negatives, with a dot product of -1. The result snaps to the closer key
    // at unit length; it does not shrink as a plain linear mix would.
    ExpectQuat(track.rotation_at(0.25f), a);
    ExpectQuat(track.rotation_at(0.75f), b);
    // Exactly half-way the blend has no length; both keys are the same rotation.
    ExpectQuat(track.rotation_at(0.5f), a);
}

TEST(Float44Track, DotProductJustAboveOneIsTakenAsOne) {
    // The square of this value is slightly above 1, and the arc cosine of such a number is NaN
    // unless it is limited first.
    const fquat a = {1.0000001f, 0, 0, 0};
    const float44_track track = Track(kUnitScale, {a, a}, kNoMove);
    const fquat q = track.rotation_at(0.5f);
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
}

TEST(Float44Track, SamplingIsRepeatable) {
    const float h = std::sqrt(0.5f);
    const float44_track track =
        Track({{1, 2, 3}, {3, 2, 1}, {0.5f, 0.5f, 0.5f}},
              {{1, 0, 0, 0}, {h, h, 0, 0}, {0, 0, 1, 0}}, {{0, 0, 0}, {5, -5, 1}, {2, 2, 2}});
    // Both targets start at zero because sampling adds to what is there.
    float first[16] = {};
    float second[16] = {};
    track.accumulate_transform(0.37f, first, 16, 0.75f);
    track.accumulate_transform(0.37f, second, 16, 0.75f);
    for (int k = 0; k < 16; ++k) {
        // Exact equality is intended: sampling the same track twice with the same time and weight
        // must give identical floats, so no state may carry over from the first call.
        EXPECT_EQ(first[k], second[k]) << k;
    }
}
