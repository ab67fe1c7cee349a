// The tiled sprites' techniques on a real context: every technique the game asks of the effect
// "TiledSprite" compiles and links from the packed shader files.

#include <cstdint>
#include <string>

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "render/RenderGroup.h"
#include "render/Renderable.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"

TEST(TiledSpriteGL, EveryTechniqueBuilds) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const char* const techniques[] = {
        nullptr,  // the default, "PaletteGradient"
        "PaletteGradientNoLight",
        "PaletteGradientBigCharacters",
        "PaletteGradient8Bit",
        "SuperOutline",
        "SuperShadow",
        "FloorShadow",
        "FloorShadowNoCutoff",
        "Base",
        "LevelFlatBG",
        "ScreenSpace",
        "OpaquePixels",
        "TransparentPixels",
        "AlwaysWrite",
        "IntermediateTexture",
    };
    for (const char* technique : techniques) {
        TiledSprite sprite;
        EXPECT_TRUE(sprite.InitForUVs(technique)) << (technique != nullptr ? technique : "default")
                                                  << ": " << Renderable::GetLastShaderError();
        EXPECT_TRUE(sprite.GetRenderable().HasProgram());
    }
}

namespace {

// A 2 x 2 picture, bytes R, G, B, A: opaque red, half-transparent green on the first row; fully
// transparent blue, opaque white on the second.
const uint8_t kQuarters[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
const uint8_t kYellow[4] = {255, 255, 0, 255};

boost::shared_ptr<Texture> Picture(const uint8_t* rgba, int size) {
    auto texture = boost::make_shared<Texture>();
    EXPECT_TRUE(texture->InitFromBMP(rgba, size, size, 4));
    texture->SetFilterType(GL_NEAREST);
    return texture;
}

}  // namespace

// Each flat-quad technique over a black frame, then an opaque yellow picture drawn behind it
// (depth 0.75 against 0.5): the alpha test, blending and depth writes of the technique decide
// what shows in each quarter (top-left, top-right, bottom-left, bottom-right).
TEST(TiledSpriteGL, QuadTechniquesTestBlendAndWriteDepthAsTheirPassNeeds) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const boost::shared_ptr<Texture> quarters = Picture(kQuarters, 2);
    const boost::shared_ptr<Texture> yellow = Picture(kYellow, 1);
    struct Case {
        const char* technique;
        uint32_t alone[4];
        uint32_t withYellowBehind[4];
    };
    const Case cases[] = {
        // Only texels of alpha 254 and up, unblended, writing depth that hides what is behind.
        {"OpaquePixels",
         {0xFF0000, 0x000000, 0x000000, 0xFFFFFF},
         {0xFF0000, 0xFFFF00, 0xFFFF00, 0xFFFFFF}},
        // Only texels below alpha 254, blended, no depth written.
        {"TransparentPixels",
         {0x000000, 0x008000, 0x000000, 0x000000},
         {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
        // Every texel as it is: no alpha test, no blending, no depth.
        {"AlwaysWrite",
         {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
         {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
        // Every texel blended, no depth written.
        {"IntermediateTexture",
         {0xFF0000, 0x008000, 0x000000, 0xFFFFFF},
         {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
    };
    const int points[4][2] = {{320, 180}, {960, 180}, {320, 540}, {960, 540}};
    for (const Case& c : cases) {
        TiledSprite front;
        ASSERT_TRUE(front.InitFromTexture(quarters, c.technique))
            << c.technique << ": " << Renderable::GetLastShaderError();
        front.position = Vector3{-1.0f, -1.0f, 0.0f};
        front.scale = Vector2{2.0f, 2.0f};
        TiledSprite behind;
        ASSERT_TRUE(behind.InitFromTexture(yellow, "OpaquePixels"));
        behind.position = Vector3{-1.0f, -1.0f, 0.5f};
        behind.scale = Vector2{2.0f, 2.0f};
        for (const bool withBehind : {false, true}) {
            RenderGroup group;
            // A sprite goes to the front of its group: the one added last draws first.
            if (withBehind) {
                behind.UpdateRenderable(&group);
            }
            front.UpdateRenderable(&group);
            gl.renderer().AddRenderGroup(&group);
            gl.renderer().SubmitDrawCommands();
            const CapturedPixels frame = ReadWindowPixels(0, 0, 1280, 720);
            WritePng(TestOutputPath(std::string("quad_technique_") + c.technique +
                                    (withBehind ? "_behind" : "")),
                     frame);
            const uint32_t* expected = withBehind ? c.withYellowBehind : c.alone;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(frame.RGB(points[i][0], points[i][1]), expected[i])
                    << c.technique << (withBehind ? " with yellow behind" : "") << ", quarter "
                    << i;
            }
        }
    }
}
