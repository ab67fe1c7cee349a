#pragma once
// A drawable showing one frame of one full-colour sprite from a qz::sprite_map (hit sparks and
// other always-loaded effects). The owner picks sprite id, frame and blending with
// change_appearance and sets the model-to-world transform when it adds the sprite to a group; the
// front end sets the other two transforms from the group's camera. Drawing lights the sprite with
// an ambient colour of 0.8 + 0.2 x the stage's light colour. Holds its renderer and sprite map.
// Main thread only.

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "render/Matrix44.h"
#include "render/RenderableBase.h"
#include "render/Vectors.h"

namespace qz {
class renderer;
struct sprite_map;
}  // namespace qz

// 0 alpha-blended, any other value additive.
typedef int sprite_blending;

class TrueColorSprite final : public RenderableBase {
public:
    TrueColorSprite(const boost::shared_ptr<qz::renderer>& renderer,
                    const boost::shared_ptr<qz::sprite_map>& sprites);
    ~TrueColorSprite() override;

    void SubmitDrawCommands(Camera* camera) override;
    // Stored mirrored vertically about the sprite's origin (elements 1, 5 and 9 negated).
    void SetModelToWorld(const Matrix44& m) override;
    void SetWorldToView(const Matrix44& m) override;
    void SetViewToClip(const Matrix44& m) override;
    void SetSuperFlashValues(const Vector3& values) override;
    void SetSpriteAlpha(const float& alpha) override;

    // The stage's light colour (components 0..1) for every true-colour sprite; (1, 1, 1) while
    // no stage has set one. The stage sets it when it loads and resets it when it goes.
    static void SetStageLightColor(const Vector3& rgb);
    static void ResetStageLightColor();
    static Vector3 StageLightColor();
    // The ambient colour a stage light gives: 0.8 + 0.2 x each component, alpha 1.
    static void AmbientFor(const Vector3& stageLight, float out[4]);

    const Matrix44& ModelToWorld() const { return mModelToWorld; }
    uint32_t SpriteId() const { return mSpriteId; }
    int Frame() const { return mFrame; }
    sprite_blending Blending() const { return mBlending; }
    float SpriteAlpha() const { return mSpriteAlpha; }

private:
    friend void change_appearance(TrueColorSprite& sprite, unsigned spriteId, int frame,
                                  sprite_blending blending);

    boost::shared_ptr<qz::renderer> mRenderer;
    boost::shared_ptr<qz::sprite_map> mSprites;
    Matrix44 mModelToWorld;
    Matrix44 mWorldToView;
    Matrix44 mViewToClip;
    Vector3 mSuperFlash;
    float mSpriteAlpha = 1.0f;
    bool mModelSet = false;
    bool mViewSet = false;
    bool mClipSet = false;
    uint32_t mSpriteId = 0;
    int mFrame = 0;
    sprite_blending mBlending = 0;
};

boost::shared_ptr<TrueColorSprite> create_true_color_sprite(
    const boost::shared_ptr<qz::renderer>& renderer,
    const boost::shared_ptr<qz::sprite_map>& sprites);
RenderableBase& get_renderable(TrueColorSprite& sprite);
void change_appearance(TrueColorSprite& sprite, unsigned spriteId, int frame,
                       sprite_blending blending);
void set_sprite_alpha(TrueColorSprite& sprite, float alpha);
