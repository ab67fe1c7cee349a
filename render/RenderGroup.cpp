/*
 * Asks the target each time, so the size follows any change of render target.
 */
#include "render/RenderGroup.h"

#include "render/Texture.h"

void RenderGroup::GetViewportDimensions(int* width, int* height) const {
    *width = renderTarget != nullptr ? renderTarget->GetWidth() : 0;
    *height = renderTarget != nullptr ? renderTarget->GetHeight() : 0;
}
