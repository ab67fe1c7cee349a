#pragma once
// A textured rectangle: a texture of its scene (possibly a region of an atlas page) or a texture
// the program serves by external id and render flags. It can be tinted, slanted, flipped and cut
// to a sub-rectangle, and may hold children. Scene textures are use-counted while shown.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/DrawBatch.h"

namespace Dodov {

struct SpriteData;
struct TextureData;

class Sprite final : public Control {
public:
    Sprite(Scene* scene, Control* parent, const SpriteData* data);
    // A sprite with a record of its own; it draws nothing until SetTexture.
    Sprite();
    ~Sprite() override;

    // Flags 0: a scene texture (use-counted); otherwise a program texture addressed by
    // externalID. 2 without scene.
    int SetTexture(unsigned id, RenderFlags flags, unsigned externalID);
    int SetTexture(const char* name, RenderFlags flags, unsigned externalID);
    int GetTexture() const;
    unsigned GetExternalID() const { return mExternalID; }

    // The part of the texture shown; the second pair is measured from the first.
    int SetUVs(float left, float top, float right, float bottom);
    int SetUVsUnclamped(float left, float top, float right, float bottom);
    const float* GetUVs() const { return mUV; }

    void SetColor(unsigned color);
    unsigned GetColor() const;
    void SetSkew(float degrees);
    float GetSkew() const;
    void SetHorzFlip(bool flip);
    void SetVertFlip(bool flip);
    // For each: positive sets, negative clears, 0 leaves.
    void SetFlip(int horizontal, int vertical);
    int GetHorzFlip() const;
    int GetVertFlip() const;

    static uint32_t PackFlipTypeMask(uint32_t flip, uint32_t renderFlags, uint32_t externalID);
    static uint32_t GetFlipTypeFromPackedData(uint32_t packed) { return packed & 3u; }
    static uint32_t GetRenderFlagsFromPackedData(uint32_t packed) {
        return (packed >> 2) & 0x3FFFu;
    }
    static uint32_t GetExternalTextureIDFromData(uint32_t packed) { return packed >> 16; }

    Control* Clone() override;
    void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) override;
    void Draw(Graphics* graphics) override;
    // Draws as Draw does with another scene texture.
    void Draw(Graphics* graphics, unsigned textureID);

private:
    SpriteData* Record() const;

    uint32_t mExternalID = 0;
    float mUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const TextureData* mTextureData = nullptr;
};

}  // namespace Dodov
