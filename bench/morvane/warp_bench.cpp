// Pose evaluation of one skinned mesh instance as the 3D background does it every frame: clear the
// joint transforms, play an animation into them, compose the hierarchy and read the skinning
// palette. The baseline composes the same 64 column-major matrices along the same parents with a
// plain loop, in the same run.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "morvane/name.h"
#include "morvane/warp/warp.h"

namespace {

// Measures a full pose update of a 64-joint skeleton next to a bare loop of matrix products. Rig
// builds the skeleton, animation and state once, outside the timed loop, and ties them together
// through equal names, which the two mappings resolve. Each pass then resets the attributes,
// accumulates the animation, composes the hierarchy and reads the palette, in that order, since
// each step works on the state left by the one before.
constexpr int kJoints = 64;
constexpr int kKeys = 30;

struct Rig {
    Rig() {
        device = mv::warp::create_reference_device();
        std::vector<mv::warp::skeleton_joint> joints;
        for (int j = 0; j < kJoints; ++j) {
            // A binary tree: joint j hangs from joint (j - 1) / 2.
            joints.emplace_back(JointName(j), j == 0 ? mv::name() : JointName((j - 1) / 2));
        }
        skel = mv::warp::create_skeleton(device, joints.data(), kJoints);

        animation = mv::warp::create_anm(device, kJoints, 1, 2.0f);
        std::vector<mv::float3> scale(kKeys, mv::float3{1, 1, 1});
        std::vector<mv::fquat> rot(kKeys);
        std::vector<mv::float3> trans(kKeys);
        for (int k = 0; k < kKeys; ++k) {
            // Cosine and sine of the same angle keep each key a unit quaternion; half runs from 0
            // to 0.05 * 29 = 1.45.
            const float half = 0.05f * static_cast<float>(k);
            rot[k] = mv::fquat{std::cos(half), 0.0f, 0.0f, std::sin(half)};
            trans[k] = mv::float3{0.1f * static_cast<float>(k), 1.0f, 0.0f};
        }
        for (int j = 0; j < kJoints; ++j) {
            mv::warp::add_float44_track(*animation, JointName(j), scale.data(), kKeys, rot.data(),
                                        kKeys, trans.data(), kKeys);
        }
        const std::vector<mv::float2> scale2(2, mv::float2{1, 1});
        const std::vector<float> angle = {0.0f, 1.0f};
        const std::vector<mv::float2> trans2(2, mv::float2{0, 0});
        mv::warp::add_float33_track(*animation, "uv_track", scale2.data(), 2, angle.data(), 2,
                                    trans2.data(), 2);

        state = mv::warp::create_empty_state(device);
        uv_attr = mv::warp::bind_attr(*state, "uv_track", 9);
        mv::warp::add_joints_attributes(*state, *skel);
        // One more than the joints, because uv_track is bound as well: 65 attributes.
        std::vector<mv::name> attr_names(kJoints + 1);
        mv::warp::get_attr_names(*state, attr_names.data(), kJoints + 1);
        std::vector<mv::name> joint_names(kJoints);
        mv::warp::get_joint_names(*skel, joint_names.data(), kJoints);
        std::vector<mv::name> track_names(kJoints + 1);
        mv::warp::get_track_names(*animation, track_names.data(), kJoints + 1);
        joint_attrs = mv::warp::all_attrs(*state);
        // Without uv_attr the set holds only joint transforms, so clearing it with a float44
        // leaves the float33 attribute alone.
        mv::warp::remove(joint_attrs, uv_attr);
        skeleton_mapping = mv::warp::make_attr_mapping(joint_attrs, attr_names.data(), kJoints + 1,
                                                       joint_names.data(), kJoints);
        // This mapping takes all attributes, so one accumulate_attr call serves the joints and
        // uv_track.
        track_mapping = mv::warp::make_attr_mapping(mv::warp::all_attrs(*state), attr_names.data(),
                                                    kJoints + 1, track_names.data(), kJoints + 1);
    }

    static mv::name JointName(int j) { return mv::name("joint_" + std::to_string(j)); }

    // Members are destroyed in reverse order, so this pointer is released after the objects
    // created from the device.
    std::shared_ptr<mv::warp::dev> device;
    std::shared_ptr<mv::warp::skeleton> skel;
    std::shared_ptr<mv::warp::anm> animation;
    std::shared_ptr<mv::warp::state> state;
    int uv_attr = -1;
    mv::warp::attr_set joint_attrs;
    mv::warp::attr_mapping skeleton_mapping;
    mv::warp::attr_mapping track_mapping;
};

void BM_WarpComposeBaseline(benchmark::State& bench) {
    std::vector<float> local(kJoints * 16, 0.5f);
    std::vector<float> world(kJoints * 16);
    for (auto _ : bench) {
        std::copy(local.begin(), local.begin() + 16, world.begin());
        // Parents come before their children (joint 63 hangs from 31), so one forward pass finds
        // each parent's world matrix finished.
        for (int j = 1; j < kJoints; ++j) {
            const float* parent = &world[static_cast<size_t>((j - 1) / 2) * 16];
            const float* own = &local[static_cast<size_t>(j) * 16];
            float* out = &world[static_cast<size_t>(j) * 16];
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    // Entry (r, c) of parent * own. With local entries of 0.5 the values double at
                    // each level of the tree: 4 * 0.5 * 0.5 = 1 for joint 1, up to 32 for joint
                    // 63, so they stay well in range.
                    float sum = parent[r] * own[4 * c];
                    for (int m = 1; m < 4; ++m) {
                        sum += parent[4 * m + r] * own[4 * c + m];
                    }
                    out[4 * c + r] = sum;
                }
            }
        }
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WarpComposeBaseline);

void BM_WarpPoseEvaluation(benchmark::State& bench) {
    Rig rig;
    const mv::float44 zero44{};
    const mv::float33 zero33{};
    mv::float33 uv{};
    mv::float44 palette[kJoints];
    float time = 0.0f;
    for (auto _ : bench) {
        time += 1.0f / 60.0f;
        // Going back to 0 once past 1.0 makes the passes repeat the same stretch of the animation.
        if (time > 1.0f) {
            time = 0.0f;
        }
        // joint_attrs and uv_attr together cover the whole state, so no pose builds on that of the
        // previous pass.
        mv::warp::clear_attr_array_col_major(*rig.state, rig.joint_attrs, zero44);
        mv::warp::set_attr_col_major(*rig.state, rig.uv_attr, zero33);
        mv::warp::accumulate_attr(*rig.state, rig.track_mapping, *rig.animation, time, 1.0f);
        mv::warp::get_attr_col_major(*rig.state, rig.uv_attr, &uv);
        mv::warp::apply_hierarchy(*rig.state, rig.skeleton_mapping, *rig.skel);
        mv::warp::get_attr_array_col_major(*rig.state, rig.skeleton_mapping, palette, kJoints);
        benchmark::DoNotOptimize(palette);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WarpPoseEvaluation);

}  // namespace
