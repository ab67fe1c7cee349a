#pragma once
// A 3D transform channel: scale, rotation and translation keys, composed into the column-major
// 4x4 matrix diag(scale) * R(rotation) with the translation in its last column.

#include "morvane/float_types.h"
#include "morvane/warp/impl/keyframes.h"
#include "morvane/warp/impl/track_base.h"

namespace mv::warp {

class float44_track final : public track_base {
public:
    float44_track(keyframes<float3> scale, keyframes<fquat> rot, keyframes<float3> trans);
    ~float44_track() = default;
    float44_track(const float44_track&) = default;
    float44_track& operator=(const float44_track&) = default;

    void accumulate_transform(float t, float* out, int n, float weight) const override;
    int num_floats() const override { return 16; }

    // The rotation at t: the last key as stored at t = 1, else a spherical blend of the two keys
    // around t (no hemisphere flip), or their normalised linear blend when they coincide.
    fquat rotation_at(float t) const;

private:
    keyframes<float3> mScale;
    keyframes<fquat> mRot;
    keyframes<float3> mTrans;
};

}  // namespace mv::warp
