#pragma once
// The render interface the game gives the UI runtime's drawing object: texture loading by id,
// vertex storage, frame brackets, stencil states and the drawing of batches.

#include "ui/runtime/DrawBatch.h"
#include "ui/runtime/GUIVertex.h"

namespace Dodov {

class IRenderer {
public:
    enum StencilState : int {
        STENCIL_OFF = 0,
        STENCIL_WRITE_MASK = 1,
        STENCIL_TEST_MASK = 2,
    };

    virtual ~IRenderer() = default;
    virtual void OnLoadTexture(int id, const char* path);
    virtual void OnUnloadTexture(int id);
    virtual bool IsTextureLoaded(int id) const = 0;
    virtual void OnDrawBegin();
    virtual void OnDrawEnd();
    virtual void OnCommitVertexBuffer(const GUIVertex* vertices, unsigned count) = 0;
    virtual void OnDrawBatch(const DrawBatch& batch) = 0;
    virtual void SetStencilState(StencilState state);
    // Storage for n vertices valid until the next OnDrawBegin; null by default.
    virtual GUIVertex* AllocateVertices(int n);
};

}  // namespace Dodov
