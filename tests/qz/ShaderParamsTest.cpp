/*
 * Checks that the stored ids of shader uniforms equal DJB2Hash of their names, that letter case
 * does not change the hash, and that two similar names get different ids.
 */
#include "qz/shader_params.h"

#include <gtest/gtest.h>

#include "system/DJB2Hash.h"

namespace {

TEST(ShaderParams, IdsAreTheGameNameHashesOfTheUniformNames) {
    namespace sp = shader_params;
    for (const sp::name& n : {sp::gModelToClip, sp::gSpriteAlpha, sp::gJointTransforms,
                              sp::gBeamStretchParams_AndShadowZOffset, sp::gbDirLights}) {
        EXPECT_EQ(n.id, DJB2Hash(n.text)) << n.text;
    }
    // Letter case does not matter to the hash.
    EXPECT_EQ(sp::djb2("gspritealpha"), sp::gSpriteAlpha.id);
    EXPECT_NE(sp::gKa.id, sp::gKd.id);
}

}  // namespace
