// The background's animations: one fixed 1/60 s step per fight frame, the named animation
// events, object positions and texture reloads.
#include <algorithm>
#include <cmath>

#include "include_Z/World/Background3D.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/skeleton.h"
#include "morvane/warp/state.h"
#include "morvane/warp/state_values.h"
#include "qz/mesh.h"
#include "render/Vectors.h"
#include "system/LogManager.h"

#include "morvane/poison_clock.h"

// Divides the elapsed time by the length, so 0.5 s of 2 s gives 0.25; an overrun is held at 1 and
// samples the last pose.
float Background3D::SampleTime(float elapsed, float duration, int discrete_uv) {
    if (!(duration > 0.0f)) {
        // An animation without length has one pose.
        return 0.0f;
    }
    float u = elapsed / duration;
    if (discrete_uv > 1) {
        const float n = static_cast<float>(discrete_uv);
        // Dividing by n - 1 lets the last step reach the end: with n = 4 the quarters give 0,
        // 0.333, 0.667 and 1. At u = 1 the quotient is 1.333, which the clamp below brings back to
        // 1.
        u = std::floor(n * u) / (n - 1.0f);
    }
    return std::min(std::max(u, 0.0f), 1.0f);
}

// Only selects and rewinds the slot; the pose follows with the next Evaluate. current_anim is a
// plain pointer, so the slot must stay in place while it plays.
void Background3D::Start(static_object& object, anim_slot& slot, bool loop) {
    object.current_anim = &slot;
    slot.elapsed = 0.0f;
    slot.loop = loop;
}

// Without an idle slot current_anim ends up null: Update then skips the object, which keeps its
// last matrices.
void Background3D::GoToIdle(static_object& object) {
    object.current_anim = object.idle_anim;
    if (object.idle_anim != nullptr) {
        Start(object, *object.idle_anim, true);
        Evaluate(object);
    }
}

// Turns the current slot, which must not be null, into the UV and joint matrices that DrawObject
// reads.
void Background3D::Evaluate(static_object& object) {
    const anim_slot& slot = *object.current_anim;
    mv::warp::state& state = *object.state;
    if (object.skeleton) {
        // The sample is accumulated onto the state, so the values of the last frame have to be
        // reset first.
        mv::warp::clear_attr_array_col_major(state, object.joint_attrs, mv::float44{});
    }
    mv::warp::set_attr_col_major(state, object.uv_attr, mv::float33{});
    const float u = SampleTime(slot.elapsed, slot.duration, slot.anim.discrete_uv);
    mv::warp::accumulate_attr(state, slot.mapping, *slot.anim.animation, u, 1.0f);
    mv::warp::get_attr_col_major(state, object.uv_attr, &object.uv_transform);
    if (object.skeleton) {
        // The joints are read only after the hierarchy has been applied, into a buffer of
        // kMaxAttrs matrices.
        mv::warp::apply_hierarchy(state, object.skeleton_mapping, *object.skeleton);
        mv::warp::get_attr_array_col_major(state, object.mesh_joint_mapping,
                                           object.joint_matrices.data(), kMaxAttrs);
    }
}

void Background3D::Update() {
    for (auto& entry : mObjects) {
        static_object& object = entry.second;
        anim_slot* current = object.current_anim;
        if (current == nullptr) {
            continue;
        }
        // A slot that has already shown its end leaves here. So does one of zero length, which
        // gives the modulo below a positive divisor.
        if (current->elapsed >= current->duration) {
            GoToIdle(object);
            continue;
        }
        current->elapsed += kFrameSeconds;
        if (current->elapsed <= current->duration) {
            Evaluate(object);
        } else if (current->loop) {
            // Carries the overrun into the next round: with a duration of 0.11 s the seventh step
            // reaches 0.1167 s and wraps to 0.0067 s.
            current->elapsed = std::fmod(current->elapsed, current->duration);
            Evaluate(object);
        } else {
            GoToIdle(object);
        }
    }
}

// Starts the slot, to play once, on objects that are idle or have nothing playing. Elsewhere the
// request is dropped, not queued.
void Background3D::PlayAnimation(const char* name) {
    const mv::name slot_name(name);
    for (auto& entry : mObjects) {
        static_object& object = entry.second;
        if (object.current_anim != nullptr && object.current_anim != object.idle_anim) {
            continue;
        }
        const auto slot = object.anims.find(slot_name);
        if (slot != object.anims.end()) {
            Start(object, slot->second, false);
        }
    }
}

void Background3D::PlayAnimationOnObject(const char* object_name, const char* name) {
    const auto found = mObjects.find(mv::name(object_name));
    if (found == mObjects.end()) {
        return;
    }
    static_object& object = found->second;
    if (object.current_anim != nullptr && object.current_anim != object.idle_anim) {
        return;
    }
    const auto slot = object.anims.find(mv::name(name));
    if (slot != object.anims.end()) {
        Start(object, slot->second, false);
    }
}

// Unlike PlayAnimation, replaces whatever is playing; if that is the same slot, it starts again
// from 0.
void Background3D::PlayAnimationInterrupt(const char* name, bool loop) {
    const mv::name slot_name(name);
    for (auto& entry : mObjects) {
        const auto slot = entry.second.anims.find(slot_name);
        if (slot != entry.second.anims.end()) {
            Start(entry.second, slot->second, loop);
        }
    }
}

void Background3D::EndAnimGoToIdle(const char* name) {
    const mv::name slot_name(name);
    for (auto& entry : mObjects) {
        static_object& object = entry.second;
        const auto slot = object.anims.find(slot_name);
        // Compared by address, so an object that has moved on to another slot is left alone.
        if (slot == object.anims.end() || object.current_anim != &slot->second) {
            continue;
        }
        object.current_anim = object.idle_anim;
        if (object.idle_anim != nullptr) {
            // Plays through once, then Update makes it loop again.
            Start(object, *object.idle_anim, false);
        }
    }
}

bool Background3D::GetObjectPosition(std::string name, Vector3* out) {
    if (out == nullptr) {
        return false;
    }
    const auto found = mObjects.find(mv::name(name));
    if (found == mObjects.end()) {
        return false;
    }
    const static_object& object = found->second;
    const mv::float44& w = object.world_transform;
    float local[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {w.m[12], w.m[13], w.m[14]};
    // A skinned object is placed by joint 0 of its last evaluated pose: a joint at (0, 50, 0)
    // under a world matrix that only translates by (100, 0, 0) gives (100, 50, 0).
    if (object.skeleton && mv::warp::num_joints(*object.skeleton) >= 1) {
        const mv::float44& joint = object.joint_matrices[0];
        local[0] = joint.m[12];
        local[1] = joint.m[13];
        local[2] = joint.m[14];
        for (int row = 0; row < 3; ++row) {
            position[row] = w.m[row] * local[0] + w.m[4 + row] * local[1] +
                            w.m[8 + row] * local[2] + w.m[12 + row] * joint.m[15];
        }
    }
    out->x = position[0];
    out->y = position[1];
    out->z = position[2];
    return true;
}

void Background3D::ReloadTextureByName(std::string name) {
    // This first load yields the texture object itself, since the meshes that use it are found by
    // comparing pointers.
    boost::shared_ptr<uint32_t> texture =
        qz::load_a_stupid_texture_already(*mRenderer, name.c_str());
    if (!texture) {
        gLogManager.Log("Unable to find texture %s to reload...oops?\n", name.c_str());
        return;
    }
    gLogManager.Log("Reloading texture %s\n", name.c_str());
    std::vector<qz::mesh*> users;
    for (auto& entry : mMeshes) {
        if (qz::get_mesh_stupid_texture_already(*entry.second) == texture) {
            users.push_back(entry.second.get());
            qz::clear_mesh_stupid_texture_already(*entry.second);
        }
    }
    // The local reference goes before the second load, so that nothing here keeps the old texture
    // alive.
    texture.reset();
    texture = qz::load_a_stupid_texture_already(*mRenderer, name.c_str());
    for (qz::mesh* mesh : users) {
        qz::set_mesh_stupid_texture_already(*mesh, texture);
    }
}
