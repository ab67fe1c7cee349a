/*
 * Builds a fixed set of sprites up front and lends them out through a cursor. The list keeps
 * ownership, so a sprite handed out must not outlive it. The blank feature picture is kept apart
 * from the pool and takes no place in it.
 */
#include "render/TiledSpriteRenderList_struct.h"

#include <vector>

#include <boost/make_shared.hpp>

#include "render/Texture.h"

TiledSpriteRenderList_struct::TiledSpriteRenderList_struct(int count, const char* technique) {
    // A negative count cast to size_t would ask for a huge reservation, so it is clamped to 0; the
    // loop below then makes no sprites.
    sprites.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TiledSprite> sprite = std::make_unique<TiledSprite>();
        sprite->InitForUVs(technique);
        sprite->shadowZOffset = static_cast<float>(i);
        sprites.push_back(std::move(sprite));
    }
}

TiledSpriteRenderList_struct::~TiledSpriteRenderList_struct() {
    FreeAll32BitSprites();
}

TiledSprite* TiledSpriteRenderList_struct::TakeNext() {
    if (nextSprite >= sprites.size()) {
        return nullptr;
    }
    return sprites[nextSprite++].get();
}

void TiledSpriteRenderList_struct::FreeAll32BitSprites() {
    for (const std::unique_ptr<TiledSprite>& sprite : sprites) {
        if (sprite) {
            sprite->SetFX32(0, 0, 0);
        }
    }
}

TiledSprite* TiledSpriteRenderList_struct::NeutralShaderFeatureSprite() {
    if (!mNeutralFeatures) {
        constexpr int kWidth = 2;
        constexpr int kRows = 256;
        // Only its texture is read; the sprite itself is never drawn.
        auto texture = boost::make_shared<Texture>();
        const std::vector<uint8_t> zeros(kWidth * kRows * 4, 0);
        if (!texture->Init(kWidth, kRows, Texture::NumBytesToFormat(4), Texture::kStatic,
                           Texture::kPoolManaged) ||
            !texture->SetAllPixels(zeros.data(), 4, kWidth, kRows, false)) {
            return nullptr;
        }
        // Set only once the texture is filled, so a failed attempt leaves this empty and the next
        // call tries again.
        mNeutralFeatures = std::make_unique<TiledSprite>();
        mNeutralFeatures->SetTexture(texture);
    }
    return mNeutralFeatures.get();
}
