/*
 * Turns two view targets into the view rectangles and the fighters' walls. Update works in a fixed
 * order: shake offset, side lean, zoom, the main, background and super-flash centres, then walls
 * and rectangles. Zoom comes before the centres because CameraPosUpdate needs the view's size.
 * Centres, zoom, lean and shake persist between calls and ease toward fresh goals, so a frame's
 * result depends on the frames before it; a reset drops shake and lean and snaps zoom and the main
 * and background centres. DoCameraShake only arms a shake, which StepShake plays one frame per
 * Update.
 */
#include "include_Z/Scene/FightCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "morvane/poison_clock.h"

namespace {

struct ShakeKind {
    int stageEvent;  // 0: none
    // Share of the shake used up per second, the inverse of its length: 4.0 lasts 0.25 s, or 15
    // frames.
    float rate;
    float amplitude;
    float frequency;
};

// Types 1..9 (CAMSHAKEL, M, H, T, S, U, E, A, I); type 10 (CAMSHAKEO) only plays stage event 7.
constexpr ShakeKind kShakes[9] = {
    {2, 6.6666665f, 15.0f, 18.0f}, {3, 4.0f, 30.0f, 16.0f},       {4, 2.857143f, 40.0f, 16.0f},
    {1, 10.0f, 10.0f, 12.0f},      {5, 2.5f, 47.0f, 16.0f},       {6, 1.25f, 80.0f, 17.0f},
    {0, 10.0f, 7.0f, 8.0f},        {6, 2.2222223f, 67.0f, 16.5f}, {0, 10.0f, 4.0f, 5.0f},
};
constexpr int kOnlyStageEventType = 10;
constexpr int kOnlyStageEvent = 7;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Sixty steps of 1/60 s do not add up to exact tenths in floats; a shake whose end falls on a
// frame boundary must still end on that frame.
constexpr float kShakeEndSlack = 1e-5f;

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Eases a blend weight with no slope at either end: 0 stays 0, 0.25 gives about 0.156, 1 stays 1.
// It does not clamp, so z must already lie in 0..1.
float Smoothstep(float z) {
    return 3.0f * z * z - 2.0f * z * z * z;
}

// Moves a rectangle sideways (keeping its width) so it lies within 0..width where it can.
void ShiftInto(Rect<float>* r, float width) {
    // The right edge goes first, so the left one has the last word: 100..1700 on a stage 1500 wide
    // becomes -100..1500, then 0..1600.
    if (r->x1 > width) {
        const float d = r->x1 - width;
        r->x0 -= d;
        r->x1 -= d;
    }
    if (r->x0 < 0.0f) {
        const float d = -r->x0;
        r->x0 += d;
        r->x1 += d;
    }
}

// Moves one axis the whole way when close, else 1/2.5 of the way.
int Approach(int current, int target) {
    // The step is cut to a whole number, so without the snap a gap of 2 would give a step of 0 and
    // never close. From 0 to 100 the values run 40, 64, 78, 86, 91, 94, 96, 100.
    const int diff = target - current;
    if (std::abs(diff) < 5) {
        return target;
    }
    return current + static_cast<int>(static_cast<float>(diff) / 2.5f);
}

}  // namespace

// x is the centre of the view, but y is its bottom edge, which is why the limits below use half
// the width and the whole height.
void FightCamera::CameraPosUpdate(int& x, int& y, int halfWidth, int height, bool deadZone,
                                  int_point_struct a, int_point_struct b, int topLimit,
                                  int_point_struct stageSize, bool reset) {
    int tx = (a.x + b.x) / 2;
    // Puts the higher point 40 % up the view: with height 720 and a point at 500 the bottom aims
    // for 212. A top limit of 1000 then raises that to 280, so the limit still fits under the
    // upper edge.
    int ty = std::max(a.y, b.y) - static_cast<int>(0.4f * static_cast<float>(height));
    ty = std::max(ty, 0);
    if (topLimit > kNoTopLimit) {
        ty = std::max(ty, topLimit - height);
    }
    if (reset) {
        x = tx;
        y = ty;
    } else {
        if (deadZone) {
            // The camera only moves once a target leaves the middle 90 % of the view.
            const float reach = 0.45f * static_cast<float>(halfWidth);
            // Widens the span around x just enough to take in both targets and aims for its
            // middle, so tx stays at x while both are inside. With x 1000, half-width 800 and
            // targets at 500 and 1200, the span is 500..1360, tx is 930 and x moves by -28.
            const float lo =
                std::min(static_cast<float>(x) - reach, static_cast<float>(std::min(a.x, b.x)));
            const float hi =
                std::max(static_cast<float>(x) + reach, static_cast<float>(std::max(a.x, b.x)));
            tx = static_cast<int>((lo + hi) / 2.0f);
        }
        x = Approach(x, tx);
        y = Approach(y, ty);
    }
    // A stage narrower than the view centres it: the upper bound wins.
    x = std::max(x, halfWidth);
    x = std::min(x, stageSize.x - halfWidth);
    // The upper bound comes last and beats the top limit; on a stage lower than the view it makes
    // y negative.
    y = std::min(y, stageSize.y - height);
}

// A new shake replaces a running one, while type 10 leaves it playing. A return of 0 does not mean
// that nothing started: types 7 and 9 shake without a stage event.
int FightCamera::DoCameraShake(int type) {
    if (type == kOnlyStageEventType) {
        return kOnlyStageEvent;
    }
    if (type < 1 || type > 9) {
        return 0;
    }
    const ShakeKind& k = kShakes[type - 1];
    mShakeTime = 0.0f;
    mShakeRate = k.rate;
    mShakeAmplitude = k.amplitude;
    mShakeFrequency = k.frequency;
    return k.stageEvent;
}

void FightCamera::DoCameraShake(float duration, float frequency, float amplitude) {
    mShakeTime = 0.0f;
    mShakeFrequency = frequency;
    mShakeAmplitude = amplitude;
    // The rate is the inverse of the duration; zero or less would break the division and gets 0.01
    // instead, a fade over 100 s.
    mShakeRate = duration > 0.0f ? 1.0f / duration : 0.01f;
}

float FightCamera::StepShake(bool reset) {
    if (reset) {
        mShakeAmplitude = 0.0f;
        return 0.0f;
    }
    if (mShakeAmplitude <= 0.0f) {
        return 0.0f;
    }
    constexpr float kTwoPi = 6.28318530717958647692f;
    // The sine is lifted to 0..2, so the offset is never negative and stays within twice the
    // fading amplitude. At time 0 it equals the amplitude.
    const float offset = mShakeAmplitude * (1.0f - mShakeTime * mShakeRate) *
                         (std::sin(mShakeTime * mShakeFrequency * kTwoPi) + 1.0f);
    mShakeTime += kFrameSeconds;
    // Tested after the offset is computed, so the last frame still moves the view although
    // IsShaking already answers false.
    if (mShakeTime * mShakeRate >= 1.0f - kShakeEndSlack) {
        mShakeAmplitude = 0.0f;
    }
    return offset;
}

void FightCamera::Update(const Inputs& in, bool reset) {
    // Working copies, because the lean below rewrites the other side's heights.
    Target t[2] = {in.targets[0], in.targets[1]};
    const bool bothControl = t[0].cameraControl && t[1].cameraControl;
    const bool deadZone = !t[0].cameraControl && !t[1].cameraControl;
    mCameraControl = t[0].cameraControl || t[1].cameraControl;

    mShakeOffset = StepShake(reset);

    int left = std::min(t[0].extent.left, t[1].extent.left);
    int right = std::max(t[0].extent.right, t[1].extent.right);
    int top[2] = {t[0].extent.top, t[1].extent.top};
    if (bothControl) {
        top[0] = top[1] = kNoTopLimit;
    }

    // Side bias: one step of 0.1 toward its goal.
    if (reset) {
        mSideBias = 0.0f;
    } else {
        float goal = 0.0f;
        if (bothControl) {
            goal = 0.0f;
        } else if (t[0].cameraControl && t[0].leanFlag) {
            goal = 1.0f;
        } else if (t[1].cameraControl && t[1].leanFlag) {
            goal = -1.0f;
        } else if (t[0].leanFlag != t[1].leanFlag) {
            goal = t[0].leanFlag ? 1.0f : -1.0f;
        }
        // Both branches stop at the goal, so the bias cannot overshoot and flicker around it.
        if (mSideBias < goal) {
            mSideBias = std::min(goal, mSideBias + 0.1f);
        } else if (mSideBias > goal) {
            mSideBias = std::max(goal, mSideBias - 0.1f);
        }
    }
    const float u = mSideBias;
    if (u != 0.0f) {
        // Lean toward side `to`: the view narrows onto it and the other side's heights follow.
        const int to = u > 0.0f ? 0 : 1;
        const int other = 1 - to;
        const float g = std::fabs(u);
        const float w = 1.0f - g;
        const float xTo = static_cast<float>(t[to].tracked.x);
        const float yTo = static_cast<float>(t[to].tracked.y);
        // Both edges slide to the same x: with left 400, right 1600, xTo 500 and g 0.5 they become
        // 450 and 1050. At g 1 the span is zero, which gives the unzoomed view.
        left = static_cast<int>(static_cast<float>(left) * w + xTo * g);
        right = static_cast<int>(static_cast<float>(right) * w + xTo * g);
        t[other].tracked.y = static_cast<int>(static_cast<float>(t[other].tracked.y) * w + yTo * g);
        t[other].ownY = static_cast<int>(static_cast<float>(t[other].ownY) * w + yTo * g);
        top[other] =
            static_cast<int>(static_cast<float>(top[other]) * w + static_cast<float>(top[to]) * g);
    }

    // Zoom out for separation, or for a point carried high by a throw.
    const float width = static_cast<float>((right + kEdgeMargin) - (left - kEdgeMargin));
    // 160 is the far half-width less the near one, so between the two the view fits the span and
    // its margins exactly: extents 400..1650 give width 1440, h 0.5 and a half-width of 720.
    const float h = Clamp((width / 2.0f - kNearHalfWidth) / 160.0f, 0.0f, 1.0f);
    const int d =
        std::max(std::abs(t[0].tracked.y - t[0].ownY), std::abs(t[1].tracked.y - t[1].ownY));
    float goalZoom = h;
    if (d > 0) {
        // 180 is the far height less the near one. With floor 100 and d 512 this gives 1; up to
        // 2.5 is allowed, so a high throw can zoom past the far view, to a half-width of 1040.
        const float v = Clamp(static_cast<float>(in.floor + d + 288 - 720) / 180.0f, 0.0f, 2.5f);
        goalZoom = std::max(h, v);
    }
    mZoom = reset ? goalZoom : mZoom + (goalZoom - mZoom) / 2.5f;
    const float halfWidthF = kFarHalfWidth * mZoom + kNearHalfWidth * (1.0f - mZoom);
    const float heightF = kFarHeight * mZoom + kNearHeight * (1.0f - mZoom);
    const int L = static_cast<int>(halfWidthF);
    const int M = static_cast<int>(heightF);

    int topLimit = kNoTopLimit;
    for (int s = 0; s < 2; ++s) {
        if (d > 0 && t[s].thrown) {
            continue;
        }
        topLimit = std::max(topLimit, top[s]);
    }

    // During a throw's spread the view follows the lower target, otherwise the higher. Both points
    // get this y, so CameraPosUpdate's own choice of the higher one changes nothing.
    const int yStar =
        d > 0 ? std::min(t[0].tracked.y, t[1].tracked.y) : std::max(t[0].tracked.y, t[1].tracked.y);
    CameraPosUpdate(mMain.x, mMain.y, L, M, deadZone, {left - kEdgeMargin, yStar},
                    {right + kEdgeMargin, yStar}, topLimit, in.stageSize, reset);

    int bgHalfWidth = kFarHalfWidth;
    int bgHeight = kFarHeight;
    if (mCameraControl) {
        const float g = std::fabs(u);
        // Under camera control the background view shrinks toward the main view's size as the lean
        // grows, and the walls close in with it.
        bgHalfWidth = static_cast<int>(kFarHalfWidth * (1.0f - g) + static_cast<float>(L) * g);
        bgHeight = static_cast<int>(kFarHeight * (1.0f - g) + static_cast<float>(M) * g);
    }
    CameraPosUpdate(mBackground.x, mBackground.y, bgHalfWidth, bgHeight, deadZone,
                    {left - kEdgeMargin, t[0].tracked.y}, {right + kEdgeMargin, t[1].tracked.y},
                    topLimit, in.stageSize, reset);

    if (in.superFlashDarken > 0.0f && in.hasSuperFlashOwner) {
        mSuperFlashZoomOn = in.superFlashZoom > 0.0f && !in.superFlashZoomDisabled;
        // While the owner's frame holds the camera, the last stored position stays the target.
        if (!in.superFlashHold) {
            mTracked[2] = in.superFlashTracked;
        }
        const int_point_struct p = mTracked[2];
        // Fits the owner's height into the view, but no closer than 0.75: top 900 and y 180 give
        // 1.0, while top 700 and y 300 give 0.56, held to 0.75.
        mSuperFlashZoomFactor =
            std::max(0.75f, static_cast<float>(in.superFlashTop - p.y) / kNearHeight);
        CameraPosUpdate(mSuperFlash.x, mSuperFlash.y,
                        static_cast<int>(kNearHalfWidth * mSuperFlashZoomFactor),
                        static_cast<int>(kNearHeight * mSuperFlashZoomFactor), false, p, p,
                        in.superFlashHold ? kNoTopLimit : in.superFlashTop, in.stageSize, reset);
    }

    // The fighters' walls follow the background view, or the super-flash owner while a move
    // holds the camera.
    int edgeLeft = mBackground.x - bgHalfWidth;
    int edgeRight = mBackground.x + bgHalfWidth;
    const int edgeBottom = mMain.y;
    const int edgeTop = edgeBottom + bgHeight;
    const float c = in.cameraControlBlend;
    if (in.superFlashDarken > 0.0f && c != 0.0f && in.controlSpriteIsTarget) {
        const float s = Smoothstep(c);
        const float ox = static_cast<float>(in.superFlashOwnerX);
        edgeLeft =
            static_cast<int>((ox - kNearHalfWidth) * s + static_cast<float>(edgeLeft) * (1.0f - s));
        edgeRight = static_cast<int>((ox + kNearHalfWidth) * s +
                                     static_cast<float>(edgeRight) * (1.0f - s));
    }
    mScreenEdgeBox.top = std::min(edgeTop, in.stageSize.y);
    mScreenEdgeBox.bottom = std::max(edgeBottom, 0);
    mScreenEdgeBox.left = std::max(edgeLeft + kEdgeMargin, 0);
    mScreenEdgeBox.right = std::min(edgeRight - kEdgeMargin, in.stageSize.x);

    const float stageWidth = static_cast<float>(in.stageSize.x);
    Rect<float> main;
    main.x0 = static_cast<float>(mMain.x - L);
    main.x1 = static_cast<float>(mMain.x + L);
    main.y0 = static_cast<float>(mMain.y);
    main.y1 = static_cast<float>(mMain.y + M);
    ShiftInto(&main, stageWidth);
    mMainRectBeforeSuperFlash = main;
    float viewX = (main.x0 + main.x1) / 2.0f;
    float viewBottom = main.y0;
    // Also runs once the darkening is over, so the view can ease back as the zoom falls; at zoom 0
    // the blend yields the plain main view.
    if (in.superFlashDarken <= 0.0f || mSuperFlashZoomOn) {
        const float s = Smoothstep(in.superFlashZoom);
        const float U = mSuperFlashZoomFactor;
        viewX = static_cast<float>(mSuperFlash.x) * s + viewX * (1.0f - s);
        const float halfWidth =
            (2.0f * kNearHalfWidth * U * s + 2.0f * static_cast<float>(L) * (1.0f - s)) / 2.0f;
        viewBottom = static_cast<float>(static_cast<int>(static_cast<float>(mMain.y) * (1.0f - s) +
                                                         static_cast<float>(mSuperFlash.y) * s));
        main.x0 = viewX - halfWidth;
        main.x1 = viewX + halfWidth;
        main.y0 = viewBottom;
        main.y1 = viewBottom + kNearHeight * U * s + static_cast<float>(M) * (1.0f - s);
    }

    Rect<float> background;
    background.x0 = viewX - kFarHalfWidth;
    background.x1 = viewX + kFarHalfWidth;
    background.y0 = viewBottom;
    background.y1 = viewBottom + kFarHeight;
    // Repeated because the blend may have pushed the view past the stage's side.
    ShiftInto(&main, stageWidth);
    ShiftInto(&background, stageWidth);
    // The background always covers the main view.
    if (main.x1 > background.x1) {
        const float dx = main.x1 - background.x1;
        background.x0 += dx;
        background.x1 += dx;
    } else if (main.x0 < background.x0) {
        const float dx = background.x0 - main.x0;
        background.x0 -= dx;
        background.x1 -= dx;
    }
    mBackgroundRect = background;
    // Saved before the offset goes in; the shake moves only mMainRect, not the background.
    mMainRectUnshaken = main;
    main.y0 += mShakeOffset;
    main.y1 += mShakeOffset;
    mMainRect = main;
}
