/*
 * Draws one source picture through a full-screen pass. Scale and offset wait in the fields until
 * Render sends them, whereas SetSourceTexture hands the picture and its size to the pass at once.
 * Init resets both fields, so set them after it.
 */
#include "render/CaptureFrame_ScreenEffect.h"

#include "qz/shader_params.h"
#include "render/Renderer.h"
#include "render/Texture.h"

bool CaptureFrame_ScreenEffect::Init(bool interpolate) {
    offset = float_point_struct{0.0f, 0.0f};
    scale = float_point_struct{1.0f, 1.0f};
    if (!MakeFullscreenBlit(drawable, "ScreenEffect",
                            interpolate ? "CopyInterp" : "CopyNoInterp")) {
        return false;
    }
    group.renderables.push_back(&drawable);
    return true;
}

void CaptureFrame_ScreenEffect::SetScaleAndOffset(const float_point_struct& newScale,
                                                  const float_point_struct& newOffset) {
    scale = newScale;
    offset = newOffset;
}

void CaptureFrame_ScreenEffect::SetSourceTexture(const Texture* source) {
    drawable.SetEffectTexture(shader_params::gSourceTexture, source);
    const Vector2 size{source != nullptr ? static_cast<float>(source->GetWidth()) : 0.0f,
                       source != nullptr ? static_cast<float>(source->GetHeight()) : 0.0f};
    drawable.SetEffectVector2(shader_params::gSourceTextureSize, &size);
}

void CaptureFrame_ScreenEffect::Render() {
    // One vector carries both, scale first. Scale 2 with offset 0.5 shows a window of size 0.5
    // centred at 0.25.
    const Vector4 uv{scale.x, scale.y, offset.x, offset.y};
    drawable.SetEffectVector4(shader_params::gUVOffset, &uv);
    if (Renderer::Get() != nullptr) {
        Renderer::Get()->AddRenderGroup(&group);
    }
}
