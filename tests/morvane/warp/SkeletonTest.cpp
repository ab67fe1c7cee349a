/*
 * Checks how a joint list becomes an ordered skeleton, and how that skeleton turns local joint
 * matrices in a state into composed ones. Joints may be listed in any order; creation places
 * parents before children, and later indices refer to that order. Posed ties the two halves
 * together: it binds joint attributes in a state and maps them to joint indices by name, after
 * which apply_hierarchy rewrites the mapped matrices in place. The last test runs the full path,
 * in the order clear, accumulate tracks, apply the hierarchy, read the palette.
 */
#include "morvane/warp/skeleton.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/dev.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/state.h"
#include "morvane/warp/state_values.h"

namespace {

using mv::warp::skeleton_joint;

// Builds on a fresh reference device. A refused joint list surfaces here as the exception from
// create_skeleton, which the failure tests rely on.
std::shared_ptr<mv::warp::skeleton> Make(const std::vector<skeleton_joint>& joints) {
    return mv::warp::create_skeleton(mv::warp::create_reference_device(), joints.data(),
                                     static_cast<int>(joints.size()));
}

// Matrices are column-major, so the translation fills elements 12 to 14 of the last column.
mv::float44 Translation(float x, float y, float z) {
    return mv::float44{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

// A state with one joint attribute per joint (after a leading texture attribute), mapped to the
// skeleton's joints by name.
struct Posed {
    // The order of the bindings matters: uv_track goes first and takes attribute 0, so joint
    // attributes start at 1 and differ from their joint indices. A mix-up of the two index spaces
    // then shows up in the tests.
    explicit Posed(const std::shared_ptr<mv::warp::skeleton>& skel) : skel(skel) {
        state = mv::warp::create_empty_state(mv::warp::device(*skel));
        mv::warp::bind_attr(*state, "uv_track", 9);
        mv::warp::add_joints_attributes(*state, *skel);
        std::vector<mv::name> attr_names(static_cast<size_t>(mv::warp::num_attrs(*state)));
        mv::warp::get_attr_names(*state, attr_names.data(), static_cast<int>(attr_names.size()));
        std::vector<mv::name> joint_names(static_cast<size_t>(mv::warp::num_joints(*skel)));
        mv::warp::get_joint_names(*skel, joint_names.data(), static_cast<int>(joint_names.size()));
        mv::warp::attr_set joints = mv::warp::all_attrs(*state);
        // Attribute 0 is uv_track, which belongs to no joint, so only the joint attributes go into
        // the mapping.
        mv::warp::remove(joints, 0);
        mapping = mv::warp::make_attr_mapping(
            joints, attr_names.data(), static_cast<int>(attr_names.size()), joint_names.data(),
            static_cast<int>(joint_names.size()));
    }
    // Binding a name that is already present returns its index, so bind_attr serves as a lookup
    // here. A name the state does not hold would instead be appended as a new zeroed attribute.
    mv::float44 Get(const mv::name& joint) const {
        mv::float44 m{};
        mv::warp::get_attr_col_major(*state, mv::warp::bind_attr(*state, joint, 16), &m);
        return m;
    }
    void Set(const mv::name& joint, const mv::float44& m) {
        mv::warp::set_attr_col_major(*state, mv::warp::bind_attr(*state, joint, 16), m);
    }
    std::shared_ptr<mv::warp::skeleton> skel;
    std::shared_ptr<mv::warp::state> state;
    mv::warp::attr_mapping mapping;
};

void ExpectMatrix(const mv::float44& m, const mv::float44& expected) {
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(m.m[k], expected.m[k], 1e-6f) << k;
    }
}

}  // namespace

TEST(Skeleton, ChildrenAfterParents) {
    // The list runs child first. Sorting yields a, b, c, so each parent is j - 1, and the root
    // gets -1.
    const auto skel = Make({{"c", "b"}, {"b", "a"}, skeleton_joint("a")});
    ASSERT_EQ(mv::warp::num_joints(*skel), 3);
    const char* order[] = {"a", "b", "c"};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(mv::warp::joint_name(*skel, j), mv::name(order[j]));
        EXPECT_EQ(mv::warp::parent(*skel, j), j - 1);
    }
    EXPECT_TRUE(mv::warp::has_children(*skel, 1));
    EXPECT_FALSE(mv::warp::has_children(*skel, 2));
    // Lookup ignores case, and an unknown name gives -1 rather than a failure.
    EXPECT_EQ(mv::warp::bind_joint(*skel, "B"), 1);
    EXPECT_EQ(mv::warp::bind_joint(*skel, "missing"), -1);
    EXPECT_EQ(mv::warp::all_joints(*skel), mv::warp::attr_set_all_n(3));
}

TEST(Skeleton, SeveralRootsAndEqualDepthsKeepTheirOrder) {
    const auto skel =
        Make({{"hand", "arm"}, skeleton_joint("arm"), skeleton_joint("prop"), {"foot", "prop"}});
    // The roots arm and prop come first, then their children. Within a depth the input order
    // holds, so arm precedes prop and hand precedes foot. Parent indices refer to this new order:
    // hand points to 0 and foot to 1.
    const char* order[] = {"arm", "prop", "hand", "foot"};
    const int parents[] = {-1, -1, 0, 1};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(mv::warp::joint_name(*skel, j), mv::name(order[j]));
        EXPECT_EQ(mv::warp::parent(*skel, j), parents[j]);
    }
    const auto single = Make({skeleton_joint("only")});
    EXPECT_EQ(mv::warp::parent(*single, 0), -1);
}

TEST(Skeleton, GetJointNames) {
    const auto skel = Make({skeleton_joint("a"), {"b", "a"}});
    mv::name names[3];
    // The return value is the number of names written, limited by the room given: none for 0, and
    // 2 when there is room for 3.
    EXPECT_EQ(mv::warp::get_joint_names(*skel, names, 0), 0);
    EXPECT_EQ(mv::warp::get_joint_names(*skel, names, 3), 2);
    EXPECT_EQ(names[1], mv::name("b"));
}

TEST(Skeleton, MalformedJointsAreRefused) {
    enum Expect { kCount, kEmpty, kDuplicate, kParent };
    struct Case {
        std::vector<skeleton_joint> joints;
        Expect expected;
        std::string detail;  // the joint or parent name carried, if any
    };
    // Joints that differ only in case are duplicates, and the failure carries the first spelling,
    // "Arm". A joint that is its own parent and a cycle both count as bad parents. For a cycle the
    // name carried is the parent of its first listed joint: with r, a under c, b under a and c
    // under b, that is "c".
    const std::vector<Case> cases = {
        {{}, kCount, ""},
        {{skeleton_joint("a"), skeleton_joint(mv::name())}, kEmpty, ""},
        {{skeleton_joint("Arm"), skeleton_joint("ARM")}, kDuplicate, "Arm"},
        {{{"a", "a"}}, kParent, "a"},
        {{skeleton_joint("a"), {"b", "nobody"}}, kParent, "nobody"},
        {{{"a", "b"}, {"b", "a"}}, kParent, "b"},
        {{skeleton_joint("r"), {"a", "c"}, {"b", "a"}, {"c", "b"}}, kParent, "c"},
        // Checks run joint by joint: the first joint's bad parent wins over a later duplicate.
        {{{"a", "x"}, skeleton_joint("b"), skeleton_joint("b")}, kParent, "x"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        try {
            Make(c.joints);
            ADD_FAILURE() << "the skeleton was made";
        } catch (const mv::warp::x_skeleton_error& failure) {
            // All four types are tested on each failure, so the expected one must match and the
            // other three must not.
            EXPECT_EQ(dynamic_cast<const mv::warp::x_bad_num_joints*>(&failure) != nullptr,
                      c.expected == kCount);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_empty_joint_name*>(&failure) != nullptr,
                      c.expected == kEmpty);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_duplicate_joint*>(&failure) != nullptr,
                      c.expected == kDuplicate);
            EXPECT_EQ(dynamic_cast<const mv::warp::x_bad_parent_joint*>(&failure) != nullptr,
                      c.expected == kParent);
            // get_error_info returns null when the detail is absent, so the pointer is asserted
            // before it is dereferenced.
            ASSERT_NE(boost::get_error_info<mv::warp::xt_num_joints>(failure), nullptr);
            EXPECT_EQ(*boost::get_error_info<mv::warp::xt_num_joints>(failure),
                      static_cast<int>(c.joints.size()));
            if (c.expected == kDuplicate) {
                ASSERT_NE(boost::get_error_info<mv::warp::xt_joint_name>(failure), nullptr);
                EXPECT_EQ(boost::get_error_info<mv::warp::xt_joint_name>(failure)->text, c.detail);
            }
            if (c.expected == kParent) {
                ASSERT_NE(boost::get_error_info<mv::warp::xt_parent_joint_name>(failure), nullptr);
                EXPECT_EQ(boost::get_error_info<mv::warp::xt_parent_joint_name>(failure)->text,
                          c.detail);
            }
        }
    }
}

TEST(Skeleton, DuplicateJointCatchableAsItsBases) {
    // The names differ only in case, which is enough to make them duplicates.
    const std::vector<skeleton_joint> joints = {skeleton_joint("a"), skeleton_joint("A")};
    EXPECT_THROW(Make(joints), mv::x_already_exists);
    EXPECT_THROW(Make(joints), mv::warp::x_skeleton_error);
    EXPECT_THROW(Make(joints), mv::warp::x_warp);
    EXPECT_THROW(Make(joints), mv::x_exception);
    EXPECT_THROW(Make({skeleton_joint(mv::name())}), mv::x_empty_name);
}

TEST(Skeleton, MoreJointsThanByteIndicesAreRefused) {
    std::vector<skeleton_joint> joints;
    // Joint indices are stored as bytes, 0 to 255. The list of 257 is one too long, and dropping
    // one joint gives the largest skeleton accepted.
    for (int i = 0; i < 257; ++i) {
        joints.emplace_back(mv::name("joint" + std::to_string(i)));
    }
    EXPECT_THROW(Make(joints), mv::warp::x_bad_num_joints);
    joints.pop_back();
    EXPECT_EQ(mv::warp::num_joints(*Make(joints)), 256);
}

TEST(Skeleton, JointsAttributesBindOncePerName) {
    const auto skel = Make({skeleton_joint("root"), {"arm", "root"}});
    Posed posed(skel);
    EXPECT_EQ(mv::warp::num_attrs(*posed.state), 3);
    // Posed has already added these attributes, so a second call finds every name bound. The count
    // stays at 3: uv_track and two joints.
    mv::warp::add_joints_attributes(*posed.state, *skel);
    EXPECT_EQ(mv::warp::num_attrs(*posed.state), 3);
    EXPECT_EQ(posed.mapping.size(), 2);
}

TEST(Skeleton, HierarchyChainAddsTranslations) {
    // The skeleton reorders this list to root, a, b. Each parent is therefore already composed
    // when its child is reached, and the x offsets add up to 1, 2 and 3.
    Posed posed(Make({{"b", "a"}, skeleton_joint("root"), {"a", "root"}}));
    for (const char* joint : {"root", "a", "b"}) {
        posed.Set(joint, Translation(1, 0, 0));
    }
    mv::warp::apply_hierarchy(*posed.state, posed.mapping, *posed.skel);
    ExpectMatrix(posed.Get("root"), Translation(1, 0, 0));
    ExpectMatrix(posed.Get("a"), Translation(2, 0, 0));
    ExpectMatrix(posed.Get("b"), Translation(3, 0, 0));
}

TEST(Skeleton, HierarchyComposesParentRotation) {
    Posed posed(Make({skeleton_joint("root"), {"tip", "root"}}));
    // Root turns a quarter about z (column-major: x axis goes to y) and moves by (0, 0, 5).
    const mv::float44 turn{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}};
    posed.Set("root", turn);
    posed.Set("tip", Translation(2, 0, 0));
    mv::warp::apply_hierarchy(*posed.state, posed.mapping, *posed.skel);
    // The parent is applied on the left: the tip's offset (2, 0, 0) turns to (0, 2, 0), then the
    // root's move gives (0, 2, 5). The tip also takes on the root's axes.
    ExpectMatrix(posed.Get("tip"), mv::float44{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 5, 1}});
}

TEST(Skeleton, UnmappedJointCountsAsIdentity) {
    Posed posed(Make({skeleton_joint("root"), {"mid", "root"}, {"leaf", "mid"}}));
    posed.Set("root", Translation(0, 1, 0));
    posed.Set("mid", Translation(5, 5, 5));
    posed.Set("leaf", Translation(0, 0, 2));
    // Map root and leaf only: mid is left out.
    const int root_attr = mv::warp::bind_attr(*posed.state, "root", 16);
    const int leaf_attr = mv::warp::bind_attr(*posed.state, "leaf", 16);
    // The first byte string holds attribute indices and the second holds joint indices at the same
    // positions, so these entries cover joints 0 and 2.
    const mv::warp::attr_mapping partial(
        mv::warp::byte_string{static_cast<unsigned char>(root_attr),
                              static_cast<unsigned char>(leaf_attr)},
        mv::warp::byte_string{0, 2});
    mv::warp::apply_hierarchy(*posed.state, partial, *posed.skel);
    // The leaf still inherits from root through the unmapped mid: (0, 1, 0) plus (0, 0, 2) is (0,
    // 1, 2). The (5, 5, 5) stored for mid neither contributes nor gets overwritten.
    ExpectMatrix(posed.Get("leaf"), Translation(0, 1, 2));
    ExpectMatrix(posed.Get("mid"), Translation(5, 5, 5));
}

TEST(Skeleton, HierarchyRefusesJointIndexPastTheSkeleton) {
    Posed posed(Make({skeleton_joint("root")}));
    // Attribute 1 is a valid joint matrix, so the failure comes from joint index 3 in a skeleton
    // with one joint.
    const mv::warp::attr_mapping bad(mv::warp::byte_string{1}, mv::warp::byte_string{3});
    EXPECT_THROW(mv::warp::apply_hierarchy(*posed.state, bad, *posed.skel),
                 mv::warp::x_bad_state_attr_index);
    // Here the joint index is valid, but attribute 0 is uv_track with 9 floats, where the
    // hierarchy needs 16.
    const mv::warp::attr_mapping wrong_size(mv::warp::byte_string{0}, mv::warp::byte_string{0});
    EXPECT_THROW(mv::warp::apply_hierarchy(*posed.state, wrong_size, *posed.skel),
                 mv::warp::x_bad_state_attr_size);
}

TEST(Skeleton, MoreJointsThanAFixedNameTableAreRefusedWhenMapped) {
    // A caller keeping 64 names (the texture attribute and 63 joints) meets a 64-joint skeleton.
    constexpr int kTable = 64;
    std::vector<skeleton_joint> joints;
    for (int i = 0; i < kTable; ++i) {
        joints.emplace_back(mv::name("joint" + std::to_string(i)));
    }
    const auto skel = Make(joints);
    const auto state = mv::warp::create_empty_state(mv::warp::device(*skel));
    const int uv = mv::warp::bind_attr(*state, "uv_track", 9);
    mv::warp::add_joints_attributes(*state, *skel);
    mv::name attr_names[kTable];
    mv::name joint_names[kTable];
    // The state holds 65 attributes, indices 0 to 64, while the table has room for 64 names.
    // Attribute 64 is still in the set below without a name to match, and that must fail instead
    // of reading past the table.
    const int num_attr_names = mv::warp::get_attr_names(*state, attr_names, kTable);
    const int num_joint_names = mv::warp::get_joint_names(*skel, joint_names, kTable);
    mv::warp::attr_set joint_attrs = mv::warp::all_attrs(*state);
    mv::warp::remove(joint_attrs, uv);
    EXPECT_THROW(mv::warp::make_attr_mapping(joint_attrs, attr_names, num_attr_names, joint_names,
                                             num_joint_names),
                 mv::warp::x_state_error);
}

TEST(Skeleton, AnimatedChainFromTracksToPalette) {
    Posed posed(Make({{"tip", "root"}, skeleton_joint("root")}));
    const auto animation = mv::warp::create_anm(mv::warp::device(*posed.skel), 2, 0, 1.0f);
    // Quaternions are written w first, as the identity {1, 0, 0, 0} shows. With w and z both at
    // sqrt(0.5), the second root key is a quarter turn about z.
    const float h = std::sqrt(0.5f);
    const mv::float3 scale[] = {{1, 1, 1}, {1, 1, 1}};
    const mv::fquat still[] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    const mv::fquat turning[] = {{1, 0, 0, 0}, {h, 0, 0, h}};
    const mv::float3 origin[] = {{0, 0, 0}, {0, 0, 0}};
    const mv::float3 reach[] = {{2, 0, 0}, {2, 0, 0}};
    // Tracks are added tip first while the skeleton has root first, so the result is right only if
    // names, not positions, pair them.
    mv::warp::add_float44_track(*animation, "tip", scale, 2, still, 2, reach, 2);
    mv::warp::add_float44_track(*animation, "root", scale, 2, turning, 2, origin, 2);

    std::vector<mv::name> attr_names(3);
    mv::warp::get_attr_names(*posed.state, attr_names.data(), 3);
    mv::name track_names[2];
    mv::warp::get_track_names(*animation, track_names, 2);
    // All attributes are offered here, including uv_track, which has no track of that name. It is
    // left out of the mapping without a failure.
    const mv::warp::attr_mapping tracks = mv::warp::make_attr_mapping(
        mv::warp::all_attrs(*posed.state), attr_names.data(), 3, track_names, 2);

    // The joint attributes follow the texture attribute.
    mv::warp::attr_set joint_attrs = mv::warp::all_attrs(*posed.state);
    mv::warp::remove(joint_attrs, 0);
    // Accumulation adds to what is stored, so the matrices have to be zeroed before a new pose is
    // built. The hierarchy must follow accumulation, since it overwrites local matrices with
    // composed ones.
    mv::warp::clear_attr_array_col_major(*posed.state, joint_attrs, mv::float44{});
    mv::warp::accumulate_attr(*posed.state, tracks, *animation, 1.0f, 1.0f);
    mv::warp::apply_hierarchy(*posed.state, posed.mapping, *posed.skel);

    mv::float44 palette[2] = {};
    // The mapping's second indices are joint indices, so each matrix lands in the palette at its
    // joint's position.
    mv::warp::get_attr_array_col_major(*posed.state, posed.mapping, palette, 2);
    // Skeleton order is root, tip: the tip's reach is turned from x to y by the root.
    EXPECT_NEAR(palette[1].m[12], 0.0f, 1e-6f);
    EXPECT_NEAR(palette[1].m[13], 2.0f, 1e-6f);
    // At time 1 the root's x axis points along y, which puts 1 in element 1 of its matrix.
    EXPECT_NEAR(palette[0].m[1], 1.0f, 1e-6f);
}
