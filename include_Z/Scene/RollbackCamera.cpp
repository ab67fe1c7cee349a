/*
 * Eases the camera across the jump a rollback causes, by mixing a stored view rectangle with the
 * live one. The check turns the jump's size into a frame count, and each real frame lowers that
 * count and pulls the stored rectangle closer. Both go through the same getter, which reads the
 * count.
 */
#include "include_Z/Scene/RollbackCamera.h"

#include <algorithm>
#include <cmath>

#include "morvane/poison_clock.h"

namespace {

Rect<float> Blend(const Rect<float>& stored, const Rect<float>& current, float g) {
    Rect<float> r;
    r.x0 = g * stored.x0 + (1.0f - g) * current.x0;
    r.x1 = g * stored.x1 + (1.0f - g) * current.x1;
    r.y0 = g * stored.y0 + (1.0f - g) * current.y0;
    r.y1 = g * stored.y1 + (1.0f - g) * current.y1;
    return r;
}

}  // namespace

Rect<float> RollbackCamera::GetLERPEDRollbackCameraViewRect(const Rect<float>& current) const {
    const int n = static_cast<int>(mFrames);
    if (n < 1) {
        return current;
    }
    // With n = 4 the stored view keeps 0.75 of the weight; with n = 1 it keeps none.
    return Blend(mRect, current, 1.0f - 1.0f / static_cast<float>(n));
}

float RollbackCamera::CheckAndSetupRollbackCamera(const Rect<float>& previous,
                                                  const Rect<float>& corrected) {
    const float m =
        std::max({std::fabs(previous.x0 - corrected.x0), std::fabs(previous.x1 - corrected.x1),
                  std::fabs(previous.y0 - corrected.y0), std::fabs(previous.y1 - corrected.y1)});
    if (m < kSnapBelow) {
        return m;
    }
    // A jump of 100 units gives 6 frames; 240 or more gives 16.
    const int n = std::min(std::max(static_cast<int>(m / kUnitsPerFrame), 1), kMaxFrames);
    // A blend already running starts from where it stands, not from the older view.
    mRect = GetLERPEDRollbackCameraViewRect(previous);
    // Set only after the blend above, which must still read the old count.
    mFrames = static_cast<float>(n);
    return m;
}

void RollbackCamera::EndRealFrame(const Rect<float>& unshaken) {
    mPrevious = unshaken;
    if (mFrames >= 1.0f) {
        // Lowered first, so a count of 1 becomes 0 and the stored view lands exactly on
        // `unshaken`.
        mFrames -= 1.0f;
        mRect = GetLERPEDRollbackCameraViewRect(unshaken);
    }
}
