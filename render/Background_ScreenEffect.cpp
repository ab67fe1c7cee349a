/*
 * Builds a full-screen pass once in Init, passes it the camera's velocity and its length, and
 * hands its group to the renderer whenever Render is called; without a renderer, Render does
 * nothing.
 */
#include "render/Background_ScreenEffect.h"

#include <cmath>

#include "qz/shader_params.h"
#include "render/Renderer.h"
#include "system/float_point_struct.h"

bool Background_ScreenEffect::Init() {
    if (!MakeFullscreenBlit(drawable, "ScreenEffect", "Background_ScreenEffects")) {
        return false;
    }
    group.renderables.push_back(&drawable);
    return true;
}

void Background_ScreenEffect::SetCameraVelocity(const float_point_struct& v) {
    const Vector3 value{v.x, v.y, std::sqrt(v.x * v.x + v.y * v.y)};
    drawable.SetEffectVector3(shader_params::gCameraVelocity, &value);
}

void Background_ScreenEffect::Render() {
    if (Renderer::Get() != nullptr) {
        Renderer::Get()->AddRenderGroup(&group);
    }
}
