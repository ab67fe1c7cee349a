/*
 * Builds the quad that full-screen passes draw: it sets the effect and technique, then uploads six
 * indices and four clip-space corners, and stops with false at the first step that fails.
 */
#include "render/ScreenEffect.h"

#include <cstdint>

namespace {

struct QuadVertex {
    float x, y, z, u, v;
};

}  // namespace

bool MakeFullscreenBlit(Renderable& r, const char* effect, const char* technique) {
    if (!r.SetEffect(effect) || !r.SetTechnique(technique)) {
        return false;
    }
    static const QuadVertex kQuad[4] = {
        {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
    };
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    static_assert(sizeof(QuadVertex) == 20, "layout 0 is 20 bytes a vertex");
    if (!r.SetIndexBuffer(kIndices, 6, Renderable::kStatic)) {
        return false;
    }
    return r.SetVertexBuffer(kQuad, 4, Renderable::kPosTex, Renderable::kStatic);
}

ScreenEffect::~ScreenEffect() {
    // The group's list is emptied while `drawable` still exists: members die in reverse order, so
    // `drawable` goes before `group`.
    group.renderables.clear();
}
