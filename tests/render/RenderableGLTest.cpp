// Techniques of game-side drawables on a real context: shader failures are reported with the GL
// log and leave the drawable usable, and programs are kept apart per effect.

#include <cstring>

#include <gtest/gtest.h>

#include "qz/shader_params.h"
#include "render/RenderGroup.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

namespace {

// Passes positions through one matrix and writes no colour, so a technique built from it shows
// whatever constant its fragment shader holds.
const char* const kFlatVertex =
    "#version 120\n"
    "uniform mat4 gModelToClip;\n"
    "attribute vec3 qz_position;\n"
    "void main() { gl_Position = gModelToClip * vec4(qz_position, 1.0); }\n";
const char* const kYellowFragment =
    "#version 120\n"
    "void main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }\n";
// Lacks a comma between the last two numbers and the closing semicolon, so compiling it has to
// fail. It is paired with the valid kFlatVertex, so the error must name the fragment file.
const char* const kBrokenFragment =
    "#version 120\n"
    "void main() { gl_FragColor = vec4(1.0, 1.0, 0.0 1.0) }\n";

// Two triangles span clip space from -1 to 1 under the identity matrix, so the whole window takes
// one colour. The top byte of bgra is alpha: 0xFF00FF00 reads back as 0x00FF00. A failed assertion
// here returns from this helper only, and the calling test goes on.
void FillScreen(Renderable* r, uint32_t bgra) {
    const Renderable::VertexPosColor v[6] = {{-1, -1, 0, bgra}, {1, -1, 0, bgra}, {1, 1, 0, bgra},
                                             {-1, -1, 0, bgra}, {1, 1, 0, bgra},  {-1, 1, 0, bgra}};
    ASSERT_TRUE(r->SetVertexBuffer(v, 6, Renderable::kPosColor, Renderable::kStatic));
    const Matrix44 identity;
    r->SetEffectMatrix(shader_params::gModelToClip, &identity);
}

// The renderer's list holds pointers to groups, so the local group must be submitted before this
// function returns. The pixel read is the centre of a 1280 x 720 window.
uint32_t DrawAlone(GLTestContext* gl, Renderable* r) {
    RenderGroup group;
    group.renderables.push_back(r);
    gl->renderer().AddRenderGroup(&group);
    gl->renderer().SubmitDrawCommands();
    return ReadWindowPixels(640, 360, 1, 1).RGB(0, 0);
}

TEST(RenderableGL, ABrokenShaderIsReportedWithTheGLLogAndNotSelected) {
    GLTestContext gl(1280, 720,
                     {{"shaders/glsl12/Broken_vp-Base.glsl", kFlatVertex},
                      {"shaders/glsl12/Broken_fp-Base.glsl", kBrokenFragment}});
    gl.renderer().init_3d_renderer();
    Renderable r;
    r.SetEffect("Broken");
    EXPECT_FALSE(r.SetTechnique("Base"));
    // The error is static, not kept per drawable, so it is read straight after the call that
    // failed.
    const std::string error = Renderable::GetLastShaderError();
    EXPECT_NE(error.find("shaders/glsl12/Broken_fp-Base.glsl"), std::string::npos) << error;
    EXPECT_NE(error.find("compile"), std::string::npos) << error;
    // Mesa's compiler log names the offending line.
    EXPECT_NE(error.find("error"), std::string::npos) << error;
    EXPECT_FALSE(r.HasProgram());
    FillScreen(&r, 0xFFFFFFFFu);
    // Black instead of the uploaded white shows that a drawable without a program draws nothing.
    EXPECT_EQ(DrawAlone(&gl, &r), 0x000000u);

    // The same drawable then takes a working technique.
    r.SetEffect("DebugDraw");
    EXPECT_TRUE(r.SetTechnique("Base"));
    // Green differs from the earlier white, so the readback proves that both the new vertices and
    // the new program are in use.
    FillScreen(&r, 0xFF00FF00u);
    EXPECT_EQ(DrawAlone(&gl, &r), 0x00FF00u);
}

TEST(RenderableGL, AMissingShaderFileIsReportedByName) {
    GLTestContext gl;
    Renderable r;
    r.SetEffect("Nowhere");
    EXPECT_FALSE(r.SetTechnique("Base"));
    const std::string error = Renderable::GetLastShaderError();
    EXPECT_NE(error.find("shaders/glsl12/Nowhere_vp-Base.glsl"), std::string::npos) << error;
    EXPECT_NE(error.find("open"), std::string::npos) << error;
}

TEST(RenderableGL, ProgramsAreKeptApartPerEffect) {
    // Both effects have a technique "Base"; each drawable must draw with its own effect's program.
    GLTestContext gl(1280, 720,
                     {{"shaders/glsl12/Yellow_vp-Base.glsl", kFlatVertex},
                      {"shaders/glsl12/Yellow_fp-Base.glsl", kYellowFragment}});
    gl.renderer().init_3d_renderer();
    Renderable debug;
    debug.SetEffect("DebugDraw");
    ASSERT_TRUE(debug.SetTechnique("Base"));
    // Both drawables get red vertices. DebugDraw shows that red, while the Yellow fragment shader
    // ignores it, so the pixel tells which program ran.
    FillScreen(&debug, 0xFFFF0000u);
    Renderable yellow;
    yellow.SetEffect("Yellow");
    ASSERT_TRUE(yellow.SetTechnique("Base"));
    FillScreen(&yellow, 0xFFFF0000u);
    EXPECT_EQ(DrawAlone(&gl, &debug), 0xFF0000u);
    EXPECT_EQ(DrawAlone(&gl, &yellow), 0xFFFF00u);
    // Switching the effect rebuilds the technique of the same name.
    debug.SetEffect("Yellow");
    ASSERT_TRUE(debug.SetTechnique("Base"));
    FillScreen(&debug, 0xFFFF0000u);
    EXPECT_EQ(DrawAlone(&gl, &debug), 0xFFFF00u);
}

TEST(RenderableGL, AnEmptyIndexBufferDrawsNothingUntilDropped) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    Renderable r;
    r.SetEffect("DebugDraw");
    ASSERT_TRUE(r.SetTechnique("Base"));
    FillScreen(&r, 0xFF0000FFu);
    const uint16_t none[1] = {0};
    // A non-null pointer with a count of 0 sets an index buffer that has no indices, so nothing is
    // drawn. The null pointer below drops the buffer, and the six vertices draw directly again.
    ASSERT_TRUE(r.SetIndexBuffer(none, 0, Renderable::kStatic));
    EXPECT_EQ(DrawAlone(&gl, &r), 0x000000u);
    ASSERT_TRUE(r.SetIndexBuffer(nullptr, 0, Renderable::kStatic));
    EXPECT_EQ(DrawAlone(&gl, &r), 0x0000FFu);
    // Indices drawing only the first triangle: the centre lies on its edge, the top-left not.
    const uint16_t first[3] = {0, 1, 2};
    ASSERT_TRUE(r.SetIndexBuffer(first, 3, Renderable::kDynamic));
    // DrawAlone reads only the centre, which lies on this triangle's edge, so two other points are
    // read here. The triangle covers clip points with y <= x. With y counted from the window's
    // bottom, (1200, 40) is about (0.88, -0.89), inside, and (40, 680) is about (-0.94, 0.89),
    // outside.
    RenderGroup group;
    group.renderables.push_back(&r);
    gl.renderer().AddRenderGroup(&group);
    gl.renderer().SubmitDrawCommands();
    EXPECT_EQ(ReadWindowPixels(1200, 40, 1, 1).RGB(0, 0), 0x0000FFu);
    EXPECT_EQ(ReadWindowPixels(40, 680, 1, 1).RGB(0, 0), 0x000000u);
}

}  // namespace
