#include "render/CaptureFrame_ScreenEffect.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/Background_ScreenEffect.h"
#include "render/ExcitingScreenCapture.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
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

namespace {

// 8 x 8 texels in four flat quarters: red, green on top, blue, white below.
std::vector<uint8_t> QuarterPicture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t c =
                y < 4 ? (x < 4 ? 0xFF0000 : 0x00FF00) : (x < 4 ? 0x0000FF : 0xFFFFFF);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), 255});
        }
    }
    return rgba;
}

TEST(ExcitingScreenCaptureGL, TheCopiedWindowStaysInsideThePicture) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    ExcitingScreenCapture ring(2);
    ASSERT_EQ(ring.captures.size(), 2u);
    struct Case {
        float zoom;
        Vector2 centre;
        float offsetX, offsetY;
    };
    const Case cases[] = {{4.0f, {0.05f, 0.9f}, 0.75f, -0.75f},
                          {2.0f, {0.5f, 0.5f}, 0.0f, 0.0f},
                          {1.0f, {0.3f, 0.7f}, 0.0f, 0.0f}};
    int expectedNewest = 0;
    for (const Case& c : cases) {
        ring.Capture(c.zoom, c.centre);
        expectedNewest = (expectedNewest + 1) % 2;
        EXPECT_EQ(ring.newest, expectedNewest);
        EXPECT_EQ(ring.capture.group.renderTarget,
                  ring.captures[static_cast<size_t>(expectedNewest)]->mainTexture.get());
        EXPECT_FLOAT_EQ(ring.capture.scale.x, c.zoom);
        EXPECT_FLOAT_EQ(ring.capture.scale.y, c.zoom);
        EXPECT_FLOAT_EQ(ring.capture.offset.x, c.offsetX) << "zoom " << c.zoom;
        EXPECT_FLOAT_EQ(ring.capture.offset.y, c.offsetY) << "zoom " << c.zoom;
        gl.renderer().ClearRenderGroups();
    }
    ExcitingScreenCapture empty(0);
    empty.Capture(2.0f, Vector2{0.5f, 0.5f});
    empty.Render();
    EXPECT_TRUE(empty.group.renderables.empty());
}

// Three frames, each capturing into the ring of two and showing it: the newest thumbnail sits
// on the left (at the origin), the other one step to the right; each thumbnail shows its window
// of the picture the right way up.
TEST(ExcitingScreenCaptureGL, ThumbnailsShowTheCapturedWindowsNewestFirst) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const std::vector<uint8_t> pixels = QuarterPicture();
    Texture picture;
    ASSERT_TRUE(picture.InitFromBMP(pixels.data(), 8, 8, 4));
    ExcitingScreenCapture ring(2);
    ring.SetSourceTexture(&picture);
    // Clip space: each thumbnail 1 x 0.5625, the newest from (-1, 0), the other from (0, 0).
    ring.origin = Vector2{-1.0f, 0.0f};
    ring.step = Vector2{1.0f, 0.0f};
    ring.thumbScale = 1.0f / 64.0f;

    const uint32_t whole[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const uint32_t red[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const uint32_t black[4] = {0, 0, 0, 0};
    struct Frame {
        float zoom;
        Vector2 centre;
        const uint32_t* left;
        const uint32_t* right;
    };
    const Frame frames[] = {
        {1.0f, {0.5f, 0.5f}, whole, black},
        {2.0f, {0.0f, 0.0f}, red, whole},
        {2.0f, {1.0f, 1.0f}, white, red},
    };
    // Quarter centres of a thumbnail 640 x 202.5 pixels whose top is at y 157.5.
    const int quarters[4][2] = {{160, 208}, {480, 208}, {160, 309}, {480, 309}};
    int n = 0;
    for (const Frame& f : frames) {
        ring.Capture(f.zoom, f.centre);
        ring.Render();
        gl.renderer().SubmitDrawCommands();
        const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
        WritePng(TestOutputPath("exciting_screen_capture_" + std::to_string(n++)), frame);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(frame.RGB(quarters[i][0], quarters[i][1]), f.left[i])
                << "frame " << n << ", newest, quarter " << i;
            EXPECT_EQ(frame.RGB(640 + quarters[i][0], quarters[i][1]), f.right[i])
                << "frame " << n << ", older, quarter " << i;
        }
        EXPECT_EQ(frame.RGB(640, 600), 0u) << "frame " << n << ": below the thumbnails";
    }
}

}  // namespace
