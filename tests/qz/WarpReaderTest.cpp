// The skeleton and animation file readers: round trips into mv::warp, parent indices outside the
// skeleton, the animation header's rules and damaged counts.

#include "qz/warp_reader.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/skeleton.h"
#include "tests/common/QzFiles.h"

namespace {

using qz_files::AnimationFile;
using qz_files::SkeletonFile;

// Each call makes its own device, so no state is carried from one file to the next through it.
std::shared_ptr<const mv::warp::skeleton> ReadSkeleton(const std::string& bytes) {
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    return qz::read_skeleton(qz::create_skel_device(), source);
}

qz::anm ReadAnimation(const std::string& bytes) {
    mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
    return qz::read_animation(qz::create_skel_device(), source);
}

SkeletonFile Arm() {
    // Parents are positions in this list, with -1 for none: "hand" names 2, the elbow, and "elbow"
    // names 1, the root.
    SkeletonFile f;
    // A child before its parent: the skeleton orders parents first.
    f.joints = {{"hand", 2}, {"root", -1}, {"elbow", 1}};
    return f;
}

AnimationFile Wave() {
    AnimationFile f;
    f.discrete_uv = 4;
    f.duration = 0.5f;
    // The three key lists hold 2, 3 and 2 keys, so a reader that used one count for all of them
    // would lose its place in the file.
    f.float44_tracks = {{"elbow",
                         {{1, 1, 1}, {1, 1, 1}},
                         {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
                         {{0, 0, 0}, {1, 0, 0}}}};
    f.float33_tracks = {{"uv", {{1, 1}, {2, 2}}, {0.0f, 1.0f}, {{0, 0}, {0, 1}}}};
    return f;
}

TEST(WarpReader, SkeletonRoundTripsWithParentsByName) {
    const std::shared_ptr<const mv::warp::skeleton> s = ReadSkeleton(qz_files::Write(Arm()));
    ASSERT_EQ(mv::warp::num_joints(*s), 3);
    // Joints are found by name because their order after reading need not be that of the file.
    // "ROOT" finds "root", so case is ignored.
    const int root = mv::warp::bind_joint(*s, "ROOT");
    const int elbow = mv::warp::bind_joint(*s, "elbow");
    const int hand = mv::warp::bind_joint(*s, "hand");
    EXPECT_EQ(mv::warp::parent(*s, root), -1);
    EXPECT_EQ(mv::warp::parent(*s, elbow), root);
    EXPECT_EQ(mv::warp::parent(*s, hand), elbow);
}

// Separates what the file reader rejects (x_data) from what the skeleton library rejects once the
// joints reach it (x_skeleton_error).
TEST(WarpReader, RefusesBadSkeletons) {
    struct Case {
        const char* what;
        std::function<void(SkeletonFile&)> damage;
        bool data_failure;  // else the library's own failure
    };
    // With three joints the valid parents are -1 to 2, so -2 and 3 lie just outside. The last two
    // cases keep their parents in range: "ROOT" clashes with "root" when case is ignored, and
    // giving the root parent 0 closes the loop hand, elbow, root, hand.
    const Case cases[] = {
        {"version 3.0", [](SkeletonFile& f) { f.version = "3.0"; }, true},
        {"no joints", [](SkeletonFile& f) { f.joints.clear(); }, true},
        {"parent -2", [](SkeletonFile& f) { f.joints[0].parent = -2; }, true},
        {"parent past the joints", [](SkeletonFile& f) { f.joints[0].parent = 3; }, true},
        {"more joints than the palette",
         [](SkeletonFile& f) {
             // A single chain in which each joint's parent is the one before it and the first has
             // -1. Names and parents are valid, so the number of joints is the only thing to
             // refuse.
             f.joints.clear();
             for (int i = 0; i < 65; ++i) {
                 f.joints.push_back({"j" + std::to_string(i), i - 1});
             }
         },
         true},
        {"duplicate name", [](SkeletonFile& f) { f.joints[0].name = "ROOT"; }, false},
        {"parent cycle", [](SkeletonFile& f) { f.joints[1].parent = 0; }, false},
    };
    for (const Case& c : cases) {
        SkeletonFile f = Arm();
        c.damage(f);
        const std::string bytes = qz_files::Write(f);
        if (c.data_failure) {
            EXPECT_THROW(ReadSkeleton(bytes), mv::x_data) << c.what;
        } else {
            EXPECT_THROW(ReadSkeleton(bytes), mv::warp::x_skeleton_error) << c.what;
        }
    }
    SkeletonFile huge = Arm();
    huge.num_joints = 0x7FFFFFFF;
    // Bad data rather than short data: the count itself is refused before the reader runs out of
    // joints to read.
    EXPECT_THROW(ReadSkeleton(qz_files::Write(huge)), mv::x_data);
    SkeletonFile short_file = Arm();
    short_file.num_joints = 4;
    // A count of 4 is acceptable, so the reader goes on and meets the end of the file at the
    // fourth joint.
    EXPECT_THROW(ReadSkeleton(qz_files::Write(short_file)), mv::x_eof);
}

TEST(WarpReader, AnimationRoundTripsBothTrackKinds) {
    const qz::anm a = ReadAnimation(qz_files::Write(Wave()));
    EXPECT_EQ(a.discrete_uv, 4);
    ASSERT_TRUE(a.animation);
    EXPECT_EQ(mv::warp::duration(*a.animation), 0.5f);
    EXPECT_EQ(mv::warp::num_float44_tracks(*a.animation), 1);
    EXPECT_EQ(mv::warp::num_float33_tracks(*a.animation), 1);
    // Both kinds share one numbering, with the float44 tracks first: "elbow" is 0 and "uv" follows
    // at 1.
    EXPECT_EQ(mv::warp::bind_track(*a.animation, "ELBOW"), 0);
    EXPECT_EQ(mv::warp::bind_track(*a.animation, "uv"), 1);
}

TEST(WarpReader, RefusesBadAnimations) {
    struct Case {
        const char* what;
        std::function<void(AnimationFile&)> damage;
        int failure;  // 0 x_data, 1 the library's, 2 short data
    };
    // Each case changes one property of a valid animation. A 32-bit count of 0xFFFFFFFF reads as
    // -1. NaN is neither above nor below 0, so a test written as "duration <= 0" would let it
    // pass. A huge float33 count is refused by the library, whereas a count of 2 is believed and
    // then runs out of data.
    const Case cases[] = {
        {"version 2.0", [](AnimationFile& f) { f.version = "2.0"; }, 0},
        {"no tracks",
         [](AnimationFile& f) {
             f.float44_tracks.clear();
             f.float33_tracks.clear();
         },
         0},
        {"negative count", [](AnimationFile& f) { f.num_float44 = 0xFFFFFFFFl; }, 0},
        {"duration 0", [](AnimationFile& f) { f.duration = 0.0f; }, 0},
        {"duration NaN", [](AnimationFile& f) { f.duration = std::nanf(""); }, 0},
        {"one key", [](AnimationFile& f) { f.float33_tracks[0].angle = {0.0f}; }, 1},
        {"too many tracks", [](AnimationFile& f) { f.num_float33 = 0x7FFFFFFF; }, 1},
        {"more tracks than written", [](AnimationFile& f) { f.num_float33 = 2; }, 2},
    };
    for (const Case& c : cases) {
        AnimationFile f = Wave();
        c.damage(f);
        const std::string bytes = qz_files::Write(f);
        if (c.failure == 0) {
            EXPECT_THROW(ReadAnimation(bytes), mv::x_data) << c.what;
        } else if (c.failure == 1) {
            EXPECT_THROW(ReadAnimation(bytes), mv::warp::x_anm_error) << c.what;
        } else {
            EXPECT_THROW(ReadAnimation(bytes), mv::x_eof) << c.what;
        }
    }
}

TEST(WarpReader, AcceptsOnlyFloat33TracksAndATinyDuration) {
    AnimationFile f = Wave();
    f.float44_tracks.clear();
    // Any positive length will do, even one far shorter than a frame.
    f.duration = 1e-6f;
    const qz::anm a = ReadAnimation(qz_files::Write(f));
    // One kind of track is enough, as a file is refused for having no tracks only when both kinds
    // are absent.
    EXPECT_EQ(mv::warp::num_tracks(*a.animation), 1);
}

}  // namespace
