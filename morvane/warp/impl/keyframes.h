#pragma once
// The keys of one animation channel, evenly spaced over normalised time: key i stands at
// i / (count - 1). The keys are copied once into a shared array; copies of a channel share it.
// Sampling allocates nothing and works in single precision.

#include <cmath>
#include <memory>
#include <vector>

#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/warp/failures.h"

namespace mv::warp {

inline float lerp_key(float a, float b, float u) {
    return a + u * (b - a);
}
inline float2 lerp_key(const float2& a, const float2& b, float u) {
    return float2{lerp_key(a.x, b.x, u), lerp_key(a.y, b.y, u)};
}
inline float3 lerp_key(const float3& a, const float3& b, float u) {
    return float3{lerp_key(a.x, b.x, u), lerp_key(a.y, b.y, u), lerp_key(a.z, b.z, u)};
}

// Where a normalised time falls among the keys: between key k and k + 1 at fraction u, or exactly
// on the last key.
struct key_position {
    bool at_last;
    int k;
    float u;
};

template <class T>
class keyframes final {
public:
    // Fewer than 2 keys fail with x_insufficient_keyframes.
    keyframes(const T* keys, int count) {
        if (count < 2) {
            MV_FAIL(x_insufficient_keyframes());
        }
        auto copy = std::make_shared<std::vector<T>>(keys, keys + count);
        mFirst = copy->data();
        mKeys = std::move(copy);
        mCount = count;
        mSpacing = 1.0f / static_cast<float>(count - 1);
    }

    int count() const { return mCount; }
    float spacing() const { return mSpacing; }
    const T& key(int i) const { return mFirst[i]; }
    const T& last() const { return mFirst[mCount - 1]; }

    // Times outside [0, 1] (and NaN) are taken as the nearest end, so k + 1 never leaves the keys.
    key_position locate(float t) const {
        if (!(t >= 0.0f)) {
            t = 0.0f;
        }
        if (t >= 1.0f) {
            return key_position{true, mCount - 1, 0.0f};
        }
        const float m = static_cast<float>(mCount - 1);
        int k = static_cast<int>(std::floor(t * m));
        // t * m can round up to m for t just below 1.
        if (k > mCount - 2) {
            k = mCount - 2;
        }
        const float t0 = static_cast<float>(k) / m;
        const float t1 = t0 + mSpacing;
        return key_position{false, k, (t - t0) / (t1 - t0)};
    }

    T get_value(float t) const {
        const key_position at = locate(t);
        if (at.at_last) {
            return last();
        }
        return lerp_key(mFirst[at.k], mFirst[at.k + 1], at.u);
    }

private:
    std::shared_ptr<const std::vector<T>> mKeys;
    const T* mFirst = nullptr;
    int mCount = 0;
    float mSpacing = 0.0f;
};

}  // namespace mv::warp
