/*
 * Builds a 3D fight backdrop from a folder: it reads the instance list, loads each instance's
 * mesh, binds its animation slots and then moves everything into stage coordinates. The fit comes
 * last because the fight plane that sets the scale may stand anywhere in the list. Meshes,
 * skeletons and animations are cached by name, so instances naming the same one share it. Missing
 * files and rejected data surface as exceptions from the constructor, and create_background_3d
 * calls Update once before handing the result on.
 */
#include "include_Z/World/Background3D.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "include_Z/World/World.h"
#include "morvane/archive_read.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "morvane/msb_reader.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/skeleton.h"
#include "morvane/warp/state.h"
#include "morvane/warp/state_values.h"
#include "qz/mesh.h"
#include "qz/render_state.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/TiledSprite.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"

#include "morvane/poison_clock.h"

namespace {

const mv::name name_idle("idle");
const mv::name name_intro("intro");
const mv::name name_fight_plane("FightPlane");

mv::float44 Identity() {
    return mv::float44{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// Column-major product a * b.
mv::float44 Multiply(const mv::float44& a, const mv::float44& b) {
    mv::float44 c{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Element (row, col) sits at m[col * 4 + row], so row 1 of column 3 is m[13], the
                // y translation. Applied to a point, the product does b first and then a; the fit
                // in the constructor depends on that order.
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            }
            c.m[col * 4 + row] = sum;
        }
    }
    return c;
}

// Treats p as a position with w = 1, which is what adds m[12] to m[14]. The bottom row is ignored,
// so the matrix must be affine.
mv::float3 TransformPoint(const mv::float44& m, const mv::float3& p) {
    return mv::float3{m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                      m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                      m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

mv::float44 Translation(float x, float y, float z) {
    mv::float44 m = Identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

mv::float44 Scale(float x, float y, float z) {
    mv::float44 m = Identity();
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

// A missing file becomes an exception carrying the path, so callers need no null check for it.
boost::shared_ptr<mv::binary_reader> OpenFile(const std::string& path) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        MV_FAIL(mv::x_file_open()) << boost::errinfo_file_name(path);
    }
    return file->open_read(0);
}

template <class Archive>
std::string ReadString(Archive& ar) {
    std::string text;
    mv::read(ar, text);
    return text;
}

}  // namespace

Background3D::Background3D(const std::string& folder,
                           const boost::shared_ptr<qz::renderer>& renderer,
                           const std::shared_ptr<mv::warp::dev>& device, float stage_width,
                           float stage_height, float stage_bottom, float tilt_max_angle,
                           float tilt_start_height, float tilt_full_height)
    : mTiltMaxAngle(tilt_max_angle),
      mTiltStartHeight(tilt_start_height),
      mTiltFullHeight(tilt_full_height),
      mFolder(folder),
      mRenderer(renderer),
      mDevice(device) {
    const boost::shared_ptr<mv::binary_reader> source = OpenFile(mFolder + "background.qzi.msb");
    mv::msb_reader ar(source);
    // The match is exact: "2" or "2.1" is refused before any instance is read.
    if (ReadString(ar) != "2.0") {
        MV_FAIL(bad_format_version());
    }
    unsigned long num_insts = 0;
    ar.read_size(num_insts);
    // A count too large for the signed type shows up as negative, as 0xFFFFFFFF becomes -1, and is
    // refused below.
    const int32_t count = static_cast<int32_t>(num_insts);
    if (count < 0) {
        MV_FAIL(mv::x_data());
    }
    int alpha_insts = 0;
    bool have_plane = false;
    mv::float3 plane_min{0, 0, 0};
    mv::float3 plane_max{0, 0, 0};
    mv::float44 plane_transform = Identity();
    for (int32_t i = 0; i < count; ++i) {
        // These reads follow the record's layout: instance name, mesh name, transform, two flags,
        // slot count, slots. Reordering them would misread the rest of the stream. Loading the
        // mesh in between is harmless, as it uses a reader of its own.
        const std::string inst_name = ReadString(ar);
        static_object object;
        object.mesh_name = ReadString(ar);
        object.mesh = LoadMesh(object.mesh_name);
        // A mesh counts as alpha unless its name contains "opaque", and only then is "_MULT"
        // looked for: "glass_MULT" multiplies, "opaque_MULT" keeps the default.
        if (object.mesh_name.find("opaque") == std::string::npos) {
            ++alpha_insts;
            object.multiply = object.mesh_name.find("_MULT") != std::string::npos;
        }
        mv::read(ar, object.world_transform);
        ar.read(object.dont_light);
        ar.read(object.skydome);

        // Objects are placed before their slots are bound: the slot references point into the
        // object where it stays.
        static_object* kept = nullptr;
        // The flag is tested before the name, so a sky dome is kept as one whatever it is called.
        if (object.skydome) {
            mSkyDomes.push_back(std::move(object));
            kept = &mSkyDomes.back();
        } else if (mv::name(inst_name) == name_fight_plane) {
            // The plane only supplies measurements and is not kept as an object. If several occur,
            // the last one counts.
            have_plane = true;
            plane_min = qz::bbox_min(*object.mesh);
            plane_max = qz::bbox_max(*object.mesh);
            plane_transform = object.world_transform;
        } else {
            // emplace does not replace an existing entry, so a repeated instance name is caught
            // here and rejected.
            const auto placed = mObjects.emplace(mv::name(inst_name), std::move(object));
            if (!placed.second) {
                MV_FAIL(mv::x_data());
            }
            kept = &placed.first->second;
        }
        unsigned long num_slots = 0;
        ar.read_size(num_slots);
        if (kept != nullptr && num_slots != 0) {
            BindSlots(ar, *kept, num_slots);
        }
    }
    gLogManager.Log("Background3D: have %d insts, %d alpha insts\n",
                    static_cast<int>(mObjects.size()), alpha_insts);

    for (auto& entry : mObjects) {
        // These point at the map's own values, so the transforms changed further down are seen
        // through the list as well.
        mDrawList.push_back(&entry.second);
    }
    // Orders by the z translation as read from the file, lowest first, before the fit is applied.
    // Objects at equal depth keep the map's order.
    std::stable_sort(mDrawList.begin(), mDrawList.end(),
                     [](const static_object* a, const static_object* b) {
                         return a->world_transform.m[14] < b->world_transform.m[14];
                     });
    if (!have_plane) {
        MV_FAIL(mv::x_data());
    }

    // Fit the fight plane onto the stage: its edges land on x 0 and the stage width, y on the
    // floor and the floor plus the stage height, its middle depth on z 0.
    const mv::float3 p0 = TransformPoint(plane_transform, plane_min);
    const mv::float3 p1 = TransformPoint(plane_transform, plane_max);
    if (p1.x == p0.x || p1.y == p0.y) {
        // A flat plane box cannot be fitted: its scale would be infinite.
        MV_FAIL(mv::x_data());
    }
    // With a plane from x -10 to 10 and a stage 2000 wide, sx is 100. Depth uses sx too, having no
    // stage size of its own.
    const float sx = stage_width / (p1.x - p0.x);
    const float sy = stage_height / (p1.y - p0.y);
    // The translation acts first, in file units, which is why stage_bottom is divided by sy: the
    // scale then restores it. For y 0 to 5, height 1000 and bottom 50, sy is 200 and y 0 becomes
    // 200 * (0 - 2.5 + 0.25) = -450.
    const mv::float44 fit =
        Multiply(Scale(sx, sy, sx),
                 Translation(-(p0.x + p1.x) / 2.0f, -((p0.y + p1.y) / 2.0f - stage_bottom / sy),
                             -(p0.z + p1.z) / 2.0f));
    // Shifts the centred result by half the stage: in the examples above x -10 goes from -1000 to
    // 0, and y 0 from -450 to 50, the floor.
    const mv::float44 centred =
        Multiply(Translation(stage_width / 2.0f, stage_height / 2.0f, 0.0f), fit);
    for (auto& entry : mObjects) {
        // The fit goes on the left, so it acts after the object's own placement.
        entry.second.world_transform = Multiply(centred, entry.second.world_transform);
        entry.second.visible = World::CheckMeshOnOffRules(entry.second.mesh_name);
    }
    for (static_object& sky : mSkyDomes) {
        // Sky domes skip the half-stage shift, so the plane's middle lies at x 0 for them.
        sky.world_transform = Multiply(fit, sky.world_transform);
    }
}

Background3D::~Background3D() = default;

boost::shared_ptr<qz::mesh> Background3D::LoadMesh(const std::string& mesh_name) {
    const auto found = mMeshes.find(mesh_name);
    if (found != mMeshes.end()) {
        return found->second;
    }
    boost::shared_ptr<qz::mesh> mesh;
    try {
        const boost::shared_ptr<mv::binary_reader> source =
            OpenFile(mFolder + mesh_name + ".qzm.msb");
        mesh = qz::read_mesh(mRenderer, *source);
    } catch (boost::exception& failure) {
        // Adds the mesh name and rethrows the same exception, keeping its type and any path
        // OpenFile attached.
        failure << errinfo_mesh_name_(mesh_name);
        throw;
    }
    if (qz::num_joints(*mesh) > kMaxAttrs) {
        // The skinning palette holds 64 joints.
        MV_FAIL(mv::x_data()) << errinfo_mesh_name_(mesh_name);
    }
    // Stored only after the joint check, so a rejected mesh never enters the cache.
    mMeshes[mesh_name] = mesh;
    return mesh;
}

// Works like LoadMesh, and takes the mesh's name because a skeleton file shares it under another
// extension.
std::shared_ptr<const mv::warp::skeleton> Background3D::LoadSkeleton(const std::string& mesh_name) {
    const auto found = mSkeletons.find(mesh_name);
    if (found != mSkeletons.end()) {
        return found->second;
    }
    std::shared_ptr<const mv::warp::skeleton> skeleton;
    try {
        const boost::shared_ptr<mv::binary_reader> source =
            OpenFile(mFolder + mesh_name + ".qzs.msb");
        skeleton = qz::read_skeleton(mDevice, *source);
    } catch (boost::exception& failure) {
        failure << errinfo_skel_name_(mesh_name);
        throw;
    }
    // With the texture transform, every joint needs a place among the state's 64 attributes.
    if (mv::warp::num_joints(*skeleton) > kMaxAttrs - 1) {
        // 63 joints and uv_track fill the 64 places exactly; a skeleton with 64 joints is refused
        // before it is cached.
        MV_FAIL(mv::x_data()) << errinfo_skel_name_(mesh_name);
    }
    mSkeletons[mesh_name] = skeleton;
    return skeleton;
}

const qz::anm& Background3D::LoadAnimation(const std::string& anim_name) {
    const auto found = mAnimations.find(anim_name);
    if (found != mAnimations.end()) {
        return found->second;
    }
    try {
        const boost::shared_ptr<mv::binary_reader> source =
            OpenFile(mFolder + anim_name + ".qza.msb");
        // The file is read before the map entry is made, so a failed read leaves no empty
        // animation to be found later.
        return mAnimations[anim_name] = qz::read_animation(mDevice, *source);
    } catch (boost::exception& failure) {
        failure << errinfo_anim_name_(anim_name);
        throw;
    }
}

template <class Archive>
void Background3D::BindSlots(Archive& ar, static_object& object, unsigned long count) {
    object.state = mv::warp::create_empty_state(mDevice);
    mv::warp::state& state = *object.state;
    // Bound before the names are fetched, so that the name list already includes it.
    object.uv_attr = mv::warp::bind_attr(state, mv::name("uv_track"), 9);
    std::vector<mv::name> state_names(kMaxAttrs);
    int num_state_names = mv::warp::get_attr_names(state, state_names.data(), kMaxAttrs);
    std::vector<mv::name> names(kMaxAttrs);
    for (unsigned long i = 0; i < count; ++i) {
        const mv::name slot_name(ReadString(ar));
        const qz::anm& anim = LoadAnimation(ReadString(ar));
        // The first animation with float44 tracks brings in the skeleton, once per object. Objects
        // whose animations have none go without.
        if (mv::warp::num_float44_tracks(*anim.animation) > 0 && !object.skeleton) {
            object.skeleton = LoadSkeleton(object.mesh_name);
            mv::warp::add_joints_attributes(state, *object.skeleton);
            const int num_attrs = std::min(mv::warp::num_attrs(state), kMaxAttrs);
            // Adding the joints extended the state, so its names are fetched again; the mappings
            // below would otherwise miss the joints.
            num_state_names = mv::warp::get_attr_names(state, state_names.data(), kMaxAttrs);
            const int num_joints =
                mv::warp::get_joint_names(*object.skeleton, names.data(), kMaxAttrs);
            object.joint_attrs = mv::warp::attr_set_all_n(num_attrs);
            // Leaves the joint set as every attribute except uv_track, which is no joint.
            mv::warp::remove(object.joint_attrs, object.uv_attr);
            object.skeleton_mapping = mv::warp::make_attr_mapping(
                object.joint_attrs, state_names.data(), num_state_names, names.data(), num_joints);
        }
        // The names buffer is shared by joints, tracks and mesh joints, so each mapping must be
        // made before the next fetch overwrites it.
        const int num_tracks = mv::warp::get_track_names(*anim.animation, names.data(), kMaxAttrs);
        anim_slot slot;
        slot.anim = anim;
        slot.mapping = mv::warp::make_attr_mapping(mv::warp::attr_set_all_n(num_state_names),
                                                   state_names.data(), num_state_names,
                                                   names.data(), num_tracks);
        slot.duration = mv::warp::duration(*anim.animation);
        // A repeated slot name keeps the first slot, and placed then refers to that one. Start
        // gets the stored slot, not the local copy that ends with this pass.
        anim_slot& placed = object.anims.emplace(slot_name, slot).first->second;
        // An idle slot is taken only while the object has no current animation; an intro slot is
        // started whatever is current.
        if (slot_name == name_idle && object.current_anim == nullptr) {
            object.idle_anim = &placed;
            Start(object, placed, true);
        } else if (slot_name == name_intro) {
            Start(object, placed, false);
        }
    }
    // Done after the loop because a later slot can still add joints to the state, which changes
    // both the names and joint_attrs.
    const int num_mesh_joints = qz::get_joint_names(*object.mesh, names.data(), kMaxAttrs);
    object.mesh_joint_mapping = mv::warp::make_attr_mapping(
        object.joint_attrs, state_names.data(), num_state_names, names.data(), num_mesh_joints);
}

boost::shared_ptr<RenderableBase> create_background_3d(
    const std::string& folder, const boost::shared_ptr<qz::renderer>& renderer,
    const std::shared_ptr<mv::warp::dev>& device, float stage_width, float stage_height,
    float stage_bottom, float tilt_max_angle, float tilt_start_height, float tilt_full_height) {
    auto background = boost::make_shared<Background3D>(folder, renderer, device, stage_width,
                                                       stage_height, stage_bottom, tilt_max_angle,
                                                       tilt_start_height, tilt_full_height);
    // Runs once here, so callers receive a background that has already been updated.
    background->Update();
    return background;
}
