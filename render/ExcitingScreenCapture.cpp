/*
 * Builds the ring's sprites and textures once and reuses them for every capture. Capture aims the
 * copy pass at the next texture, while Render lays the whole ring out as sprites in one group. The
 * index `newest` ties the two together: Capture advances it before writing, and Render counts ages
 * from it.
 */
#include "render/ExcitingScreenCapture.h"

#include <algorithm>

#include <SDL_opengl.h>
#include <boost/make_shared.hpp>

#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "system/float_point_struct.h"

namespace {

void StartLikeThumbnails(RenderGroup* g) {
    g->sortKey = 1.0f;
    g->subSortKey = 1.0f;
    g->renderTarget = nullptr;
    g->camera = nullptr;
    g->clearColor = false;
    g->clearDepth = false;
    g->clearDepthValue = 1.0f;
}

}  // namespace

ExcitingScreenCapture::ExcitingScreenCapture(int ringSize) : count(std::max(ringSize, 0)) {
    StartLikeThumbnails(&group);
    StartLikeThumbnails(&capture.group);
    for (int i = 0; i < count; ++i) {
        auto sprite = std::make_unique<TiledSprite>();
        sprite->InitForUVs("AlwaysWrite");
        sprite->scale = Vector2{static_cast<float>(kThumbWidth), static_cast<float>(kThumbHeight)};
        auto texture = boost::make_shared<Texture>();
        texture->Init(kThumbWidth, kThumbHeight, GL_RGB8, Texture::kRenderTarget,
                      Texture::kPoolDefault);
        sprite->SetTexture(texture);
        captures.push_back(std::move(sprite));
    }
    capture.Init(true);
}

ExcitingScreenCapture::~ExcitingScreenCapture() {
    // Frees the sprites before the copy pass; left to member order, `capture`, declared later,
    // would be destroyed first.
    captures.clear();
}

void ExcitingScreenCapture::Capture(float zoom, const Vector2& centre) {
    if (count < 1) {
        return;
    }
    capture.group.clearColor = true;
    capture.group.clearDepth = true;
    newest = (newest + 1) % count;
    capture.group.renderTarget = captures[static_cast<size_t>(newest)]->mainTexture.get();
    // Half the window's width: at zoom 2 the centre must stay within 0.25..0.75, so a centre of
    // 0.9 becomes 0.75 and the offset -0.5. At zoom 1 only 0.5 remains, giving no offset.
    const float low = 0.5f / zoom;
    const float high = 1.0f - low;
    const auto limit = [low, high](float c) { return c < low ? low : (c > high ? high : c); };
    const float cx = limit(centre.x);
    const float cy = limit(centre.y);
    capture.SetScaleAndOffset(float_point_struct{zoom, zoom},
                              float_point_struct{(cx - 0.5f) * -2.0f, (cy - 0.5f) * -2.0f});
    capture.SetSourceTexture(sourceTexture);
    capture.Render();
}

void ExcitingScreenCapture::Render() {
    group.renderables.clear();
    group.clearColor = false;
    group.clearDepth = false;
    for (int i = 0; i < count; ++i) {
        TiledSprite& sprite = *captures[static_cast<size_t>((newest + i) % count)];
        // The slot after the newest is the oldest, so steps run backwards: with count 4, i = 1 is
        // three steps away and i = 3 is one.
        const float a = i == 0 ? 0.0f : static_cast<float>(count - i);
        sprite.position = Vector3{origin.x + a * step.x, origin.y + a * step.y, 0.0f};
        sprite.scale = Vector2{kThumbWidth * thumbScale, kThumbHeight * thumbScale};
        sprite.UpdateRenderable(&group);
    }
    if (Renderer::Get() != nullptr) {
        Renderer::Get()->AddRenderGroup(&group);
    }
}
