/*
 * Draws a sprite frame through qz from values recorded beforehand: the setters and
 * change_appearance only store state, and SubmitDrawCommands hands it over in one go. Transforms,
 * appearance and alpha belong to the single sprite, while the stage light is one value shared by
 * all of them and read at draw time. A new stage light therefore shows on existing sprites at
 * their next draw.
 */
#include "render/TrueColorSprite.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "morvane/float_types.h"
#include "qz/render_state.h"
#include "qz/sprites.h"
#include "render/Renderer.h"

namespace {

Vector3 gStageLight{1.0f, 1.0f, 1.0f};

mv::float44 ToFloat44(const Matrix44& m) {
    mv::float44 out;
    // Copies raw elements, so both matrix types must keep them in the same order, and Matrix44
    // must hold at least as many bytes as float44.
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

}  // namespace

TrueColorSprite::TrueColorSprite(const boost::shared_ptr<qz::renderer>& renderer,
                                 const boost::shared_ptr<qz::sprite_map>& sprites)
    : mRenderer(renderer), mSprites(sprites) {}

TrueColorSprite::~TrueColorSprite() = default;

void TrueColorSprite::SetStageLightColor(const Vector3& rgb) {
    gStageLight = rgb;
}

void TrueColorSprite::ResetStageLightColor() {
    gStageLight = Vector3{1.0f, 1.0f, 1.0f};
}

Vector3 TrueColorSprite::StageLightColor() {
    return gStageLight;
}

void TrueColorSprite::AmbientFor(const Vector3& stageLight, float out[4]) {
    // A component of 0 gives 0.8, 0.5 gives 0.9 and 1 gives 1.0, so a black stage light dims the
    // sprite by no more than a fifth.
    out[0] = 0.8f + 0.2f * stageLight.x;
    out[1] = 0.8f + 0.2f * stageLight.y;
    out[2] = 0.8f + 0.2f * stageLight.z;
    out[3] = 1.0f;
}

void TrueColorSprite::SubmitDrawCommands(Camera*) {
    qz::renderer& r = *mRenderer;
    qz::render_state_trashed(r);
    qz::disable_alpha_test(r);
    if (mBlending != 0) {
        qz::enable_additive_blending(r);
    } else {
        qz::enable_alpha_transparency(r);
    }
    qz::set_cull_none(r);
    qz::disable_z_test(r);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // With no front renderer, no viewport is set here and the draw goes on without one of its own.
    if (Renderer* front = Renderer::Get()) {
        front->GetViewportRect(&x, &y, &width, &height);
        qz::set_viewport(r, x, y, width, height);
    }
    qz::set_model_to_world_transform(r, ToFloat44(mModelToWorld));
    qz::set_world_to_view_transform(r, ToFloat44(mWorldToView));
    qz::set_view_to_clip_transform(r, ToFloat44(mViewToClip));
    qz::set_super_flash_values(r, mv::float3{mSuperFlash.x, mSuperFlash.y, mSuperFlash.z});
    qz::set_sprite_alpha_value(r, mSpriteAlpha);
    qz::lights l = qz::no_lights();
    AmbientFor(gStageLight, l.ambient);
    qz::set_lights(r, l);
    qz::set_default_material(r);
    qz::set_draw_mode_sprites(r);
    qz::draw_sprite(*mSprites, mSpriteId, mFrame);
    qz::render_state_cleanup(r);
}

void TrueColorSprite::SetModelToWorld(const Matrix44& m) {
    mModelToWorld = m;
    // Negates the y terms of the three axes but leaves element 13, the y translation, so the
    // sprite is flipped in place. A value of 2 in element 5 is stored as -2. ModelToWorld()
    // returns the flipped matrix, so passing that back in would undo the flip.
    mModelToWorld.m[1] = -mModelToWorld.m[1];
    mModelToWorld.m[5] = -mModelToWorld.m[5];
    mModelToWorld.m[9] = -mModelToWorld.m[9];
    mModelSet = true;
}

void TrueColorSprite::SetWorldToView(const Matrix44& m) {
    mWorldToView = m;
    mViewSet = true;
}

void TrueColorSprite::SetViewToClip(const Matrix44& m) {
    mViewToClip = m;
    mClipSet = true;
}

void TrueColorSprite::SetSuperFlashValues(const Vector3& values) {
    mSuperFlash = values;
}

void TrueColorSprite::SetSpriteAlpha(const float& alpha) {
    mSpriteAlpha = alpha;
}

boost::shared_ptr<TrueColorSprite> create_true_color_sprite(
    const boost::shared_ptr<qz::renderer>& renderer,
    const boost::shared_ptr<qz::sprite_map>& sprites) {
    return boost::make_shared<TrueColorSprite>(renderer, sprites);
}

RenderableBase& get_renderable(TrueColorSprite& sprite) {
    return sprite;
}

void change_appearance(TrueColorSprite& sprite, unsigned spriteId, int frame,
                       sprite_blending blending) {
    sprite.mSpriteId = spriteId;
    sprite.mFrame = frame;
    sprite.mBlending = blending;
}

void set_sprite_alpha(TrueColorSprite& sprite, float alpha) {
    sprite.SetSpriteAlpha(alpha);
}
