/*
 * Checks that VideoModeInfo places a 16:9 picture in the middle of a window of another shape, and
 * that its scale stays between 0.7 and 1.
 */
#include "system/VideoModeInfo.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(VideoModeInfo, FitsA169PictureCentred) {
    struct Case {
        float width, height, scale;
        float viewWidth, viewHeight, viewX, viewY;
    };
    // The tighter side decides: 2560x1080 allows 1080 * 16 / 9 = 1920 across, leaving (2560 -
    // 1920) / 2 = 320 at the left. Scale shrinks the fitted picture before centring.
    const std::vector<Case> cases = {
        {1920, 1080, 1.0f, 1920, 1080, 0, 0},
        {1920, 1080, 0.8f, 1536, 864, 192, 108},
        {2560, 1080, 1.0f, 1920, 1080, 320, 0},
        {1280, 1024, 1.0f, 1280, 720, 0, 152},
    };
    for (const Case& c : cases) {
        VideoModeInfo mode;
        mode.width = c.width;
        mode.height = c.height;
        mode.scaleAmount = c.scale;
        mode.InitializeViewport();
        EXPECT_NEAR(mode.viewportWidth, c.viewWidth, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(mode.viewportHeight, c.viewHeight, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(mode.viewportX, c.viewX, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(mode.viewportY, c.viewY, 0.01f) << c.width << "x" << c.height;
    }
}

TEST(VideoModeInfo, ScaleIsClamped) {
    VideoModeInfo mode;
    mode.SetScaleAmount(0.5f);
    EXPECT_EQ(mode.scaleAmount, 0.7f);
    mode.SetScaleAmount(1.5f);
    EXPECT_EQ(mode.scaleAmount, 1.0f);
    mode.SetScaleAmount(0.85f);
    EXPECT_EQ(mode.scaleAmount, 0.85f);
    // 0.85 * 1280 = 1088: SetScaleAmount refreshes the viewport itself, without a call to
    // InitializeViewport.
    EXPECT_NEAR(mode.viewportWidth, 1088.0f, 0.01f);
}

}  // namespace
