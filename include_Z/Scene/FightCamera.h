#pragma once
// The fight camera's arithmetic and state: where the main and background cameras look, how far
// they zoom, the camera shake and the screen-edge box the fighters use as walls. World units, y
// up; one Update per running fight frame. The scene gathers what the fight objects say (targets,
// extents, throws, super flash) into Inputs, so this class never sees a fight object. The state
// is plain data, copied with the fight into savestates; the rollback blend lives apart in
// RollbackCamera, because a loaded savestate must not undo it. Main thread only.

#include <type_traits>

#include "render/Rect.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

class FightCamera final {
public:
    // A top limit this low means none.
    static constexpr int kNoTopLimit = -1000000;
    // The unzoomed and fully zoomed-out view: half-widths and heights.
    static constexpr int kNearHalfWidth = 640;
    static constexpr int kNearHeight = 720;
    static constexpr int kFarHalfWidth = 800;
    static constexpr int kFarHeight = 900;
    // The margin kept between a target's extent and the screen edge.
    static constexpr int kEdgeMargin = 95;

    // One side's view target this frame.
    struct Target {
        // Where the camera follows the target (after the hold and throw rules).
        int_point_struct tracked;
        // The target object's own y.
        int ownY = 0;
        // The target's default extent at its tracked position.
        int_rect_struct extent;
        // Carried by a throw: contributes no top limit while a vertical spread exists.
        bool thrown = false;
        // A camera-control object of this side is the target.
        bool cameraControl = false;
        // The frame flag that leans the view onto this side (f1 / f2).
        bool leanFlag = false;
    };

    struct Inputs {
        Target targets[2];
        // Stage width and height, and its floor height.
        int_point_struct stageSize;
        int floor = 0;
        // The super flash's darkening, zoom and camera-control blend (0..1 each).
        float superFlashDarken = 0.0f;
        float superFlashZoom = 0.0f;
        float cameraControlBlend = 0.0f;
        // The super-flash owner, when there is one: its tracked position, the top of its extent
        // there, whether its frame holds the camera, and its own x.
        bool hasSuperFlashOwner = false;
        int_point_struct superFlashTracked;
        int superFlashTop = 0;
        bool superFlashHold = false;
        int superFlashOwnerX = 0;
        // Practice option that turns the super-flash zoom off.
        bool superFlashZoomDisabled = false;
        // The camera-control object is one of the two targets.
        bool controlSpriteIsTarget = false;
    };

    // Moves a camera centre (x, y) toward the middle of points a and b; see the .cpp.
    static void CameraPosUpdate(int& x, int& y, int halfWidth, int height, bool deadZone,
                                int_point_struct a, int_point_struct b, int topLimit,
                                int_point_struct stageSize, bool reset);

    // Starts shake type 1..10; returns the stage's shake event to play, or 0 for none (and for
    // an unknown type, which changes nothing).
    int DoCameraShake(int type);
    void DoCameraShake(float duration, float frequency, float amplitude);
    // The vertical shake offset for this frame; advances the shake by 1/60 s.
    float StepShake(bool reset);
    bool IsShaking() const { return mShakeAmplitude > 0.0f; }

    // Frames the fight; the results are the members below.
    void Update(const Inputs& in, bool reset);

    // Centres.
    int_point_struct mMain;
    int_point_struct mBackground;
    int_point_struct mSuperFlash;
    // Tracked positions of side 1's target, side 2's target and the super-flash owner.
    int_point_struct mTracked[3];
    float mZoom = 0.0f;
    float mSideBias = 0.0f;
    float mSuperFlashZoomFactor = 0.75f;
    bool mSuperFlashZoomOn = false;
    bool mCameraControl = false;
    // The main view (before and without the shake), the same before the super-flash blend, and
    // the background view. Rect: x0 left, x1 right, y0 bottom, y1 top.
    Rect<float> mMainRect;
    Rect<float> mMainRectUnshaken;
    Rect<float> mMainRectBeforeSuperFlash;
    Rect<float> mBackgroundRect;
    // top, bottom, left and right walls for the fighters.
    int_rect_struct mScreenEdgeBox;
    // Shake: time (s), frequency (Hz), amplitude and decay rate (per s).
    float mShakeTime = 0.0f;
    float mShakeFrequency = 0.0f;
    float mShakeAmplitude = 0.0f;
    float mShakeRate = 0.0f;
    float mShakeOffset = 0.0f;
};

static_assert(std::is_trivially_copyable<FightCamera>::value,
              "the fight camera is copied into savestates as bytes");
