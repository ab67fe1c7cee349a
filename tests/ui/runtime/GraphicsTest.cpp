/*
 * Checks how draw calls become batches: which of them join, how their vertices are transformed,
 * and in what order mask shapes and masked content are handed over. Most tests open a Frame, queue
 * rectangles on its Graphics and call End, which passes the pending batches to the BatchRecorder.
 * They then read the recorder's batches and stencil states, so those checks come after End. The
 * last two tests look at Graphics itself, without a renderer or before anything is handed over.
 */
#include "ui/runtime/Graphics.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/BatchRecorder.h"

namespace {

using Dodov::Graphics;
using uitest::BatchRecorder;

struct Frame {
    Frame() {
        graphics.SetUserRenderer(&renderer);
        graphics.Begin();
    }
    // A mask of -1 means no mask. With stencil true the rectangle is the shape of the mask; with
    // it false it is content drawn through that mask.
    void Rect(unsigned texture, float x, int mask = -1, bool stencil = false) {
        graphics.DrawRectangle(texture, x, 0, 10, 10, 0, 0, 1, 1, 0xFFFFFFFF, 0, stencil, mask);
    }
    // Declared before graphics, the recorder is destroyed after it and so stays valid for as long
    // as graphics points to it.
    BatchRecorder renderer;
    Graphics graphics;
};

TEST(Graphics, JoinsDrawsOfOneTextureAndFlags) {
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, unsigned>> draws;  // texture, render flags
        // Vertices expected per batch, in drawing order. A rectangle is two triangles, so 12 means
        // two rectangles joined and {6, 6} means they stayed apart.
        std::vector<size_t> batchVertices;
    };
    const Case cases[] = {
        {"same texture", {{7, 0}, {7, 0}}, {12}},
        {"another texture between", {{7, 0}, {8, 0}, {7, 0}}, {6, 6, 6}},
        {"line flags never join plain ones", {{7, 0}, {7, 1}}, {6, 6}},
    };
    for (const Case& c : cases) {
        Frame f;
        float x = 0;
        for (const auto& d : c.draws) {
            f.graphics.DrawRectangle_ExternalTexture(d.first, d.second, x, 0, 10, 10, 0, 0, 1, 1,
                                                     0xFFFFFFFF, 0, false, -1);
            x += 20;
        }
        f.graphics.End();
        ASSERT_EQ(f.renderer.batches.size(), c.batchVertices.size()) << c.name;
        for (size_t i = 0; i < c.batchVertices.size(); ++i) {
            EXPECT_EQ(f.renderer.batches[i].vertices.size(), c.batchVertices[i]) << c.name;
            EXPECT_EQ(f.renderer.batches[i].primitives, c.batchVertices[i] / 3) << c.name;
        }
    }
}

TEST(Graphics, TransformsVerticesByTheStackAndSkew) {
    Frame f;
    f.graphics.PushMatrix(VectorMath::Matrix4::Translation(100, 50, 0));
    f.graphics.DrawRectangle(3, 0, 0, 20, 10, 0, 0, 1, 1, 0xFF00FF00, 45.0f, false, -1);
    f.graphics.PopMatrix();
    f.graphics.End();
    ASSERT_EQ(f.renderer.batches.size(), 1u);
    const auto& v = f.renderer.batches[0].vertices;
    // tan(45) x height 10 moves the whole rectangle 10 to the right.
    EXPECT_NEAR(v[0].x, 110.0f, 1e-4);
    EXPECT_NEAR(v[0].y, 50.0f, 1e-4);
    // Vertex 5 is the corner opposite vertex 0: 20 wide + 10 skew + 100 translation = 130, and 10
    // high + 50 = 60.
    EXPECT_NEAR(v[5].x, 130.0f, 1e-4);
    EXPECT_NEAR(v[5].y, 60.0f, 1e-4);
    EXPECT_EQ(v[5].u, 1.0f);
    EXPECT_EQ(v[5].color, 0xFF00FF00u);
}

TEST(Graphics, MasksBracketContentWithStencilStates) {
    Frame f;
    f.Rect(1, 0);           // plain content, pending
    f.Rect(9, 0, 5, true);  // mask 5's shape: commits, writes, commits
    f.Rect(2, 100, 5);      // masked content
    f.Rect(9, 0, 5, true);  // the same shape again: skipped
    f.Rect(2, 200, 5);      // masked content again
    f.Rect(3, 300);         // unmasked again
    f.graphics.End();
    // Stencil state 1 writes the shape, 2 draws content inside it and 0 ends masking. The repeated
    // shape adds no second 1, because mask 5 is still in force.
    EXPECT_EQ(f.renderer.states, (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(f.renderer.batches.size(), 5u);
    EXPECT_EQ(f.renderer.batches[0].texture, 1u);
    EXPECT_EQ(f.renderer.batches[1].texture, 9u);
    EXPECT_EQ(f.renderer.batches[1].stencil, 1);
    // The vertices each batch names are the ones drawn for it, across commits and the skipped
    // shape's unused vertices (which keep the two masked draws apart).
    const float xs[] = {0, 0, 100, 200, 300};
    const int stencils[] = {0, 1, 2, 2, 0};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(f.renderer.batches[i].vertices.size(), 6u) << i;
        EXPECT_EQ(f.renderer.batches[i].vertices[0].x, xs[i]) << i;
        EXPECT_EQ(f.renderer.batches[i].vertices[5].x, xs[i] + 10) << i;
        EXPECT_EQ(f.renderer.batches[i].stencil, stencils[i]) << i;
    }
    EXPECT_EQ(f.graphics.GetCurrentMask(), -1);
}

TEST(Graphics, MaskShapesUseTheStencilMatrix) {
    Frame f;
    f.graphics.PushMatrix(VectorMath::Matrix4::Translation(500, 0, 0));
    f.graphics.SetStencilMatrix(VectorMath::Matrix4::Translation(0, 40, 0));
    // The shape ignores the pushed matrix: x stays 0 instead of 500, and y takes the 40 from the
    // stencil matrix.
    f.Rect(9, 0, 4, true);
    f.graphics.End();
    ASSERT_EQ(f.renderer.batches.size(), 1u);
    EXPECT_EQ(f.renderer.batches[0].vertices[0].x, 0.0f);
    EXPECT_EQ(f.renderer.batches[0].vertices[0].y, 40.0f);
}

TEST(Graphics, StackPropertiesAndFramesWithoutBackEnd) {
    Graphics g;
    g.PopMatrix();
    EXPECT_EQ(g.GetTopMatrix(), nullptr);
    EXPECT_TRUE(g.MatrixChanged());
    g.End();  // no back end: nothing to draw, no crash
    g.SetProperty(1, 10);
    g.SetProperty(1, 11);
    unsigned long value = 0;
    EXPECT_TRUE(g.GetProperty(1, &value));
    EXPECT_EQ(value, 11u);
    EXPECT_FALSE(g.GetProperty(2, &value));
    EXPECT_FALSE(g.GetProperty(1, nullptr));
    // Clearing drops the properties and puts a default matrix back on the stack that PopMatrix
    // emptied.
    g.ClearDrawing();
    EXPECT_FALSE(g.GetProperty(1, &value));
    ASSERT_NE(g.GetTopMatrix(), nullptr);
    EXPECT_EQ(*g.GetTopMatrix(), VectorMath::Matrix4());
}

TEST(Graphics, DrawBatchesWithNothingPendingKeepsTheBatches) {
    Frame f;
    Dodov::GUIVertex* v = f.graphics.AllocateVertices(3);
    ASSERT_NE(v, nullptr);
    f.graphics.DrawPrimitives(4, Dodov::PRIMITIVE_TRIANGLE_STRIP, 1, v, 0, false, -1);
    EXPECT_EQ(f.graphics.GetPendingBatches().Count(), 1u);
    f.graphics.DrawBatches();
    // The single triangle stays queued: no commit reaches the recorder, and the batch is still
    // counted after DrawBatches.
    EXPECT_TRUE(f.renderer.commits.empty());
    EXPECT_EQ(f.graphics.GetPendingBatches().Count(), 1u);
}

}  // namespace
