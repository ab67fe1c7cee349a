/*
 * Empty defaults let a renderer override only what it needs; without AllocateVertices, Graphics
 * rectangles and lines draw nothing.
 */
#include "ui/runtime/IRenderer.h"

namespace Dodov {

void IRenderer::OnLoadTexture(int, const char*) {}
void IRenderer::OnUnloadTexture(int) {}
void IRenderer::OnDrawBegin() {}
void IRenderer::OnDrawEnd() {}
void IRenderer::SetStencilState(StencilState) {}
GUIVertex* IRenderer::AllocateVertices(int) {
    return nullptr;
}

}  // namespace Dodov
