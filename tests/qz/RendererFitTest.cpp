/*
 * Checks how a frame is placed in a window of another size: scaled with its aspect kept, centred,
 * and filtered linearly only when its size changes.
 */
#include <gtest/gtest.h>

#include "qz/renderer.h"

namespace {

TEST(RendererFit, FramebufferLandsCentredWithBarsWhereTheAspectDiffers) {
    struct Case {
        int dw, dh, fw, fh;
        int x0, y0, x1, y1;
        bool bars, linear;
    };
    // For 1280x1024 in 1600x900 the width is 900 * 1280 / 1024 = 1125, and (1600 - 1125) / 2
    // rounds down to 237.
    const Case cases[] = {
        {1920, 1080, 1280, 720, 0, 0, 1920, 1080, false, true},
        {1280, 720, 1280, 720, 0, 0, 1280, 720, false, false},
        {1600, 900, 1280, 1024, 237, 0, 1362, 900, true, true},
        {800, 1000, 1280, 720, 0, 275, 800, 725, true, true},
    };
    for (const Case& c : cases) {
        const qz::blit_fit fit = qz::fit_framebuffer(c.dw, c.dh, c.fw, c.fh);
        SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh << " <- " << c.fw << "x" << c.fh);
        EXPECT_EQ(fit.x0, c.x0);
        EXPECT_EQ(fit.y0, c.y0);
        EXPECT_EQ(fit.x1, c.x1);
        EXPECT_EQ(fit.y1, c.y1);
        EXPECT_EQ(fit.bars, c.bars);
        EXPECT_EQ(fit.linear, c.linear);
    }
}

}  // namespace
