#include "render/CaptureFrame_ScreenEffect.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "render/Background_ScreenEffect.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "system/float_point_struct.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace {

// Bytes R, G, B, A: red, green on the first row, blue, white on the second.
const uint8_t kPicture[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST(ScreenEffectGL, TheCopyPassShowsThePictureOrTheChosenPartOfIt) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    Texture picture;
    ASSERT_TRUE(picture.InitFromBMP(kPicture, 2, 2, 4));
    CaptureFrame_ScreenEffect copy;
    ASSERT_TRUE(copy.Init(false)) << Renderable::GetLastShaderError();
    copy.SetSourceTexture(&picture);

    struct Case {
        float_point_struct scale;
        float_point_struct offset;
        // Top-left, top-right, bottom-left, bottom-right quarter of the screen.
        uint32_t quarters[4];
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        // A window half the size centred on the top-left texel.
        {{2, 2}, {0.5f, 0.5f}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
    };
    for (const Case& c : cases) {
        copy.SetScaleAndOffset(c.scale, c.offset);
        copy.Render();
        gl.renderer().SubmitDrawCommands();
        const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
        const int points[4][2] = {{320, 180}, {960, 180}, {320, 540}, {960, 540}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(frame.RGB(points[i][0], points[i][1]), c.quarters[i])
                << "quarter " << i << " at scale " << c.scale.x;
        }
    }
}

TEST(ScreenEffectGL, TheBackgroundPassCoversTheScreen) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    Background_ScreenEffect background;
    ASSERT_TRUE(background.Init()) << Renderable::GetLastShaderError();
    ASSERT_EQ(background.group.renderables.size(), 1u);
    background.SetCameraVelocity(float_point_struct{3.0f, 4.0f});
    background.Render();
    gl.renderer().SubmitDrawCommands();
    const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
    // A gradient lighter at the top than at the bottom, nowhere black.
    const uint32_t top = frame.RGB(640, 2);
    const uint32_t bottom = frame.RGB(640, 717);
    EXPECT_NE(bottom, 0u);
    EXPECT_GT(top & 0xFF, bottom & 0xFF);
}

}  // namespace
