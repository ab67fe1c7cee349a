/*
 * Checks the parts of Renderable that work without a GL context: primitive counts, vertex sizes,
 * and how building and drawing fail quietly between StaticInit and StaticDeinit.
 */
#include "render/Renderable.h"

#include <gtest/gtest.h>

namespace {

TEST(Renderable, PrimitiveCountsFollowThePrimitiveType) {
    // Each row is type, vertex count, expected primitives. Seven vertices give 7 / 2 = 3 for type
    // 2 and 7 - 2 = 5 for type 5; the unknown types 0 and 9 give 0.
    const int cases[][3] = {{1, 7, 7}, {2, 7, 3}, {3, 7, 6}, {4, 7, 2},
                            {5, 7, 5}, {6, 7, 5}, {0, 7, 0}, {9, 7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Renderable::ComputePrimitiveCount(c[0], c[1]), c[2]) << "type " << c[0];
    }
}

TEST(Renderable, WithoutAContextNothingIsBuiltAndNothingDraws) {
    Renderable::StaticInit();
    EXPECT_EQ(Renderable::VertexSize(Renderable::kPosTex), 20);
    EXPECT_EQ(Renderable::VertexSize(Renderable::kPosColor), 16);
    EXPECT_EQ(Renderable::VertexSize(Renderable::kPosTexColor), 24);
    EXPECT_EQ(Renderable::VertexSize(Renderable::kSpriteInfo), 8);
    Renderable r;
    EXPECT_TRUE(r.SetEffect("DebugDraw"));
    EXPECT_FALSE(r.SetTechnique("Base"));
    EXPECT_FALSE(r.HasProgram());
    EXPECT_NE(Renderable::GetLastShaderError(), "");
    const float v[5] = {0, 0, 0, 0, 0};
    EXPECT_FALSE(r.SetVertexBuffer(v, 1, Renderable::kPosTex, Renderable::kStatic));
    r.SubmitDrawCommands(nullptr);
    Renderable::StaticDeinit();
}

}  // namespace
