/*
 * Turns the keys of a 3D channel into a weighted 4x4 matrix added to the caller's floats. Rotation
 * is blended along the arc between two keys, while scale and translation are blended linearly; all
 * three are sampled at the same time. The rotation keys are expected to be unit quaternions, since
 * the blend and the matrix formula both rely on it.
 */
#include "morvane/warp/impl/float44_track.h"

#include <cmath>
#include <utility>

#include <boost/qvm/error.hpp>
#include <boost/qvm/quat.hpp>
#include <boost/qvm/quat_operations.hpp>

namespace mv::warp {

namespace {

float dot(const fquat& a, const fquat& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

fquat scaled(const fquat& q, float s) {
    return fquat{q.w * s, q.x * s, q.y * s, q.z * s};
}

fquat sum(const fquat& a, const fquat& b) {
    return fquat{a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z};
}

fquat difference(const fquat& a, const fquat& b) {
    return fquat{a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z};
}

// The normalised linear blend of two coinciding keys (b = a or b = -a).
fquat normalised_blend(const fquat& a, const fquat& b, float u) {
    const fquat blend = sum(a, scaled(difference(b, a), u));
    const boost::qvm::quat<float> q = {{blend.w, blend.x, blend.y, blend.z}};
    try {
        const boost::qvm::quat<float> n = boost::qvm::normalized(q);
        return fquat{n.a[0], n.a[1], n.a[2], n.a[3]};
    } catch (const boost::qvm::zero_magnitude_error&) {
        // Opposite keys sampled half-way: both keys are the same rotation, so the first serves.
        return a;
    }
}

}  // namespace

float44_track::float44_track(keyframes<float3> scale, keyframes<fquat> rot, keyframes<float3> trans)
    : mScale(std::move(scale)), mRot(std::move(rot)), mTrans(std::move(trans)) {}

fquat float44_track::rotation_at(float t) const {
    const key_position at = mRot.locate(t);
    if (at.at_last) {
        return mRot.last();
    }
    // The last key was handled above, so locate guarantees that k + 1 is a valid key here.
    const fquat& a = mRot.key(at.k);
    const fquat& b = mRot.key(at.k + 1);
    const float d = dot(a, b);
    // Rounding can push the dot product of unit keys just outside [-1, 1], where acos has no value.
    float c = d;
    if (c > 1.0f) {
        c = 1.0f;
    } else if (c < -1.0f) {
        c = -1.0f;
    }
    const fquat a_along = d > 1.0f ? a : scaled(a, c);
    // Removing from b its part along a leaves the direction at right angles to a in which the
    // blend turns.
    const fquat p = difference(b, a_along);
    const float length = std::sqrt(dot(p, p));
    // A zero length means there is no such direction to divide by, so coinciding keys take the
    // linear blend below.
    if (length > 0.0f) {
        const float phi = std::acos(c) * at.u;
        const fquat axis{p.w / length, p.x / length, p.y / length, p.z / length};
        // For a = (1, 0, 0, 0), b = (0, 0, 0, 1) and u = 0.5, phi is pi/4 and the result is about
        // (0.707, 0, 0, 0.707).
        return sum(scaled(axis, std::sin(phi)), scaled(a, std::cos(phi)));
    }
    return normalised_blend(a, b, at.u);
}

void float44_track::accumulate_transform(float t, float* out, int, float weight) const {
    const fquat q = rotation_at(t);
    const float3 s = mScale.get_value(t);
    const float3 tr = mTrans.get_value(t);
    const float w = q.w;
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    // Listed column by column; scale multiplies whole rows, so it acts after the rotation.
    const float v[16] = {
        s.x * (1.0f - 2.0f * (y * y + z * z)),
        s.y * (2.0f * (x * y + w * z)),
        s.z * (2.0f * (x * z - w * y)),
        0.0f,
        s.x * (2.0f * (x * y - w * z)),
        s.y * (1.0f - 2.0f * (x * x + z * z)),
        s.z * (2.0f * (y * z + w * x)),
        0.0f,
        s.x * (2.0f * (x * z + w * y)),
        s.y * (2.0f * (y * z - w * x)),
        s.z * (1.0f - 2.0f * (x * x + y * y)),
        0.0f,
        tr.x,
        tr.y,
        tr.z,
        1.0f,
    };
    for (int k = 0; k < 16; ++k) {
        out[k] += weight * v[k];
    }
}

}  // namespace mv::warp
