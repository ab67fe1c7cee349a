#pragma once
// The pool of tiled sprites the fight drawing hands out frame by frame: each picture drawn takes
// the sprite at nextSprite and advances it; the drawing resets nextSprite to 0 every frame. Every
// sprite is built once with the list's technique and gets its index as shadowZOffset. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/TiledSprite.h"

struct TiledSpriteRenderList_struct {
    TiledSpriteRenderList_struct() = default;
    // `count` sprites initialised with InitForUVs(technique).
    TiledSpriteRenderList_struct(int count, const char* technique);
    ~TiledSpriteRenderList_struct();
    TiledSpriteRenderList_struct(const TiledSpriteRenderList_struct&) = delete;
    TiledSpriteRenderList_struct& operator=(const TiledSpriteRenderList_struct&) = delete;

    // The next sprite, advancing the cursor; null when the list is used up.
    TiledSprite* TakeNext();
    // Switches every sprite's true-colour form off.
    void FreeAll32BitSprites();
    // A shader-feature picture of zeros (no redirect, no masked effect, no overlay), built on first
    // use, for pictures drawn without a feature picture of their own: a pooled sprite keeps the
    // feature texture it was last given otherwise. Null when no texture can be made.
    TiledSprite* NeutralShaderFeatureSprite();

    std::vector<std::unique_ptr<TiledSprite>> sprites;
    uint32_t nextSprite = 0;

private:
    std::unique_ptr<TiledSprite> mNeutralFeatures;
};
