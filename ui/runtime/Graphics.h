#pragma once
// The UI runtime's drawing object. Controls push their transforms on its matrix stack while they
// draw (a push multiplies the new matrix on the right of the top, so it acts first); scenes load
// and unload textures through it; the system brackets each frame with Begin and End.
// TODO: this form keeps the matrix stack, the stencil matrix and the texture and frame calls to
// the installed back end; rectangle drawing and batching come with the drawing controls.

#include <deque>

#include "ui/runtime/Matrix4.h"

namespace Dodov {

class IRenderer;

class Graphics final {
public:
    Graphics();

    // The back end, not owned.
    void SetUserRenderer(IRenderer* renderer) { mRenderer = renderer; }
    IRenderer* GetUserRenderer() const { return mRenderer; }
    void EnablePreTransformVerts(bool enable) { mPreTransform = enable; }
    bool GetPreTransformVerts() const { return mPreTransform; }

    // ClearDrawing, then the back end's OnDrawBegin.
    void Begin();
    // The back end's OnDrawEnd, when one is installed.
    void End();
    // Matrix stack back to the identity alone, stencil matrix identity.
    void ClearDrawing();

    // Pushes top x m, or m on an empty stack.
    void PushMatrix(const VectorMath::Matrix4& m);
    // Removes the top matrix when there is one.
    void PopMatrix();
    // The top matrix, or null on an empty stack.
    const VectorMath::Matrix4* GetTopMatrix() const;
    void SetStencilMatrix(const VectorMath::Matrix4& m) { mStencilMatrix = m; }
    const VectorMath::Matrix4& GetStencilMatrix() const { return mStencilMatrix; }
    bool MatrixChanged() const { return mMatrixChanged; }

    // Forwarded to the back end when one is installed.
    void LoadTexture(unsigned id, const char* path);
    void UnloadTexture(unsigned id);

private:
    std::deque<VectorMath::Matrix4> mMatrixStack;
    VectorMath::Matrix4 mStencilMatrix;
    bool mMatrixChanged = true;
    IRenderer* mRenderer = nullptr;
    bool mPreTransform = true;
};

}  // namespace Dodov
