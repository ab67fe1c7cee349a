/*
 * Checks a state as an ordered store of named float attributes, addressed by the index that
 * binding returns. Tests write through one form and often read back through another, so layout
 * errors in offsets, matrix order or array positions become visible. Array calls go through a
 * mapping from attributes to elements or tracks. The accumulation tests extend the basic fixture
 * with a small animation and play its tracks into the attributes, where each pass adds to the
 * values already there.
 */
#include "morvane/warp/state.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/dev.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/state_values.h"
#include "tests/morvane/warp/WarpTestMappings.h"

namespace {

using mv::warp::attr_mapping;
using mv::warp::attr_set;
using mv::warp::byte_string;

// Sixteen consecutive values make each element distinct, so a shifted or swapped float cannot pass
// unnoticed.
mv::float44 Sequence44(float first) {
    mv::float44 m;
    for (int k = 0; k < 16; ++k) {
        m.m[k] = first + static_cast<float>(k);
    }
    return m;
}

class StateFixture {
public:
    StateFixture() : device(mv::warp::create_reference_device()) {
        state = mv::warp::create_empty_state(device);
    }
    std::shared_ptr<mv::warp::dev> device;
    std::shared_ptr<mv::warp::state> state;
};

// Runs the call and checks the details attached to its failure. An exception of another type is
// not caught here and fails the test by itself. A null size skips the size check.
template <class Failure>
void ExpectAttrFailure(const std::function<void()>& call, int index, const int* size) {
    try {
        call();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        ASSERT_NE(boost::get_error_info<mv::warp::xt_state_attr_index>(failure), nullptr);
        EXPECT_EQ(*boost::get_error_info<mv::warp::xt_state_attr_index>(failure), index);
        if (size) {
            ASSERT_NE(boost::get_error_info<mv::warp::xt_state_attr_size>(failure), nullptr);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_state_attr_size>(failure), *size);
        }
    }
}

}  // namespace

TEST(State, BindingAppendsZeroedAttributes) {
    StateFixture f;
    mv::warp::state& s = *f.state;
    EXPECT_EQ(mv::warp::num_attrs(s), 0);
    EXPECT_EQ(mv::warp::bind_attr(s, "A", 16), 0);
    EXPECT_EQ(mv::warp::bind_attr(s, "B", 9), 1);
    EXPECT_EQ(mv::warp::bind_attr(s, "a", 4), 0);  // same name, size ignored
    EXPECT_EQ(mv::warp::num_attrs(s), 2);
    // The matrix starts out non-zero, so the zeros checked below must have come from the state.
    mv::float44 a = Sequence44(1.0f);
    mv::warp::get_attr_col_major(s, 0, &a);
    for (const float v : a.m) {
        EXPECT_EQ(v, 0.0f);
    }
    mv::float4 v4{};
    // The failure carries the size asked for, 4 floats, and not the 16 the attribute holds.
    const int four = 4;
    ExpectAttrFailure<mv::warp::x_bad_state_attr_size>([&] { mv::warp::get_attr(s, 0, &v4); }, 0,
                                                       &four);
    EXPECT_EQ(mv::warp::all_attrs(s), mv::warp::attr_set_all_n(2));
    EXPECT_EQ(mv::warp::device(s), f.device);
}

TEST(State, OffsetsFollowBindingOrder) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "A", 16);
    mv::warp::bind_attr(*f.state, "B", 9);
    mv::warp::set_attr_col_major(*f.state, 0, Sequence44(0.0f));
    mv::float33 b{};
    for (int k = 0; k < 9; ++k) {
        b.m[k] = 100.0f + static_cast<float>(k);
    }
    mv::warp::set_attr_col_major(*f.state, 1, b);
    mv::float44 a{};
    mv::warp::get_attr_col_major(*f.state, 0, &a);
    // Element 15 is the last float of A. It keeps its value after B is written, so B's 9 floats
    // begin beyond A's 16.
    EXPECT_EQ(a.m[15], 15.0f);
    float raw[9];
    mv::warp::get_attr_raw(*f.state, 1, raw, 9);
    EXPECT_EQ(raw[0], 100.0f);
    EXPECT_EQ(raw[8], 108.0f);
}

TEST(State, BadIndexCarriesIndexAndSize) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "x", 3);
    float out[3];
    const int three = 3;
    // With one attribute only index 0 is valid, so these two lie just outside on either side.
    for (const int index : {-1, 1}) {
        ExpectAttrFailure<mv::warp::x_bad_state_attr_index>(
            [&] { mv::warp::get_attr_raw(*f.state, index, out, 3); }, index, &three);
    }
    // A single float has size 1 where the attribute has 3, and sizes must match exactly.
    EXPECT_THROW(mv::warp::set_attr(*f.state, 0, 1.0f), mv::warp::x_bad_state_attr_size);
    EXPECT_THROW(mv::warp::set_attr(*f.state, 0, 1.0f), mv::warp::x_state_error);
}

TEST(State, NegativeSizeIsRefused) {
    StateFixture f;
    EXPECT_THROW(mv::warp::bind_attr(*f.state, "x", -1), mv::warp::x_bad_state_attr_size);
    // A refused binding must leave no attribute behind.
    EXPECT_EQ(mv::warp::num_attrs(*f.state), 0);
}

TEST(State, RowAndColumnMajorForms) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "m", 4);
    // Read as rows this is (1, 2) and (3, 4). The state stores columns, hence 1, 3, 2, 4. Reading
    // by rows undoes the change, while reading by columns returns the stored order.
    const mv::float22 m{{1, 2, 3, 4}};
    mv::warp::set_attr_row_major(*f.state, 0, m);
    float raw[4];
    mv::warp::get_attr_raw(*f.state, 0, raw, 4);
    EXPECT_EQ(std::vector<float>(raw, raw + 4), (std::vector<float>{1, 3, 2, 4}));
    mv::float22 back{};
    mv::warp::get_attr_row_major(*f.state, 0, &back);
    EXPECT_EQ(std::vector<float>(back.m, back.m + 4), (std::vector<float>{1, 2, 3, 4}));
    mv::warp::get_attr_col_major(*f.state, 0, &back);
    EXPECT_EQ(std::vector<float>(back.m, back.m + 4), (std::vector<float>{1, 3, 2, 4}));
}

TEST(State, VectorsInOrder) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "v", 4);
    mv::warp::set_attr(*f.state, 0, mv::float4{1, 2, 3, 4});
    float raw[4];
    mv::warp::get_attr_raw(*f.state, 0, raw, 4);
    EXPECT_EQ(std::vector<float>(raw, raw + 4), (std::vector<float>{1, 2, 3, 4}));
}

TEST(State, ArrayGetLeavesUnnamedElements) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "p", 3);
    mv::warp::bind_attr(*f.state, "q", 3);
    mv::warp::set_attr(*f.state, 0, mv::float3{1, 1, 1});
    mv::warp::set_attr(*f.state, 1, mv::float3{2, 2, 2});
    mv::float3 out[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // Attribute 0 goes to element 0 and attribute 1 to element 2. No entry names element 1, so it
    // keeps its 9s.
    mv::warp::get_attr_array(*f.state, MappingOf({{0, 0}, {1, 2}}), out, 3);
    EXPECT_EQ(out[0].x, 1.0f);
    EXPECT_EQ(out[1].x, 9.0f);
    EXPECT_EQ(out[2].z, 2.0f);
}

TEST(State, ArraySetReadsNamedElements) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "a", 1);
    mv::warp::bind_attr(*f.state, "b", 1);
    const float in[3] = {5, 6, 7};
    // When setting, the second number picks the input element: attribute 0 takes in[2] = 7 and
    // attribute 1 takes in[0] = 5.
    mv::warp::set_attr_array(*f.state, MappingOf({{0, 2}, {1, 0}}), in, 3);
    float a = 0;
    float b = 0;
    mv::warp::get_attr(*f.state, 0, &a);
    mv::warp::get_attr(*f.state, 1, &b);
    EXPECT_EQ(a, 7.0f);
    EXPECT_EQ(b, 5.0f);
}

TEST(State, ArrayPositionPastTheCallersCountIsRefused) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "a", 16);
    mv::warp::bind_attr(*f.state, "b", 16);
    mv::float44 out[2] = {};
    // Two elements allow positions 0 and 1, so position 2 is the first one refused.
    EXPECT_THROW(mv::warp::get_attr_array_col_major(*f.state, MappingOf({{0, 0}, {1, 2}}), out, 2),
                 mv::warp::x_bad_state_attr_index);
    EXPECT_THROW(mv::warp::set_attr_array_col_major(*f.state, MappingOf({{1, 64}}), out, 2),
                 mv::warp::x_bad_state_attr_index);
    float raw[16];
    // Sixteen floats hold one matrix, so position 1 would already begin past the end of the
    // buffer.
    EXPECT_THROW(mv::warp::get_attr_array_raw(*f.state, MappingOf({{0, 1}}), raw, 16, 16),
                 mv::warp::x_bad_state_attr_index);
}

TEST(State, MappingFailuresCarryAttributeAndSize) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "a", 16);
    mv::float33 out[4] = {};
    // A float33 asks for 9 floats. Both failures below carry that number, even when attribute 3
    // does not exist and has no size of its own.
    const int nine = 9;
    ExpectAttrFailure<mv::warp::x_bad_state_attr_size>(
        [&] {
            mv::warp::get_attr_array_col_major(*f.state, MappingOf({{0, 0}}), out, 4);
        },
        0, &nine);
    ExpectAttrFailure<mv::warp::x_bad_state_attr_index>(
        [&] {
            mv::warp::get_attr_array_col_major(*f.state, MappingOf({{3, 0}}), out, 4);
        },
        3, &nine);
}

TEST(State, ClearFillsInSetOrderUntilTheFirstBadSize) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "a", 16);
    mv::warp::bind_attr(*f.state, "b", 9);
    mv::warp::bind_attr(*f.state, "c", 16);
    // An empty set touches nothing, so the attribute is still zero afterwards.
    mv::warp::clear_attr_array_col_major(*f.state, attr_set(), Sequence44(1.0f));
    mv::float44 a{};
    mv::warp::get_attr_col_major(*f.state, 0, &a);
    EXPECT_EQ(a.m[0], 0.0f);

    // The fill goes a, b, c and stops at b, which has 9 floats. Nothing is rolled back: a keeps
    // its new values and c stays zero.
    EXPECT_THROW(mv::warp::clear_attr_array_col_major(*f.state, mv::warp::attr_set_all_n(3),
                                                      Sequence44(1.0f)),
                 mv::warp::x_bad_state_attr_size);
    mv::warp::get_attr_col_major(*f.state, 0, &a);
    EXPECT_EQ(a.m[0], 1.0f);
    mv::warp::get_attr_col_major(*f.state, 2, &a);
    EXPECT_EQ(a.m[0], 0.0f);
}

TEST(State, NamesAndCopies) {
    StateFixture f;
    mv::warp::bind_attr(*f.state, "First", 1);
    mv::warp::bind_attr(*f.state, "Second", 1);
    mv::name names[3];
    EXPECT_EQ(mv::warp::get_attr_names(*f.state, names, 3), 2);
    EXPECT_EQ(names[1], mv::name("second"));
    EXPECT_EQ(mv::warp::get_attr_names(*f.state, names, 0), 0);

    mv::warp::set_attr(*f.state, 0, 1.0f);
    // The copy has its own values but refers to the same device, so writing to it leaves the
    // source unchanged.
    const std::shared_ptr<mv::warp::state> other = mv::warp::copy(*f.state);
    mv::warp::set_attr(*other, 0, 2.0f);
    float value = 0;
    mv::warp::get_attr(*f.state, 0, &value);
    EXPECT_EQ(value, 1.0f);
    mv::warp::get_attr(*other, 0, &value);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(mv::warp::num_attrs(*other), 2);
    EXPECT_EQ(mv::warp::device(*other), f.device);
}

// Adds an animation to the base fixture's device and state, which exist before this constructor
// runs. Attribute and track orders are crossed on purpose: uv_track is attribute 0 but track 1,
// and joint is attribute 1 but track 0. Between times 0 and 1 the joint's scale goes from 1 to 3
// and the uv offset from (0, 0) to (4, 8).
class AccumulateFixture : public StateFixture {
public:
    AccumulateFixture() {
        animation = mv::warp::create_anm(device, 1, 1, 1.0f);
        const mv::float3 scale[] = {{1, 1, 1}, {3, 3, 3}};
        const mv::fquat rot[] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
        const mv::float3 trans[] = {{1, 2, 3}, {1, 2, 3}};
        mv::warp::add_float44_track(*animation, "joint", scale, 2, rot, 2, trans, 2);
        const mv::float2 scale2[] = {{1, 1}, {1, 1}};
        const float angle[] = {0.0f, 0.0f};
        const mv::float2 trans2[] = {{0, 0}, {4, 8}};
        mv::warp::add_float33_track(*animation, "uv_track", scale2, 2, angle, 2, trans2, 2);
        mv::warp::bind_attr(*state, "uv_track", 9);
        mv::warp::bind_attr(*state, "joint", 16);
    }
    std::shared_ptr<mv::warp::anm> animation;
};

TEST(State, AccumulatePlaysTracksIntoAttributes) {
    AccumulateFixture f;
    const mv::name attrs[] = {"uv_track", "joint"};
    const mv::name tracks[] = {"joint", "uv_track"};
    const attr_mapping mapping =
        mv::warp::make_attr_mapping(mv::warp::all_attrs(*f.state), attrs, 2, tracks, 2);
    // Halfway through, the joint's scale is 2 and its translation is unchanged, while the uv
    // offset is (2, 4).
    mv::warp::accumulate_attr(*f.state, mapping, *f.animation, 0.5f, 1.0f);
    mv::float44 joint{};
    mv::warp::get_attr_col_major(*f.state, 1, &joint);
    EXPECT_FLOAT_EQ(joint.m[0], 2.0f);
    EXPECT_FLOAT_EQ(joint.m[12], 1.0f);
    EXPECT_FLOAT_EQ(joint.m[15], 1.0f);
    mv::float33 uv{};
    mv::warp::get_attr_col_major(*f.state, 0, &uv);
    EXPECT_FLOAT_EQ(uv.m[0], 1.0f);
    EXPECT_FLOAT_EQ(uv.m[6], 2.0f);
    EXPECT_FLOAT_EQ(uv.m[7], 4.0f);

    // Blending: a second pass at another time adds on top.
    mv::warp::accumulate_attr(*f.state, mapping, *f.animation, 1.0f, 0.5f);
    mv::warp::get_attr_col_major(*f.state, 1, &joint);
    // The second pass adds half of the final scale: 2 + 0.5 * 3 = 3.5. Weights are not normalised,
    // so element 15 becomes 1.5; a caller who wants it to be 1 must pass weights that sum to 1.
    EXPECT_FLOAT_EQ(joint.m[0], 3.5f);
    EXPECT_FLOAT_EQ(joint.m[15], 1.5f);
}

TEST(State, AccumulateWithZeroWeightTestsNothing) {
    AccumulateFixture f;
    // Neither attribute 200 nor track 9 exists. A weight of zero returns before the mapping is
    // checked, so this does not throw.
    mv::warp::accumulate_attr(*f.state, MappingOf({{200, 0}, {0, 9}}), *f.animation, 0.5f, 0.0f);
    float raw[9];
    mv::warp::get_attr_raw(*f.state, 0, raw, 9);
    for (const float v : raw) {
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(State, AccumulateChecksAttributesAndTracks) {
    AccumulateFixture f;
    // The 4x4 track into the 9-float attribute.
    EXPECT_THROW(mv::warp::accumulate_attr(*f.state, MappingOf({{0, 0}}), *f.animation, 0.5f, 1.0f),
                 mv::warp::x_bad_state_attr_size);
    EXPECT_THROW(mv::warp::accumulate_attr(*f.state, MappingOf({{5, 0}}), *f.animation, 0.5f, 1.0f),
                 mv::warp::x_bad_state_attr_index);
    // The animation has tracks 0 and 1, so 2 is the first index out of range. The attribute itself
    // is valid.
    EXPECT_THROW(mv::warp::accumulate_attr(*f.state, MappingOf({{1, 2}}), *f.animation, 0.5f, 1.0f),
                 mv::warp::x_bad_num_tracks);
}

TEST(State, PlayingPastTheEndHoldsTheLastPose) {
    AccumulateFixture f;
    const attr_mapping mapping = MappingOf({{1, 0}});
    mv::warp::accumulate_attr(*f.state, mapping, *f.animation, 1.0f, 1.0f);
    mv::float44 at_end{};
    mv::warp::get_attr_col_major(*f.state, 1, &at_end);
    // The attribute is zeroed between passes, or the second pose would be added to the first.
    mv::warp::set_attr_col_major(*f.state, 1, mv::float44{});
    mv::warp::accumulate_attr(*f.state, mapping, *f.animation, 1.25f, 1.0f);
    mv::float44 past{};
    mv::warp::get_attr_col_major(*f.state, 1, &past);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(past.m[k], at_end.m[k]) << k;
    }
    // Comparing with the known end scale rules out a match between two empty poses.
    EXPECT_EQ(past.m[0], 3.0f);
}
