/*
 * Reads skeleton and animation files and builds the matching objects of the animation library.
 * Both readers wrap the stream in an msb_reader, accept one exact version string and check counts
 * before using them as loop bounds. The skeleton is collected first and created in one call, while
 * an animation is created empty and then filled track by track in file order.
 */
#include "qz/warp_reader.h"

#include <string>
#include <vector>

#include "morvane/archive_read.h"
#include "morvane/msb_reader.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/dev.h"
#include "morvane/warp/skeleton.h"
#include "morvane/warp/skeleton_joint.h"
#include "qz/impl/data_failure.h"

namespace qz {

namespace {

constexpr const char* kSource = "qz/impl/warp";
// The skinning shaders' joint palette.
constexpr int kMaxSkeletonJoints = 64;

int read_count(mv::msb_reader& ar) {
    // The low 32 bits are taken as signed, so a stored 0xFFFFFFFF comes back as -1 and fails the
    // callers' range checks.
    unsigned long size = 0;
    ar.read_size(size);
    return static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFul));
}

}  // namespace

std::shared_ptr<const mv::warp::skeleton> read_skeleton(
    const std::shared_ptr<mv::warp::dev>& device, mv::binary_reader& reader) {
    using renderer_detail::fail_data;
    mv::msb_reader ar(reader);
    std::string version;
    mv::read(ar, version);
    if (version != "2.0") {
        fail_data("qz::read_skeleton", kSource, __LINE__);
    }
    const int num_joints = read_count(ar);
    if (num_joints < 1 || num_joints > kMaxSkeletonJoints) {
        fail_data("qz::read_skeleton", kSource, __LINE__);
    }
    std::vector<mv::name> names;
    std::vector<int32_t> parents;
    for (int i = 0; i < num_joints; ++i) {
        mv::name n;
        mv::read(ar, n);
        int32_t parent = 0;
        ar.read(parent);
        // The matrix has to be read although joints are built from names alone, because the next
        // joint's record starts right after it.
        mv::float44 local;
        mv::read(ar, local);
        // -1 marks a root; anything else becomes an index into `names` below, which this check
        // keeps in range.
        if (parent < -1 || parent >= num_joints) {
            fail_data("qz::read_skeleton", kSource, __LINE__);
        }
        names.push_back(std::move(n));
        parents.push_back(parent);
    }
    std::vector<mv::warp::skeleton_joint> joints;
    // A second pass, since a parent may come later in the file than its child. Parents are passed
    // by name: with names hip, knee and parents -1, 0, hip gets an empty name and knee gets hip.
    for (int i = 0; i < num_joints; ++i) {
        joints.emplace_back(names[i], parents[i] < 0 ? mv::name() : names[parents[i]]);
    }
    return mv::warp::create_skeleton(device, joints.data(), num_joints);
}

anm read_animation(const std::shared_ptr<mv::warp::dev>& device, mv::binary_reader& reader) {
    using renderer_detail::fail_data;
    mv::msb_reader ar(reader);
    std::string version;
    mv::read(ar, version);
    if (version != "3.0") {
        fail_data("qz::read_animation", kSource, __LINE__);
    }
    anm result;
    ar.read(result.discrete_uv);
    const int num44 = read_count(ar);
    const int num33 = read_count(ar);
    float duration = 0.0f;
    ar.read(duration);
    // Written so that a NaN duration fails too.
    if (num44 < 0 || num33 < 0 || (num44 == 0 && num33 == 0) || !(duration > 0.0f)) {
        fail_data("qz::read_animation", kSource, __LINE__);
    }
    // The library refuses more tracks than it can index before anything is read.
    result.animation = mv::warp::create_anm(device, num44, num33, duration);
    for (int i = 0; i < num44; ++i) {
        mv::name n;
        std::vector<mv::float3> scale;
        std::vector<mv::fquat> rot;
        std::vector<mv::float3> trans;
        mv::read(ar, n);
        // The three arrays carry their own lengths, which are passed on separately; this reader
        // does not require them to match.
        mv::read(ar, scale);
        mv::read(ar, rot);
        mv::read(ar, trans);
        mv::warp::add_float44_track(
            *result.animation, n, scale.data(), static_cast<int>(scale.size()), rot.data(),
            static_cast<int>(rot.size()), trans.data(), static_cast<int>(trans.size()));
    }
    // The planar counterpart: float2 scale and translation, and a single angle in place of the
    // quaternion.
    for (int i = 0; i < num33; ++i) {
        mv::name n;
        std::vector<mv::float2> scale;
        std::vector<float> angle;
        std::vector<mv::float2> trans;
        mv::read(ar, n);
        mv::read(ar, scale);
        mv::read(ar, angle);
        mv::read(ar, trans);
        mv::warp::add_float33_track(
            *result.animation, n, scale.data(), static_cast<int>(scale.size()), angle.data(),
            static_cast<int>(angle.size()), trans.data(), static_cast<int>(trans.size()));
    }
    return result;
}

std::shared_ptr<mv::warp::dev> create_skel_device() {
    return mv::warp::create_reference_device();
}

}  // namespace qz
