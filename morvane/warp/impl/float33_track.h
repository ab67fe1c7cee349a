#pragma once
// A 2D transform channel (texture-coordinate transforms): scale, angle (radians, blended linearly
// with no wrap-around) and translation keys, composed into the column-major 3x3 matrix
// [[sx cos a, -sx sin a, tx], [sy sin a, sy cos a, ty], [0, 0, 1]].

#include "morvane/float_types.h"
#include "morvane/warp/impl/keyframes.h"
#include "morvane/warp/impl/track_base.h"

namespace mv::warp {

class float33_track final : public track_base {
public:
    float33_track(keyframes<float2> scale, keyframes<float> angle, keyframes<float2> trans);
    ~float33_track() = default;
    float33_track(const float33_track&) = default;
    float33_track& operator=(const float33_track&) = default;

    void accumulate_transform(float t, float* out, int n, float weight) const override;
    int num_floats() const override { return 9; }

private:
    keyframes<float2> mScale;
    keyframes<float> mAngle;
    keyframes<float2> mTrans;
};

}  // namespace mv::warp
