// Without an OpenGL context the drawables cannot build their technique; queueing and clearing
// shapes and text still work, which is what these tests look at.

#include "render/DebugDraw.h"

#include <gtest/gtest.h>

namespace {

class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override { DebugDraw::StaticInit(); }
    void TearDown() override { DebugDraw::StaticDeInit(); }
};

const Color32BGRA kRed(255, 0, 0, 255);

TEST_F(DebugDrawTest, ScreenFadeGrowsRowByRowOverTheGrid) {
    struct Case {
        float progress;
        int reversed;
        int vertices;
    };
    // Row i shows once progress passes 0.0325 * i: at 0.1 rows 0..3 (4 rows of 21 diamonds).
    const Case cases[] = {
        {0.0f, 0, 0},    {-1.0f, 0, 0},         {1.0f, 0, 21 * 21 * 6},
        {5.0f, 1, 2646}, {0.1f, 0, 4 * 21 * 6}, {0.1f, 1, 4 * 21 * 6},
    };
    for (const Case& c : cases) {
        DebugDraw::ClearDrawing();
        DebugDraw::DrawScreenFade(c.progress, kRed, c.reversed);
        EXPECT_EQ(DebugDraw::QueuedFadeVertices(), c.vertices) << c.progress;
    }
}

TEST_F(DebugDrawTest, ShapesGoToTheirQueues) {
    DebugDraw::DrawLine3d(Vector3{}, Vector3{1, 1, 0}, kRed);
    DebugDraw::DrawWorldSpaceRect(Rect<float>{0, 1, 0, 1}, kRed);
    DebugDraw::DrawWorldSpaceOct(Vector3{1, 0, 0}, Vector3{0, -1, 0}, Vector3{0, 1, 0},
                                 Vector3{-1, 0, 0}, kRed);
    DebugDraw::DrawScreenRect(Rect<float>{0, 1, 0, 1}, kRed);
    DebugDraw::DrawScreenSpaceNGon(Vector3{640, 360, 0}, 50, kRed, kRed, 4, 45.0f, 360.0f);
    DebugDraw::DrawScreenSpaceNGon(Vector3{640, 360, 0}, 50, kRed, kRed, 0, 0.0f, 360.0f);
    DebugDraw::DrawWorldSpaceNGon(Vector3{}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, kRed, kRed, 5);
    DebugDraw::DrawScreenFadeRect(Vector3{}, Vector3{}, Vector3{}, Vector3{}, kRed);
    EXPECT_EQ(DebugDraw::QueuedLineVertices(), 2);
    // A quad is 6 vertices, an octagon 18, a pentagon n + 1 triangles (the first one empty).
    EXPECT_EQ(DebugDraw::QueuedWorldVertices(), 6 + 18 + 6 * 3);
    EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 6 + 4 * 3);
    EXPECT_EQ(DebugDraw::QueuedFadeVertices(), 6);

    DebugDraw::Print("kept", 1, 2, kRed, 0, 3);
    DebugDraw::ClearDrawing();
    EXPECT_EQ(DebugDraw::QueuedLineVertices(), 0);
    EXPECT_EQ(DebugDraw::QueuedWorldVertices(), 0);
    EXPECT_EQ(DebugDraw::QueuedScreenVertices(), 0);
    EXPECT_EQ(DebugDraw::QueuedFadeVertices(), 0);
    // Text survives a skipped frame; only the renderer's flush drops it.
    EXPECT_EQ(DebugDraw::QueuedTexts(), 1);
    DebugDraw::RenderTextStrings();
    EXPECT_EQ(DebugDraw::QueuedTexts(), 0);
}

TEST_F(DebugDrawTest, TextSizesAreClampedAndNullTextIsIgnored) {
    const std::pair<int, int> cases[] = {{9, 5}, {-1, 0}, {3, 3}};
    for (const auto& c : cases) {
        DebugDraw::PrintDropShadow("text", 10, 20, kRed, 1, c.first);
        EXPECT_EQ(DebugDraw::LastTextSize(), c.second);
    }
    DebugDraw::RenderTextStrings();
    DebugDraw::Print(nullptr, 0, 0, kRed, 0, 0);
    EXPECT_EQ(DebugDraw::QueuedTexts(), 0);
}

TEST(DebugDraw, QueueingBeforeStartOrAfterShutdownIsIgnored) {
    DebugDraw::DrawScreenFade(1.0f, kRed, 0);
    DebugDraw::PrintDropShadow("x", 0, 0, kRed, 1, 5);
    DebugDraw::UpdateRenderables();
    EXPECT_EQ(DebugDraw::QueuedFadeVertices(), 0);
    EXPECT_EQ(DebugDraw::GetRenderGroupToMatch(), nullptr);
}

}  // namespace
