// Drawing the background: an opaque pass, the sky domes, then a translucent pass that switches
// to multiplied blending only where the kind of neighbouring objects changes.
#include <algorithm>
#include <cmath>

#include "include_Z/World/Background3D.h"
#include "morvane/warp/skeleton.h"
#include "qz/mesh.h"
#include "qz/render_state.h"
#include "render/Camera.h"
#include "render/Matrix44.h"
#include "render/Renderer.h"
#include "render/StageLights.h"

#include "morvane/poison_clock.h"

namespace {

// The opaque and sky passes keep alpha above this value and the plain translucent pass keeps the
// rest, so an object drawn in both has no pixel drawn twice: with 8-bit alpha, 255 goes to the
// first and 254 to the second.
constexpr float kAlphaRef = 254.0f / 255.0f;
constexpr int kLess = 2;
constexpr int kLessEqual = 4;
constexpr int kGreater = 5;

}  // namespace

// Zero up to start_height, max_angle from full_height on. With 0.2, 100 and 500, a lower edge at
// 300 gives 0.2 * 0.5^1.5 = 0.071.
float Background3D::TiltAngle(float max_angle, float start_height, float full_height,
                              float lower_edge) {
    const float h = std::min(full_height, lower_edge);
    // Also taken when full_height is at or below start_height, so the division below has a
    // positive divisor and pow a positive base.
    if (start_height >= h) {
        return 0.0f;
    }
    return max_angle * std::pow((h - start_height) / (full_height - start_height), 1.5f);
}

void Background3D::SetViewToClip(const Matrix44& m) {
    std::copy(m.m, m.m + 16, mViewToClip.m);
}

void Background3D::SetSuperFlashValues(const Vector3& values) {
    mSuperFlashValues = mv::float3{values.x, values.y, values.z};
}

// Records the pass in mRenderPass because DrawObject picks its objects by it. The two translucent
// cases set no depth comparison of their own.
void Background3D::SetPassState(Background3DRenderPass pass) {
    qz::renderer& r = *mRenderer;
    mv::float3 flash = mSuperFlashValues;
    switch (pass) {
        case BG3D_PASS_OPAQUE:
        case BG3D_PASS_SKY:
            qz::enable_alpha_test(r, kAlphaRef, kGreater);
            qz::disable_alpha_blending(r);
            qz::enable_z_test(r, pass == BG3D_PASS_OPAQUE ? kLess : kLessEqual);
            qz::enable_z_write(r);
            break;
        case BG3D_PASS_ALPHA:
            qz::enable_alpha_test(r, kAlphaRef, kLessEqual);
            qz::enable_alpha_transparency(r);
            qz::disable_z_write(r);
            break;
        case BG3D_PASS_MULT:
            qz::disable_alpha_test(r);
            qz::enable_mult_blending(r);
            qz::disable_z_write(r);
            // Changes the local copy only, so the other passes still get the stored values.
            flash.x = 0.0f;
            break;
    }
    qz::set_super_flash_values(r, flash);
    mRenderPass = pass;
}

void Background3D::SubmitDrawCommands(Camera* camera) {
    if (!StageLights::IsInstalled() || !mRenderer) {
        return;
    }
    qz::renderer& r = *mRenderer;
    qz::render_state_trashed(r);
    if (const Renderer* front = Renderer::Get()) {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        front->GetViewportRect(&x, &y, &width, &height);
        qz::set_viewport(r, x, y, width, height);
    }
    qz::set_view_to_clip_transform(r, mViewToClip);

    // The view pitches upward as the fight camera rises.
    Vector3 eye;
    float angle = 0.0f;
    if (camera != nullptr) {
        eye = camera->position;
        angle = TiltAngle(mTiltMaxAngle, mTiltStartHeight, mTiltFullHeight, camera->lookAtRect.y0);
    }
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    // Rotation about x by -angle, times the translation by -eye (column-major).
    mv::float44 view{{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
    // The translation is -eye after the rotation; a turn about x leaves its x alone. At angle 0, c
    // = 1 and s = 0, which leaves plain -eye.
    view.m[12] = -eye.x;
    view.m[13] = c * -eye.y + -s * -eye.z;
    view.m[14] = s * -eye.y + c * -eye.z;
    qz::set_world_to_view_transform(r, view);

    const StageLights& stage = StageLights::Current();
    qz::lights lights;
    lights.ambient[0] = lights.ambient[1] = lights.ambient[2] = 1.0f;
    // Only the stage's first point light is used, with its radius multiplied into the colour: 0.5
    // at radius 200 gives 100.
    lights.count = stage.numPtLights >= 1 ? 1 : 0;
    if (stage.numPtLights >= 1) {
        const StageLights::PointLight& light = stage.ptLights[0];
        lights.color[0] = light.colour.x * light.radius;
        lights.color[1] = light.colour.y * light.radius;
        lights.color[2] = light.colour.z * light.radius;
        lights.vector[0] = light.position.x;
        lights.vector[1] = light.position.y;
        lights.vector[2] = light.position.z;
        lights.vector[3] = 1.0f;
        lights.attenuation[1] = 1.0f;
    }
    qz::set_lights(r, lights);
    qz::set_default_material(r);

    SetPassState(BG3D_PASS_OPAQUE);
    for (static_object* object : mDrawList) {
        DrawObject(*object);
    }
    // Set even when there are no sky domes, since it leaves the depth test at less-or-equal for
    // the translucent pass.
    SetPassState(BG3D_PASS_SKY);
    if (!mSkyDomes.empty()) {
        qz::set_draw_mode_skydome(r, true);
        qz::set_lights(r, qz::no_lights());
        for (static_object& sky : mSkyDomes) {
            DrawObject(sky);
        }
        qz::set_draw_mode_skydome(r, false);
    }
    SetPassState(BG3D_PASS_ALPHA);
    // The list keeps its order: plain, multiply, multiply, plain takes two switches. The pass must
    // match the object before the call, or DrawObject would skip it.
    for (static_object* object : mDrawList) {
        if (object->multiply && mRenderPass != BG3D_PASS_MULT) {
            SetPassState(BG3D_PASS_MULT);
        } else if (!object->multiply && mRenderPass != BG3D_PASS_ALPHA) {
            SetPassState(BG3D_PASS_ALPHA);
        }
        DrawObject(*object);
    }
    // The translucent passes left depth writes off.
    qz::enable_z_write(r);
    qz::render_state_cleanup(r);
}

void Background3D::DrawObject(static_object& object) {
    // Multiply objects draw in the multiply pass alone and the others in the remaining passes, so
    // the opaque pass can walk the whole of mDrawList.
    if (!object.visible || object.multiply != (mRenderPass == BG3D_PASS_MULT)) {
        return;
    }
    qz::renderer& r = *mRenderer;
    if (object.skeleton) {
        qz::set_draw_mode_skin_mesh(r);
        // joint_matrices has kMaxAttrs entries, so a larger skeleton must not pass its full joint
        // count.
        qz::set_mesh(*object.mesh, object.joint_matrices.data(),
                     std::min(mv::warp::num_joints(*object.skeleton), kMaxAttrs));
    } else {
        qz::set_draw_mode_rigid_mesh(r);
        qz::set_mesh(*object.mesh);
    }
    qz::set_material(r, qz::mtl(*object.mesh));
    qz::set_model_to_world_transform(r, object.world_transform);
    qz::set_texture_transform(r, object.uv_transform);
    if (object.dont_light) {
        // The handle is held over the draw and released right after it, so that the missing lights
        // apply to this object only.
        boost::shared_ptr<void> saved = qz::push_lights(mRenderer);
        qz::set_lights(r, qz::no_lights());
        qz::draw_instance(*object.mesh);
        saved.reset();
    } else {
        qz::draw_instance(*object.mesh);
    }
}
