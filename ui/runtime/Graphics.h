#pragma once
// The UI runtime's drawing layer. Controls push their transforms on its matrix stack while they
// draw (a push multiplies the new matrix on the right of the top, so it acts first) and hand it
// rectangles and triangles written straight into the back end's vertex storage. Vertices are
// transformed here; consecutive draws that share texture and render flags join one batch. Mask
// shapes are written into the stencil and limit the draws that carry their id. Each batch's
// vertex start counts from the first vertex allocated since the last commit, whether or not
// every allocated vertex ended up in a batch. Main thread only.

#include <cstdint>
#include <deque>
#include <vector>

#include "ui/runtime/Array.h"
#include "ui/runtime/DrawBatch.h"
#include "ui/runtime/GUIVertex.h"
#include "ui/runtime/Matrix4.h"

namespace Dodov {

class IRenderer;

class Graphics final {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The back end, not owned.
    void SetUserRenderer(IRenderer* renderer) { mRenderer = renderer; }
    IRenderer* GetUserRenderer() const { return mRenderer; }
    void EnablePreTransformVerts(bool enable) { mPreTransform = enable; }
    bool GetPreTransformVerts() const { return mPreTransform; }

    // ClearDrawing, then the back end's OnDrawBegin.
    void Begin();
    // Draws what is pending, turns masking off and tells the back end the frame ended; nothing
    // without a back end.
    void End();
    // Forgets pending batches, properties and the mask; matrix stack back to the identity.
    void ClearDrawing();
    // Commits the pending vertices and draws the pending batches; nothing while no vertex is
    // pending.
    void DrawBatches();

    // Pushes top x m, or m on an empty stack.
    void PushMatrix(const VectorMath::Matrix4& m);
    // Removes the top matrix when there is one.
    void PopMatrix();
    // The top matrix, or null on an empty stack.
    const VectorMath::Matrix4* GetTopMatrix() const;
    void SetStencilMatrix(const VectorMath::Matrix4& m) { mStencilMatrix = m; }
    const VectorMath::Matrix4& GetStencilMatrix() const { return mStencilMatrix; }
    bool MatrixChanged() const { return mMatrixChanged; }

    void SetProperty(unsigned key, unsigned long value);
    bool GetProperty(unsigned key, unsigned long* out) const;
    void ClearProperties();

    // Each loaded scene numbers its textures on its own, so each gets a range of back-end ids of
    // its own: scene id n is back-end id range * kTextureRangeSpan + n. Scene ids at or above the
    // span have no back-end id. The lowest free range is handed out; -1 when all are taken.
    static constexpr uint32_t kTextureRangeSpan = 1u << 20;
    static constexpr int kTextureRanges = 2047;  // keeps every back-end id a positive int
    int AcquireTextureRange();
    void ReleaseTextureRange(int range);

    // Forwarded to the back end when one is installed.
    void LoadTexture(unsigned id, const char* path);
    void UnloadTexture(unsigned id);

    // Room for n vertices from the back end; null without one or when it has none.
    GUIVertex* AllocateVertices(int n);
    // `vertices` must be the block most recently returned by AllocateVertices.
    void DrawPrimitives(unsigned texture, PrimitiveType type, int count, GUIVertex* vertices,
                        unsigned renderFlags, bool stencil, int maskId);
    void DrawRectangle(unsigned texture, float x, float y, float w, float h, float uLeft,
                       float vTop, float uRight, float vBottom, unsigned colour, float skew,
                       bool stencil, int maskId);
    void DrawRectangle_ExternalTexture(unsigned id, RenderFlags flags, float x, float y, float w,
                                       float h, float uLeft, float vTop, float uRight,
                                       float vBottom, unsigned colour, float skew, bool stencil,
                                       int maskId);
    void DrawRectangle(unsigned texture, float x, float y, float w, float h, unsigned colour);
    void DrawLine(float x0, float y0, float z0, float x1, float y1, float z1, unsigned colour);

    const Array<DrawBatch>& GetPendingBatches() const { return mBatches; }
    uint32_t GetPendingVertexCount() const { return mPendingVertices; }
    int GetCurrentMask() const { return mCurrentMask; }

private:
    void DiscardBatches();
    void Record(unsigned texture, PrimitiveType type, int count, GUIVertex* vertices,
                uint32_t vertexCount, unsigned renderFlags, bool stencil);
    void RectangleVertices(GUIVertex* v, float x, float y, float w, float h, float uLeft,
                           float vTop, float uRight, float vBottom, unsigned colour, float skew);

    Array<DrawBatch> mBatches;
    std::deque<VectorMath::Matrix4> mMatrixStack;
    VectorMath::Matrix4 mStencilMatrix;
    bool mMatrixChanged = true;
    uint32_t mPendingVertices = 0;
    IRenderer* mRenderer = nullptr;
    Array<DrawProperty> mProperties;
    bool mPropertiesChanged = false;
    bool mPreTransform = true;
    int mCurrentMask = -1;
    // Vertices handed out since the last commit, and where the latest block starts among them.
    uint32_t mAllocated = 0;
    uint32_t mLastBlockStart = 0;
    GUIVertex* mLastBlock = nullptr;
    std::vector<bool> mTextureRangeTaken;
};

}  // namespace Dodov
