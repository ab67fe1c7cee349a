/*
 * Animations are created on a reference device with a declared number of 4x4 and 3x3 tracks, then
 * filled one track at a time and queried by index or name. Both kinds go into one table in the
 * order they are added, so names and indices are shared between them. The failure tests check the
 * exception type, the order in which rules are applied and the argument values attached to the
 * exception. They also confirm that a refused track leaves the table as it was.
 */
#include "morvane/warp/anm.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/dev.h"
#include "morvane/warp/failures.h"

namespace {

using mv::float2;
using mv::float3;
using mv::fquat;

// The key arrays hold two entries each, so a count above 2 would read past them. Tests of too few
// keys pass a smaller count over the same arrays.
const float3 kScale[] = {{1, 1, 1}, {1, 1, 1}};
const fquat kRot[] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
const float3 kTrans[] = {{0, 0, 0}, {0, 0, 0}};
const float2 kScale2[] = {{1, 1}, {1, 1}};
const float kAngle[] = {0.0f, 0.0f};
const float2 kTrans2[] = {{0, 0}, {0, 0}};

// Two keys per channel is the smallest count these tests see accepted, hence the defaults.
void Add44(mv::warp::anm& a, const mv::name& track_name, int nscale = 2, int nrot = 2,
           int ntrans = 2) {
    mv::warp::add_float44_track(a, track_name, kScale, nscale, kRot, nrot, kTrans, ntrans);
}

void Add33(mv::warp::anm& a, const mv::name& track_name) {
    mv::warp::add_float33_track(a, track_name, kScale2, 2, kAngle, 2, kTrans2, 2);
}

class AnmFixture {
public:
    // The counts are declared room, not tracks: a new animation is empty until tracks are added.
    // The device is set first because create_anm needs it.
    AnmFixture(int n44, int n33) : device(mv::warp::create_reference_device()) {
        animation = mv::warp::create_anm(device, n44, n33, 2.5f);
    }
    std::shared_ptr<mv::warp::dev> device;
    std::shared_ptr<mv::warp::anm> animation;
};

}  // namespace

// The limit applies to the sum of both counts: 200 + 56 = 256 is accepted and 257 is not. Each
// count is also checked by itself, since -1 and 2 add up to a positive number and still fail. A
// NaN duration passes, being neither zero nor negative.
TEST(Anm, CreationChecksCountsAndDuration) {
    const auto device = mv::warp::create_reference_device();
    struct Case {
        int n44, n33;
        float duration;
        bool bad_count, bad_duration;
    };
    const std::vector<Case> cases = {
        {0, 0, 1.0f, true, false},     {-1, 2, 1.0f, true, false},
        {2, -1, 1.0f, true, false},    {200, 57, 1.0f, true, false},
        {1, 0, 0.0f, false, true},     {1, 0, -1.0f, false, true},
        {0, 1, 0.5f, false, false},    {1, 0, std::nanf(""), false, false},
        {200, 56, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n44 << ", " << c.n33 << ", " << c.duration);
        try {
            const auto animation = mv::warp::create_anm(device, c.n44, c.n33, c.duration);
            // Reaching this line with a bad case means that creation should have thrown, so the
            // flags turn it into a failure.
            EXPECT_FALSE(c.bad_count || c.bad_duration);
            EXPECT_EQ(mv::warp::num_tracks(*animation), 0);
            EXPECT_EQ(mv::warp::device(*animation), device);
        } catch (const mv::warp::x_anm_error& failure) {
            // Comparing the cast result with the flag checks both directions: the expected type is
            // present and the other one is absent.
            EXPECT_EQ(dynamic_cast<const mv::warp::x_bad_num_tracks*>(&failure) != nullptr,
                      c.bad_count);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_bad_duration*>(&failure) != nullptr,
                      c.bad_duration);
            ASSERT_NE(boost::get_error_info<mv::warp::xt_num_float44_tracks>(failure), nullptr);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_num_float44_tracks>(failure), c.n44);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_num_float33_tracks>(failure), c.n33);
            // Plain equality works here because the NaN case does not throw; NaN would compare
            // unequal to itself.
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_duration>(failure), c.duration);
        }
    }
}

TEST(Anm, TracksOfBothKindsShareOneTable) {
    AnmFixture f(2, 1);
    Add44(*f.animation, "Root");
    Add33(*f.animation, "uv_track");
    Add44(*f.animation, "Arm");
    mv::warp::anm& a = *f.animation;
    EXPECT_EQ(mv::warp::num_tracks(a), 3);
    EXPECT_EQ(mv::warp::num_float44_tracks(a), 2);
    EXPECT_EQ(mv::warp::num_float33_tracks(a), 1);
    // The indices follow the order of adding, across both kinds: Root 0, uv_track 1, Arm 2. Lookup
    // ignores case and gives -1 for an unknown name, while the stored spelling is kept.
    EXPECT_EQ(mv::warp::bind_track(a, "UV_TRACK"), 1);
    EXPECT_EQ(mv::warp::bind_track(a, "arm"), 2);
    EXPECT_EQ(mv::warp::bind_track(a, "Leg"), -1);
    EXPECT_EQ(mv::warp::track_name(a, 0).text, "Root");
    EXPECT_FLOAT_EQ(mv::warp::duration(a), 2.5f);
    EXPECT_EQ(mv::warp::all_tracks(a), mv::warp::attr_set_all_n(3));
}

TEST(Anm, GetTrackNames) {
    AnmFixture f(2, 0);
    Add44(*f.animation, "a");
    Add44(*f.animation, "b");
    mv::name names[4];
    // The result is the number of names written, the smaller of the track count and the capacity.
    // Entries beyond it stay untouched, and a null array is accepted with capacity 0.
    EXPECT_EQ(mv::warp::get_track_names(*f.animation, names, 4), 2);
    EXPECT_EQ(names[1], mv::name("b"));
    EXPECT_TRUE(names[2].empty());
    mv::name one[1];
    EXPECT_EQ(mv::warp::get_track_names(*f.animation, one, 1), 1);
    EXPECT_EQ(one[0], mv::name("a"));
    EXPECT_EQ(mv::warp::get_track_names(*f.animation, nullptr, 0), 0);
}

TEST(Anm, AddFailuresInOrderWithDetails) {
    AnmFixture f(1, 1);
    Add44(*f.animation, "Root");
    struct Case {
        mv::name track_name;
        int nscale, nrot, ntrans;
        int expected;  // 0 empty name, 1 duplicate, 2 too few keys
    };
    // Several cases break more than one rule, which fixes the order of the checks: empty name,
    // then duplicate, then key counts. The empty name and "ROOT" also have too few keys, yet the
    // name is reported. "Other" would also exceed the single declared 4x4 track, so the key counts
    // are checked before the room left.
    const std::vector<Case> cases = {
        {mv::name(), 1, 1, 1, 0}, {"ROOT", 1, 2, 2, 1},  {"Other", 1, 2, 2, 2},
        {"Other", 2, 1, 2, 2},    {"Other", 2, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track_name.text);
        try {
            Add44(*f.animation, c.track_name, c.nscale, c.nrot, c.ntrans);
            ADD_FAILURE() << "the track was added";
        } catch (const mv::warp::x_anm_error& failure) {
            EXPECT_EQ(dynamic_cast<const mv::warp::x_empty_track_name*>(&failure) != nullptr,
                      c.expected == 0);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_track_already_exists*>(&failure) != nullptr,
                      c.expected == 1);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_insufficient_keyframes*>(&failure) != nullptr,
                      c.expected == 2);
            ASSERT_NE(boost::get_error_info<mv::warp::xt_track_name>(failure), nullptr);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_track_name>(failure), c.track_name);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_nscale_keys>(failure), c.nscale);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_nrot_keys>(failure), c.nrot);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_ntrans_keys>(failure), c.ntrans);
        }
    }
    EXPECT_EQ(mv::warp::num_tracks(*f.animation), 1);
}

TEST(Anm, DuplicateAcrossKindsAndCatchableGroups) {
    AnmFixture f(1, 1);
    Add44(*f.animation, "shared");
    EXPECT_THROW(Add33(*f.animation, "SHARED"), mv::warp::x_track_already_exists);
    EXPECT_THROW(Add33(*f.animation, "shared"), mv::warp::x_warp);
    EXPECT_THROW(Add33(*f.animation, "shared"), mv::x_exception);
    // Despite its name, the duplicate failure does not match a handler for mv::x_already_exists.
    // That handler stands first, so it would win if it matched. An empty track name, by contrast,
    // can be caught as the general mv::x_empty_name.
    bool caught_as_already_exists = false;
    try {
        Add33(*f.animation, "shared");
    } catch (const mv::x_already_exists&) {
        caught_as_already_exists = true;
    } catch (const mv::warp::x_anm_error&) {
    }
    EXPECT_FALSE(caught_as_already_exists);
    EXPECT_THROW(Add44(*f.animation, mv::name()), mv::x_empty_name);
}

// Room is counted per kind: the second 4x4 track exceeds 1, and the first 3x3 track exceeds 0.
TEST(Anm, TracksBeyondTheDeclaredCountAreRefused) {
    AnmFixture f(1, 0);
    Add44(*f.animation, "a");
    EXPECT_THROW(Add44(*f.animation, "b"), mv::warp::x_bad_num_tracks);
    EXPECT_THROW(Add33(*f.animation, "c"), mv::warp::x_bad_num_tracks);
    EXPECT_EQ(mv::warp::num_tracks(*f.animation), 1);
}
