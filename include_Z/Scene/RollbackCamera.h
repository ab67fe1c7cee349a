#pragma once
// After an online rollback the re-simulated fight may frame a different view than the one the
// player just saw; instead of jumping, the main camera blends from the old view to the corrected
// one over a few frames. Kept outside the fight's savestate on purpose: loading a state must not
// bring back an old blend. Main thread only.

#include "render/Rect.h"

class RollbackCamera final {
public:
    // Edge differences below this snap; above, one blend frame per this many units, 1..16.
    static constexpr float kSnapBelow = 40.0f;
    static constexpr float kUnitsPerFrame = 15.0f;
    static constexpr int kMaxFrames = 16;

    // The stored rectangle while blending, else `current`: each edge moves 1/n of the way.
    Rect<float> GetLERPEDRollbackCameraViewRect(const Rect<float>& current) const;
    // Compares the view before the rollback with the corrected one; a large move starts (or
    // re-aims) a blend. Returns the largest edge difference.
    float CheckAndSetupRollbackCamera(const Rect<float>& previous, const Rect<float>& corrected);
    // Bookkeeping of a frame that is not re-simulated, after the camera update: remembers the
    // unshaken view and uses up one blend frame.
    void EndRealFrame(const Rect<float>& unshaken);

    const Rect<float>& GetRAWRollbackCameraViewRect() const { return mRect; }
    void SetRollbackCameraViewRect(const Rect<float>& r) { mRect = r; }
    int GetRollbackCameraLerpFramesRemaining() const { return static_cast<int>(mFrames); }
    void SetRollbackCameraLerpFramesRemaining(int n) { mFrames = static_cast<float>(n); }
    // The unshaken view of the last real frame.
    const Rect<float>& Previous() const { return mPrevious; }

    // A re-simulation ran: check on the next real frame.
    bool mCheckPending = false;

private:
    Rect<float> mRect;
    Rect<float> mPrevious;
    // Holds an integer.
    float mFrames = 0.0f;
};
