/*
 * Attribute sets are ordered byte strings, and these tests cover adding, removing, lookup,
 * combining and bulk creation. An index of -1 stands for "not found" and is quietly ignored,
 * whereas other values outside 0 to 255 make an insertion throw. Sets built straight from bytes
 * keep the order given, so keeping them sorted is up to whoever builds them.
 */
#include "morvane/warp/attr_set.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

using mv::warp::attr_set;
using mv::warp::byte_string;

// The bytes go in as listed, without sorting or removing duplicates, so expected sets must be
// written in ascending order.
attr_set Set(std::initializer_list<int> indices) {
    byte_string bytes;
    for (const int i : indices) {
        bytes.push_back(static_cast<unsigned char>(i));
    }
    return attr_set(bytes);
}

}  // namespace

TEST(AttrSet, AddKeepsIndicesAscendingAndUnique) {
    attr_set set;
    // The list covers inserting at the front, in the middle and at the end, one repeat, and both
    // ends of the byte range.
    for (const int i : {5, 1, 255, 3, 1, 0}) {
        mv::warp::add(set, i);
    }
    EXPECT_EQ(set, Set({0, 1, 3, 5, 255}));
    EXPECT_TRUE(mv::warp::attr_set_detail::is_sorted(set.bytes()));
}

TEST(AttrSet, NotFoundIndexAndAbsentIndicesChangeNothing) {
    attr_set set = Set({2, 4});
    // The return value tells whether the set changed, so a result of -1 from a name lookup can be
    // passed on without a test beforehand.
    EXPECT_FALSE(mv::warp::add(set, -1));
    EXPECT_FALSE(mv::warp::remove(set, -1));
    EXPECT_FALSE(mv::warp::add(set, 4));
    EXPECT_FALSE(mv::warp::remove(set, 3));
    EXPECT_EQ(set, Set({2, 4}));
    EXPECT_TRUE(mv::warp::remove(set, 2));
    EXPECT_EQ(set, Set({4}));
}

TEST(AttrSet, IndicesOutsideTheByteRangeAreRefused) {
    attr_set set;
    EXPECT_THROW(mv::warp::add(set, 256), std::out_of_range);
    EXPECT_THROW(mv::warp::add(set, -2), std::out_of_range);
    // The set is still empty, so a refused index leaves no partial change behind.
    EXPECT_TRUE(mv::warp::is_empty(set));
}

TEST(AttrSet, ContainsOnEmptyAndFilledSets) {
    const attr_set empty;
    for (const int i : {-1, 0, 1, 255}) {
        EXPECT_FALSE(mv::warp::contains(empty, i)) << i;
    }
    const attr_set set = Set({0, 7, 200});
    EXPECT_TRUE(mv::warp::contains(set, 0));
    EXPECT_TRUE(mv::warp::contains(set, 200));
    EXPECT_FALSE(mv::warp::contains(set, 8));
    EXPECT_FALSE(mv::warp::contains(set, -1));
    // Lookup answers false for an index that could not be stored, where add would throw.
    EXPECT_FALSE(mv::warp::contains(set, 300));
}

TEST(AttrSet, SetOperations) {
    struct Case {
        attr_set a, b, united, common, only_a;
    };
    // The first two cases swap the operands: union and intersection stay the same, but the
    // difference changes from {1} to {2}.
    const std::vector<Case> cases = {
        {Set({1, 4}), Set({2, 4}), Set({1, 2, 4}), Set({4}), Set({1})},
        {Set({2, 4}), Set({1, 4}), Set({1, 2, 4}), Set({4}), Set({2})},
        {Set({}), Set({3}), Set({3}), Set({}), Set({})},
        {Set({0, 255}), Set({}), Set({0, 255}), Set({}), Set({0, 255})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mv::warp::set_union(c.a, c.b), c.united);
        EXPECT_EQ(mv::warp::set_intersection(c.a, c.b), c.common);
        EXPECT_EQ(mv::warp::set_difference(c.a, c.b), c.only_a);
    }
}

TEST(AttrSet, AllN) {
    EXPECT_TRUE(mv::warp::is_empty(mv::warp::attr_set_all_n(0)));
    EXPECT_EQ(mv::warp::attr_set_all_n(3), Set({0, 1, 2}));
    // 256 is the largest possible set, holding every byte value from 0 to 255.
    const attr_set all = mv::warp::attr_set_all_n(256);
    EXPECT_EQ(all.size(), 256);
    EXPECT_TRUE(mv::warp::contains(all, 255));
    try {
        mv::warp::attr_set_all_n(-1);
        ADD_FAILURE() << "a negative count must fail";
    } catch (const std::length_error& failure) {
        // The message text is compared in full, so rewording it breaks this test.
        EXPECT_STREQ(failure.what(), "basic_string::_S_create");
    }
    EXPECT_THROW(mv::warp::attr_set_all_n(257), std::length_error);
}

TEST(AttrSet, IsSorted) {
    struct Case {
        byte_string bytes;
        bool sorted;
    };
    const std::vector<Case> cases = {
        {{}, true}, {{7}, true}, {{1, 1}, false}, {{1, 2, 3}, true}, {{3, 2}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(mv::warp::attr_set_detail::is_sorted(c.bytes), c.sorted);
    }
}

TEST(AttrSet, UnsortedBytesAreKeptAndCompareAsStored) {
    // Equality compares the stored bytes in order, so {3, 1} and {1, 3} differ although they hold
    // the same members.
    const attr_set unsorted = Set({3, 1});
    EXPECT_EQ(unsorted.bytes(), (byte_string{3, 1}));
    EXPECT_NE(unsorted, Set({1, 3}));
    EXPECT_EQ(unsorted, Set({3, 1}));
}

TEST(AttrSet, Swap) {
    attr_set a = Set({1});
    attr_set b = Set({2, 3});
    swap(a, b);
    EXPECT_EQ(a, Set({2, 3}));
    EXPECT_EQ(b, Set({1}));
}
