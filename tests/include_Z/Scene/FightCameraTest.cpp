#include "include_Z/Scene/FightCamera.h"

#include <gtest/gtest.h>

namespace {

constexpr int_point_struct kStage{4000, 2000};

// Two standing points whose extents span `left`..`right`, both at floor height 0.
FightCamera::Inputs Standing(int left, int right) {
    FightCamera::Inputs in;
    in.stageSize = kStage;
    in.targets[0].tracked = {left + 15, 0};
    in.targets[0].extent = {100, 0, left, left + 30};
    in.targets[1].tracked = {right - 15, 0};
    in.targets[1].extent = {100, 0, right - 30, right};
    return in;
}

int Steps(FightCamera* camera) {
    int frames = 0;
    while (camera->IsShaking() && frames < 1000) {
        camera->StepShake(false);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(FightCamera, CameraPosUpdateMovesTowardTheTarget) {
    struct Case {
        const char* name;
        int x, y;
        int_point_struct a, b;
        bool deadZone, reset;
        int topLimit;
        int_point_struct stage;
        int wantX, wantY;
    } cases[] = {
        // The target of two points at x 1003 is 3 away: the camera jumps there.
        {"close jumps", 1000, 0, {1003, 0}, {1003, 0}, false, false, -1000000, kStage, 1003, 0},
        // 10 away moves 10 / 2.5 = 4.
        {"far moves 4", 1000, 0, {1010, 0}, {1010, 0}, false, false, -1000000, kStage, 1004, 0},
        // The target y is the higher point less 40 % of the height.
        {"height", 1000, 0, {1000, 1000}, {1000, 0}, false, true, -1000000, kStage, 1000, 712},
        // A top limit keeps the target's top in view.
        {"top limit", 1000, 0, {1000, 0}, {1000, 0}, false, true, 1000, kStage, 1000, 280},
        // Inside the middle 90 % of the view nothing moves.
        {"dead zone holds", 1000, 0, {800, 0}, {1200, 0}, true, false, -1000000, kStage, 1000, 0},
        // A point past it pulls the camera along.
        // The zone spans 712..1500, whose middle 1106 is 106 away: 42 of it.
        {"dead zone follows", 1000, 0, {800, 0}, {1500, 0}, true, false, -1000000, kStage, 1042, 0},
        // Clamped to the stage; a stage narrower than the view centres it on the upper bound.
        {"left edge", 0, 0, {0, 0}, {0, 0}, false, true, -1000000, kStage, 640, 0},
        {"narrow stage", 500, 0, {500, 0}, {500, 0}, false, true, -1000000, {1000, 2000}, 360, 0},
        {"stage top",
         1000,
         0,
         {1000, 3000},
         {1000, 3000},
         false,
         true,
         -1000000,
         kStage,
         1000,
         1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x, y = c.y;
        FightCamera::CameraPosUpdate(x, y, 640, 720, c.deadZone, c.a, c.b, c.topLimit, c.stage,
                                     c.reset);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

TEST(FightCamera, ShakesLastAsTheirTypeSays) {
    struct Case {
        int type;
        int frames;
        int stageEvent;
    } cases[] = {
        {4, 6, 1},   // 0.1 s
        {6, 48, 6},  // 0.8 s
        {1, 9, 2},   // 0.15 s
        {7, 6, 0},   // no stage event
        {10, 0, 7},  // only the stage event
        {0, 0, 0},   // nothing asked
        {11, 0, 0},  // unknown
        {-3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FightCamera camera;
        EXPECT_EQ(camera.DoCameraShake(c.type), c.stageEvent);
        EXPECT_EQ(Steps(&camera), c.frames);
    }
}

TEST(FightCamera, ShakeOffsetDecaysAndResetStopsIt) {
    FightCamera camera;
    camera.DoCameraShake(0.5f, 0.0f, 10.0f);
    // sin(0) + 1 = 1: the offset is the amplitude times what is left of the shake.
    EXPECT_FLOAT_EQ(camera.StepShake(false), 10.0f);
    EXPECT_FLOAT_EQ(camera.StepShake(false), 10.0f * (1.0f - 2.0f / 60.0f));
    EXPECT_EQ(camera.StepShake(true), 0.0f);
    EXPECT_FALSE(camera.IsShaking());

    // A duration that is not positive decays at 0.01 per second instead of dividing by zero.
    camera.DoCameraShake(0.0f, 1.0f, 5.0f);
    EXPECT_FLOAT_EQ(camera.mShakeRate, 0.01f);
}

TEST(FightCamera, ViewWidensAsThePointsSeparate) {
    struct Case {
        const char* name;
        int left, right;
        float width, height;
    } cases[] = {
        {"close", 1800, 2200, 1280.0f, 720.0f},
        // Extents 1280 - 190 apart fill the unzoomed view exactly.
        {"edge of zoom", 1455, 2545, 1280.0f, 720.0f},
        {"half way", 1375, 2625, 1440.0f, 810.0f},
        {"far apart", 500, 3500, 1600.0f, 900.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightCamera camera;
        camera.Update(Standing(c.left, c.right), true);
        EXPECT_FLOAT_EQ(camera.mMainRect.x1 - camera.mMainRect.x0, c.width);
        EXPECT_FLOAT_EQ(camera.mMainRect.y1 - camera.mMainRect.y0, c.height);
        // The fighters' walls keep the margin inside the background view.
        EXPECT_EQ(camera.mScreenEdgeBox.right - camera.mScreenEdgeBox.left, 1600 - 190);
    }
}

TEST(FightCamera, ZoomEasesTowardItsGoal) {
    FightCamera camera;
    camera.Update(Standing(1800, 2200), true);
    camera.Update(Standing(500, 3500), false);
    // One step of (1 - 0) / 2.5.
    EXPECT_FLOAT_EQ(camera.mZoom, 0.4f);
}

TEST(FightCamera, StaysInsideTheStageAndShakesTheMainViewOnly) {
    FightCamera camera;
    FightCamera::Inputs in = Standing(0, 100);
    camera.Update(in, true);
    EXPECT_EQ(camera.mMainRect.x0, 0.0f);
    EXPECT_EQ(camera.mScreenEdgeBox.left, 95);
    EXPECT_GE(camera.mBackgroundRect.x0, 0.0f);

    camera.DoCameraShake(4);
    camera.Update(in, false);
    EXPECT_EQ(camera.mMainRect.y0, camera.mMainRectUnshaken.y0 + camera.mShakeOffset);
    EXPECT_GT(camera.mShakeOffset, 0.0f);
    EXPECT_EQ(camera.mBackgroundRect.y0, camera.mMainRectUnshaken.y0);
}

TEST(FightCamera, CameraControlLeansTheViewOntoItsSide) {
    FightCamera camera;
    FightCamera::Inputs in = Standing(1500, 2500);
    camera.Update(in, true);
    in.targets[0].cameraControl = true;
    in.targets[0].leanFlag = true;
    for (int i = 0; i < 10; ++i) {
        camera.Update(in, false);
    }
    // Ten steps of 0.1 bring the bias to 1: the view narrows onto side 1's target.
    EXPECT_FLOAT_EQ(camera.mSideBias, 1.0f);
    EXPECT_TRUE(camera.mCameraControl);
    in.targets[0].cameraControl = false;
    in.targets[0].leanFlag = false;
    camera.Update(in, false);
    EXPECT_FLOAT_EQ(camera.mSideBias, 0.9f);
}

TEST(FightCamera, SuperFlashZoomsOntoItsOwner) {
    struct Case {
        const char* name;
        float zoom;
        bool disabled;
        float left, width, height;
    } cases[] = {
        // Fully zoomed: 3/4 of the near view, centred on the owner at 2000.
        {"zoomed", 1.0f, false, 1520.0f, 960.0f, 540.0f},
        {"half way", 0.5f, false, 1600.0f - 560.0f, 1120.0f, 630.0f},
        // Practice can turn the zoom off: the points' own view stays.
        {"zoom off", 1.0f, true, 560.0f, 1280.0f, 720.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightCamera camera;
        FightCamera::Inputs in = Standing(1000, 1400);
        in.superFlashDarken = 1.0f;
        in.superFlashZoom = c.zoom;
        in.superFlashZoomDisabled = c.disabled;
        in.hasSuperFlashOwner = true;
        in.superFlashTracked = {2000, 0};
        in.superFlashTop = 100;
        in.superFlashOwnerX = 2000;
        camera.Update(in, true);
        EXPECT_FLOAT_EQ(camera.mMainRect.x0, c.left);
        EXPECT_FLOAT_EQ(camera.mMainRect.x1 - camera.mMainRect.x0, c.width);
        EXPECT_FLOAT_EQ(camera.mMainRect.y1 - camera.mMainRect.y0, c.height);
    }
}

TEST(FightCamera, ACameraControlMoveNarrowsTheWallsOntoItsOwner) {
    struct Case {
        const char* name;
        float blend;
        bool controlIsTarget;
        int left, right;
    } cases[] = {
        // The background view spans 400..2000 around the points at 1000..1400.
        {"no move", 0.0f, true, 400 + 95, 2000 - 95},
        {"full", 1.0f, true, 2000 - 640 + 95, 2000 + 640 - 95},
        // Smoothstep of 1/2 is 1/2: half way between the two.
        {"half", 0.5f, true, (1360 + 400) / 2 + 95, (2640 + 2000) / 2 - 95},
        {"control object elsewhere", 1.0f, false, 400 + 95, 2000 - 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightCamera camera;
        FightCamera::Inputs in = Standing(1000, 1400);
        in.superFlashDarken = 1.0f;
        in.cameraControlBlend = c.blend;
        in.controlSpriteIsTarget = c.controlIsTarget;
        in.hasSuperFlashOwner = true;
        in.superFlashTracked = {2000, 0};
        in.superFlashOwnerX = 2000;
        camera.Update(in, true);
        EXPECT_EQ(camera.mScreenEdgeBox.left, c.left);
        EXPECT_EQ(camera.mScreenEdgeBox.right, c.right);
    }
}
