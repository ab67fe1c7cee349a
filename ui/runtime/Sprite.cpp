/*
 * Draws a textured rectangle whose state lies mostly in a SpriteData record, which is either
 * handed in with the scene data or allocated by the sprite itself. Flips, render flags and
 * external id share the record's packedFlags, and render flags of 0 mark a scene texture on which
 * the sprite holds a use count. The id overload of SetTexture takes that count; the scene
 * constructor and Clone go through it, and the destructor gives the count back. Draw turns the
 * record, the cached texture data and the UV window into one rectangle, then hands over to
 * Control.
 */
#include "ui/runtime/Sprite.h"

#include <algorithm>
#include <utility>

#include "ui/runtime/Graphics.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

namespace {

// The two lowest bits of packedFlags: bit 0 is the horizontal flip, bit 1 the vertical one. They
// outlive a change of texture.
constexpr uint32_t kFlipBits = 3u;
constexpr RenderFlags kFlagsPlainUV = 2u;

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

Sprite::Sprite(Scene* scene, Control* parent, const SpriteData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {
    if (mScene != nullptr && mData != nullptr) {
        // The sprite takes its own use count on the record's texture; it held none before.
        const uint32_t id = static_cast<uint32_t>(Record()->textureID);
        // With the id at -1, the release inside SetTexture cannot name this texture and so cannot
        // cancel the count being taken.
        Record()->textureID = -1;
        SetTexture(id, 0, 0);
    }
}

// mData is set before SetMask runs. If the record could not be allocated, mData stays null, which
// is why the accessors test it and Clone gives up on such a copy.
Sprite::Sprite() : Control(nullptr, nullptr, nullptr) {
    SpriteData* record = support::NewRecord<SpriteData>(kTagSprite);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
    if (record != nullptr) {
        record->color = 0xFFFFFFFFu;
        record->textureID = -1;
    }
    SetMask(-1);
}

Sprite::~Sprite() {
    if (mScene != nullptr && mData != nullptr) {
        SpriteData* record = Record();
        // Render flags other than 0 mean a program texture, for which no use was counted, so there
        // is nothing to give back.
        if (GetRenderFlagsFromPackedData(record->packedFlags) == 0) {
            mScene->UnloadResource(static_cast<uint32_t>(record->textureID));
        }
        if (mOwnsData) {
            record->packedFlags &= kFlipBits;
            record->textureID = -1;
        }
    }
    if (mOwnsData) {
        DODOV_FREE(mData);
        // The Control destructor runs after this body and then finds null instead of a freed
        // pointer.
        mData = nullptr;
    }
}

// The cast relies on header being the first member of SpriteData, so that both share one address.
SpriteData* Sprite::Record() const {
    return reinterpret_cast<SpriteData*>(mData);
}

int Sprite::SetTexture(unsigned id, RenderFlags flags, unsigned externalID) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    SpriteData* record = Record();
    const uint32_t flips = record->packedFlags & kFlipBits;
    // Must be read before packedFlags is overwritten below, since it tells whether the old texture
    // held a count.
    const bool oldCounted = GetRenderFlagsFromPackedData(record->packedFlags) == 0;
    if (flags != 0) {
        // A program texture: the scene's use counts stay as they are.
        record->packedFlags = flips | ((flags * 4u) & 0xFFFFu) | (externalID << 16);
    } else {
        // The new texture is loaded before the old one is released. Setting the same id again
        // therefore takes its count from 1 to 2 and back to 1, never through 0, where the texture
        // could be dropped.
        mScene->LoadResource(id);
        record->packedFlags = flips | (externalID << 16);
        if (oldCounted) {
            mScene->UnloadResource(static_cast<uint32_t>(record->textureID));
        }
    }
    mExternalID = externalID;
    record->textureID = static_cast<int32_t>(id);
    mTextureData = mScene->GetTextureData(id);
    return RESULT_OK;
}

int Sprite::SetTexture(const char* name, RenderFlags flags, unsigned externalID) {
    if (mScene == nullptr) {
        return RESULT_FAILED;
    }
    // Needs the scene for the name lookup, so the test above comes before it; the record is tested
    // by the id overload.
    return SetTexture(mScene->GetTextureID(name), flags, externalID);
}

int Sprite::GetTexture() const {
    return mData != nullptr ? Record()->textureID : -1;
}

int Sprite::SetUVs(float left, float top, float right, float bottom) {
    return SetUVsUnclamped(Clamp01(left), Clamp01(top), Clamp01(right), Clamp01(bottom));
}

int Sprite::SetUVsUnclamped(float left, float top, float right, float bottom) {
    mUV[0] = left;
    mUV[1] = top;
    mUV[2] = right;
    mUV[3] = bottom;
    return RESULT_OK;
}

void Sprite::SetColor(unsigned color) {
    if (mData != nullptr) {
        Record()->color = color;
    }
}

unsigned Sprite::GetColor() const {
    return mData != nullptr ? Record()->color : 0u;
}

void Sprite::SetSkew(float degrees) {
    if (mData != nullptr) {
        Record()->skew = degrees;
    }
}

float Sprite::GetSkew() const {
    return mData != nullptr ? Record()->skew : 0.0f;
}

void Sprite::SetHorzFlip(bool flip) {
    // A false becomes -1 and not 0, because SetFlip takes 0 as "leave this axis alone".
    SetFlip(flip ? 1 : -1, 0);
}

void Sprite::SetVertFlip(bool flip) {
    SetFlip(0, flip ? 1 : -1);
}

void Sprite::SetFlip(int horizontal, int vertical) {
    if (mData == nullptr) {
        return;
    }
    uint32_t& packed = Record()->packedFlags;
    if (horizontal > 0) {
        packed |= 1u;
    } else if (horizontal < 0) {
        packed &= ~1u;
    }
    if (vertical > 0) {
        packed |= 2u;
    } else if (vertical < 0) {
        packed &= ~2u;
    }
}

int Sprite::GetHorzFlip() const {
    return mData != nullptr ? static_cast<int>(Record()->packedFlags & 1u) : 0;
}

int Sprite::GetVertFlip() const {
    return mData != nullptr ? static_cast<int>((Record()->packedFlags >> 1) & 1u) : 0;
}

// Bits 0-1 hold the flips, 2-15 the render flags and 16-31 the external id. Flip 1, render flags 2
// and external id 5 give 0x50000 | 8 | 1 = 0x50009. SetTexture builds the same layout by hand, so
// the two must change together.
uint32_t Sprite::PackFlipTypeMask(uint32_t flip, uint32_t renderFlags, uint32_t externalID) {
    return (externalID << 16) | ((renderFlags * 4u) & 0xFFFFu) | (flip & 3u);
}

Control* Sprite::Clone() {
    Sprite* copy = DodovNew<Sprite>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(SpriteData));
        // The copied header describes the source's block, while the copy's record is just one
        // SpriteData long.
        copy->mData->dataSize = sizeof(SpriteData);
        copy->Record()->numControls = 0;  // the copy holds no child records
    }
    support::AttachClone(this, copy);
    // Render flags cleared first, so the copy counts its own use of the scene texture.
    copy->Record()->packedFlags &= kFlipBits;
    if (copy->mScene != nullptr) {
        const uint32_t id = static_cast<uint32_t>(copy->Record()->textureID);
        // As in the constructor, -1 keeps SetTexture from releasing the very texture it has just
        // loaded for the copy.
        copy->Record()->textureID = -1;
        copy->SetTexture(id, 0, 0);
    }
    return copy;
}

// Writes the blended values into the record, so a colour or skew set by hand lasts until the next
// key frame that is not skipped. Skew is linear: from 10 to 30 at t 0.25 gives 15.
void Sprite::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    Control::ApplyKeyFrame(from, to, t);
    if (mData == nullptr || support::SkipKindValues(from, to, 8)) {
        return;
    }
    const uint32_t ca = support::KindValue<uint32_t>(from, 88, 0xFFFFFFFFu);
    const uint32_t cb = support::KindValue<uint32_t>(to, 88, 0xFFFFFFFFu);
    const float ka = support::KindValue<float>(from, 92, 0.0f);
    const float kb = support::KindValue<float>(to, 92, 0.0f);
    Record()->color = support::BlendColor(ca, cb, t);
    Record()->skew = ka + (kb - ka) * t;
}

void Sprite::Draw(Graphics* graphics) {
    if (mData == nullptr) {
        return;
    }
    Draw(graphics, static_cast<unsigned>(Record()->textureID));
}

void Sprite::Draw(Graphics* graphics, unsigned textureID) {
    if (!mEnabled || mData == nullptr) {
        return;
    }
    const SpriteData* record = Record();
    // The top byte of the colour is its alpha. A fully transparent sprite returns here, which also
    // skips Control::Draw below.
    if ((record->color >> 24) == 0) {
        return;
    }
    const TextureData* texture = mTextureData;
    // The cached data serves the sprite's own texture; a different id is looked up for this draw
    // and no use is counted for it.
    if (textureID != static_cast<unsigned>(record->textureID) && mScene != nullptr) {
        texture = mScene->GetTextureData(textureID);
    }
    const uint32_t flags = GetRenderFlagsFromPackedData(record->packedFlags);
    if (flags == 0 && texture == nullptr) {
        return;  // made in code and not given a texture yet
    }
    const VectorMath::Vector2& size = GetSize();
    float l, t, r, b;
    if (flags == 0) {
        // The window is applied inside the atlas region, and its second pair covers a share of
        // what remains after the first. With u0 0.5, u1 1.0 and mUV 0.5 and 0.5 horizontally, l is
        // 0.75 and r is 0.75 + 0.25 x 0.5 = 0.875.
        l = texture->u0 + (texture->u1 - texture->u0) * mUV[0];
        t = texture->v0 + (texture->v1 - texture->v0) * mUV[1];
        r = l + (texture->u1 - l) * mUV[2];
        b = t + (texture->v1 - t) * mUV[3];
    } else if (flags == kFlagsPlainUV) {
        l = mUV[0];
        t = mUV[1];
        r = l + (1.0f - l) * mUV[2];
        b = t + (1.0f - t) * mUV[3];
    } else {
        l = 0.0f;
        t = 0.0f;
        r = 1.0f;
        b = 1.0f;
    }
    // Swapping after the window is computed mirrors the chosen part in place instead of selecting
    // the opposite part of the texture.
    if (record->packedFlags & 1u) {
        std::swap(l, r);
    }
    if (record->packedFlags & 2u) {
        std::swap(t, b);
    }
    graphics->PushMatrix(GetTransform());
    if (flags == 0) {
        const uint32_t holder =
            mScene != nullptr ? mScene->RendererTextureID(texture->holderID) : texture->holderID;
        graphics->DrawRectangle(holder, 0.0f, 0.0f, size.x, size.y, l, t, r, b, record->color,
                                record->skew, false, record->header.maskID);
    } else {
        graphics->DrawRectangle_ExternalTexture(
            GetExternalTextureIDFromData(record->packedFlags), flags, 0.0f, 0.0f, size.x, size.y, l,
            t, r, b, record->color, record->skew, false, record->header.maskID);
    }
    graphics->PopMatrix();
    // Runs after PopMatrix, so the base class starts from the caller's matrix and not from the one
    // pushed above.
    Control::Draw(graphics);
}

}  // namespace Dodov
