/*
 * Samples scale, angle and translation at one time and adds the weighted matrix to the caller's
 * floats. Nothing is cleared first, so out must hold valid numbers and successive calls blend.
 */
#include "morvane/warp/impl/float33_track.h"

#include <cmath>
#include <utility>

namespace mv::warp {

float33_track::float33_track(keyframes<float2> scale, keyframes<float> angle,
                             keyframes<float2> trans)
    : mScale(std::move(scale)), mAngle(std::move(angle)), mTrans(std::move(trans)) {}

void float33_track::accumulate_transform(float t, float* out, int, float weight) const {
    const float a = mAngle.get_value(t);
    const float2 s = mScale.get_value(t);
    const float2 tr = mTrans.get_value(t);
    const float c = std::cos(a);
    const float sn = std::sin(a);
    out[0] += weight * (s.x * c);
    out[1] += weight * (s.y * sn);
    out[2] += weight * 0.0f;
    out[3] += -weight * (s.x * sn);
    out[4] += weight * (s.y * c);
    out[5] += weight * 0.0f;
    out[6] += weight * tr.x;
    out[7] += weight * tr.y;
    // The corner gathers the weights themselves: starting from zero, weights 0.25 and 0.75 leave
    // 1.
    out[8] += weight;
}

}  // namespace mv::warp
