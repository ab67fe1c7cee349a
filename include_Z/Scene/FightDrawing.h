#pragma once
// What the fight drawing keeps between frames: the decompression atlas, each character slot's
// palette, shader-feature, super-shadow and card sprites, the definition and palette each
// palette texture was built from, the super-shadow trails and gill-shift hues, and the per-frame
// scratch (picture plan and stream copies) kept so a frame allocates nothing. The scene owns one
// (Scene::mDrawing); only the fight drawing and match loading change it. Nothing here is part of
// a savestate: a restored frame draws from the fight objects.

#include <array>
#include <cstdint>
#include <vector>

#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/SceneTypes.h"
#include "render/PairedTiledSprite.h"
#include "render/TiledSprite.h"

class SpriteData;

struct FightDrawing {
    static constexpr int kNumSlots = SceneTypes::kNumSlots;
    static constexpr int kNumPaletteSprites = SceneTypes::kNumPaletteSprites;

    PairedTiledSprite mSpriteAtlas;
    std::array<TiledSprite, kNumPaletteSprites> mPaletteSprites;
    std::array<TiledSprite, kNumPaletteSprites> mShaderFeatureSprites;
    std::array<TiledSprite, kNumSlots> mSuperShadowSprites;
    // Per slot: the super-flash card and the knock-out card (the HUD keeps the portraits).
    std::array<TiledSprite, kNumSlots> mSuperflashCardSprites;
    std::array<TiledSprite, kNumSlots> mDeathCardSprites;
    int32_t mSuperShadowSpacingCounter = 0;
    std::array<std::vector<ZSprite::SuperShadow>, kNumSlots> mSuperShadows;
    std::array<int32_t, kNumSlots> mSuperShadowCounters{};
    std::array<uint8_t, kNumSlots> mGillShiftTimers{};
    std::array<uint8_t, kNumSlots> mGillShiftHues{};
    // The definition and palette each palette sprite's texture was last built from.
    std::array<const SpriteData*, kNumPaletteSprites> mPaletteSpriteSource{};
    std::array<int, kNumPaletteSprites> mPaletteSpriteNumber{};
    bool mFightDrawingReady = false;
    // The "-disablerainbowdouble" switch: the gill-shift hue advances but is not drawn.
    bool mDisablePaletteHueShift = false;
    SceneTypes::ImageRenderPlan mImagePlan;
    // This frame's copies of the streams of pictures that hold them (not in art memory); kept
    // until the image workers are done, grown only.
    std::vector<uint8_t> mHeldStreamBytes;
};
