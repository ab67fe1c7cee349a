// The tiled sprites' techniques on a real context: every technique the game asks of the effect
// "TiledSprite" compiles and links from the packed shader files.

#include <string>

#include <gtest/gtest.h>

#include "render/Renderable.h"
#include "render/TiledSprite.h"
#include "tests/common/GLTestContext.h"

TEST(TiledSpriteGL, EveryTechniqueBuilds) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const char* const techniques[] = {
        nullptr,  // the default, "PaletteGradient"
        "PaletteGradientNoLight",
        "PaletteGradientBigCharacters",
        "SuperOutline",
        "SuperShadow",
        "FloorShadow",
        "FloorShadowNoCutoff",
        "Base",
        "LevelFlatBG",
        "ScreenSpace",
    };
    for (const char* technique : techniques) {
        TiledSprite sprite;
        EXPECT_TRUE(sprite.InitForUVs(technique)) << (technique != nullptr ? technique : "default")
                                                  << ": " << Renderable::GetLastShaderError();
        EXPECT_TRUE(sprite.GetRenderable().HasProgram());
    }
}
