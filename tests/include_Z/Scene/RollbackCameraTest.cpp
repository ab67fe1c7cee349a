#include "include_Z/Scene/RollbackCamera.h"

#include <gtest/gtest.h>

namespace {

Rect<float> At(float x) {
    return Rect<float>{x, x + 1280.0f, 0.0f, 720.0f};
}

}  // namespace

TEST(RollbackCamera, LargeCorrectionsBlendAndSmallOnesSnap) {
    struct Case {
        float move;
        int frames;
    } cases[] = {
        {30.0f, 0},                 // below 40: snaps
        {39.0f, 0},    {40.0f, 2},  // 40 / 15
        {100.0f, 6},                // 100 / 15
        {1000.0f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        RollbackCamera camera;
        camera.CheckAndSetupRollbackCamera(At(0.0f), At(c.move));
        EXPECT_EQ(camera.GetRollbackCameraLerpFramesRemaining(), c.frames);
    }
}

TEST(RollbackCamera, BlendStartsAtTheOldViewAndEndsAtTheNewOne) {
    RollbackCamera camera;
    camera.CheckAndSetupRollbackCamera(At(0.0f), At(100.0f));
    const float expected[] = {0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f};
    for (const float x : expected) {
        SCOPED_TRACE(x);
        ASSERT_GE(camera.GetRollbackCameraLerpFramesRemaining(), 1);
        // What the player sees this frame, then the frame's bookkeeping.
        EXPECT_NEAR(camera.GetRAWRollbackCameraViewRect().x0, x, 1e-3f);
        camera.EndRealFrame(At(100.0f));
    }
    EXPECT_EQ(camera.GetRollbackCameraLerpFramesRemaining(), 0);
    EXPECT_EQ(camera.GetLERPEDRollbackCameraViewRect(At(100.0f)).x0, 100.0f);
    EXPECT_EQ(camera.Previous().x0, 100.0f);
}

TEST(RollbackCamera, ASecondCorrectionStartsFromTheBlendedView) {
    RollbackCamera camera;
    camera.CheckAndSetupRollbackCamera(At(0.0f), At(100.0f));
    camera.EndRealFrame(At(100.0f));
    // The blend stands at 20 with five frames left; a new correction of 300 starts from the
    // view blended one step further, at most 16 frames long.
    camera.CheckAndSetupRollbackCamera(At(100.0f), At(-200.0f));
    EXPECT_EQ(camera.GetRollbackCameraLerpFramesRemaining(), 16);
    EXPECT_NEAR(camera.GetRAWRollbackCameraViewRect().x0, 100.0f * 0.2f + 0.8f * 20.0f, 1e-3f);
}
