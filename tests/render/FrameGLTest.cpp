// Whole frames through the game's renderer: render groups with drawables and debug drawing go
// into the off-screen frame buffer and are presented into the window, read back and compared.

#include <cstring>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "qz/shader_params.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/RenderGroup.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

Color32BGRA Colour(uint32_t rgb) {
    return Color32BGRA((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// A debug-drawing drawable filling the clip-space rectangle x0..x1, y0..y1 with one colour.
class Patch {
public:
    Patch(float x0, float x1, float y0, float y1, uint32_t rgb) {
        uint32_t packed;
        const Color32BGRA c = Colour(rgb);
        std::memcpy(&packed, &c, sizeof packed);
        const Renderable::VertexPosColor v[6] = {{x0, y0, 0, packed}, {x1, y0, 0, packed},
                                                 {x1, y1, 0, packed}, {x0, y0, 0, packed},
                                                 {x1, y1, 0, packed}, {x0, y1, 0, packed}};
        EXPECT_TRUE(drawable.SetEffect("DebugDraw"));
        EXPECT_TRUE(drawable.SetTechnique("Base")) << Renderable::GetLastShaderError();
        EXPECT_TRUE(drawable.SetVertexBuffer(v, 6, Renderable::kPosColor, Renderable::kStatic));
        const Matrix44 identity;
        drawable.SetEffectMatrix(shader_params::gModelToClip, &identity);
    }
    Renderable drawable;
};

void SaveFrame(const std::string& name, const CapturedPixels& pixels) {
    EXPECT_TRUE(WritePng(TestOutputPath(name), pixels));
}

TEST(FrameGL, LetterboxPutsTheFrameBetweenBlackBars) {
    GLTestContext gl(1280, 1024);
    gl.renderer().init_3d_renderer();
    SDL_SetWindowSize(gl.renderer().GetWindow(), 1600, 900);
    SDL_PumpEvents();
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(gl.renderer().GetWindow(), &dw, &dh);
    ASSERT_EQ(dw, 1600);
    ASSERT_EQ(dh, 900);

    Patch everything(-1, 1, -1, 1, kGreen);
    RenderGroup group;
    group.renderables.push_back(&everything.drawable);
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().SubmitDrawCommands();

    const CapturedPixels frame = ReadWindowPixels(0, 0, 1600, 900);
    SaveFrame("FrameGL_Letterbox", frame);
    // The frame buffer spans x 237..1362; linear filtering blends the column at each edge.
    const std::pair<int, uint32_t> row[] = {{0, kBlack},    {230, kBlack}, {236, kBlack},
                                            {240, kGreen},  {800, kGreen}, {1358, kGreen},
                                            {1364, kBlack}, {1599, kBlack}};
    for (const auto& p : row) {
        EXPECT_EQ(frame.RGB(p.first, 450), p.second) << "x " << p.first;
    }
    // Inside the frame buffer the game draws only its 16:9 viewport (1280 x 720 at y 152 of
    // 1024), which lands at rows 134..766 of the window.
    const std::pair<int, uint32_t> column[] = {{0, kBlack},   {120, kBlack}, {140, kGreen},
                                               {760, kGreen}, {780, kBlack}, {899, kBlack}};
    for (const auto& p : column) {
        EXPECT_EQ(frame.RGB(800, p.first), p.second) << "y " << p.first;
    }
}

TEST(FrameGL, GroupDrawablesDebugLinesAndFadeLandAtTheirPixels) {
    GLTestContext gl(1280, 720);
    gl.renderer().init_3d_renderer();
    DebugDraw::StaticInit();

    Patch left(-1, 0, -1, 1, kRed);
    Patch right(0, 1, -1, 1, kBlue);
    RenderGroup group;
    group.sortKey = 5.0f;
    group.renderables = {&left.drawable, &right.drawable};
    // Half a pixel above row 540 from the bottom, so exactly that row is lit.
    const float lineY = 540.5f / 720.0f * 2.0f - 1.0f;
    DebugDraw::DrawLine3d(Vector3{-1, lineY, 0}, Vector3{1, lineY, 0}, Colour(kGreen));
    // Row 0 of the wipe at full size, the rows above it smaller, none above the middle.
    DebugDraw::DrawScreenFade(0.35f, Colour(kWhite), 0);
    DebugDraw::UpdateRenderables();
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().SubmitDrawCommands();

    const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
    SaveFrame("FrameGL_GroupAndDebug", frame);
    struct Probe {
        int x, yFromTop;
        uint32_t rgb;
    };
    const Probe probes[] = {
        {320, 72, kRed},    {960, 72, kBlue},    {330, 360, kRed}, {970, 360, kBlue},
        {100, 179, kGreen}, {1200, 179, kGreen}, {100, 178, kRed}, {1200, 180, kBlue},
        {64, 705, kWhite},  {640, 719, kWhite},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(frame.RGB(p.x, p.yFromTop), p.rgb) << p.x << ", " << p.yFromTop;
    }
}

TEST(FrameGL, GroupOrderDecidesWhatEndsOnTop) {
    struct Case {
        float keyA, subA, keyB, subB;
        uint32_t top;
    };
    // Group A is red, B blue, A added first; the group drawn last covers the other.
    const Case cases[] = {
        {7, 0, 2, 5, kRed},
        {7, 0, 7, 0, kBlue},
        {7, 3, 7, 1, kRed},
        {1, 0, 10001, 0, kBlue},
    };
    GLTestContext gl(1280, 720);
    gl.renderer().init_3d_renderer();
    Patch red(-1, 1, -1, 1, kRed);
    Patch blue(-1, 1, -1, 1, kBlue);
    for (const Case& c : cases) {
        RenderGroup a;
        RenderGroup b;
        a.sortKey = c.keyA;
        a.subSortKey = c.subA;
        b.sortKey = c.keyB;
        b.subSortKey = c.subB;
        a.renderables.push_back(&red.drawable);
        b.renderables.push_back(&blue.drawable);
        gl.renderer().AddRenderGroup(&a);
        gl.renderer().AddRenderGroup(&b);
        gl.renderer().SubmitDrawCommands();
        EXPECT_TRUE(gl.renderer().GetRenderList().empty());
        EXPECT_EQ(ReadWindowPixels(640, 360, 1, 1).RGB(0, 0), c.top)
            << c.keyA << "/" << c.subA << " vs " << c.keyB << "/" << c.subB;
    }
    // A frame without groups presents black.
    gl.renderer().ClearRenderGroups();
    gl.renderer().SubmitDrawCommands();
    EXPECT_EQ(ReadWindowPixels(640, 360, 1, 1).RGB(0, 0), kBlack);
}

}  // namespace
