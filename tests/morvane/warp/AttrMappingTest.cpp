/*
 * Mappings pair a state attribute index with a source position, both held as bytes. They are built
 * from a set alone, or by matching the names of the set's attributes against a list of source
 * names, and can then be flipped or swapped. Indices that lie outside the name table or do not fit
 * a byte raise an exception.
 */
#include "morvane/warp/attr_mapping.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include "morvane/exception.h"
#include "morvane/name.h"
#include "morvane/warp/failures.h"
#include "tests/morvane/warp/WarpTestMappings.h"

namespace {

using mv::warp::attr_mapping;
using mv::warp::attr_set;
using mv::warp::byte_string;

}  // namespace

TEST(AttrMapping, FromSetPairsWithPositions) {
    EXPECT_EQ(mv::warp::make_attr_mapping(mv::warp::attr_set_all_n(3)),
              MappingOf({{0, 0}, {1, 1}, {2, 2}}));
    // The second number is the place within the set, not the index itself: 2 comes first and 9
    // second.
    EXPECT_EQ(mv::warp::make_attr_mapping(attr_set(byte_string{2, 9})),
              MappingOf({{2, 0}, {9, 1}}));
}

TEST(AttrMapping, UnequalStringsAreRefused) {
    EXPECT_THROW(attr_mapping(byte_string{1, 2}, byte_string{1}), std::invalid_argument);
}

TEST(AttrMapping, IsEmptyWhenItHasNoEntry) {
    EXPECT_TRUE(mv::warp::is_empty(attr_mapping()));
    EXPECT_FALSE(mv::warp::is_empty(MappingOf({{0, 0}})));
}

TEST(AttrMapping, NameMatching) {
    const mv::name attrs[] = {"uv_track", "Root", "Arm", "Leg"};
    const mv::name tracks[] = {"arm", "ROOT", "tail"};
    const attr_set all = mv::warp::attr_set_all_n(4);
    struct Case {
        const mv::name* sources;
        int num_sources;
        attr_mapping expected;
    };
    // Root (1) matches "ROOT" at position 1 and Arm (2) matches "arm" at 0, ignoring case.
    // Attributes without a match are left out, and names past num_sources are not considered.
    const std::vector<Case> cases = {
        {tracks, 3, MappingOf({{1, 1}, {2, 0}})},
        {tracks, 1, MappingOf({{2, 0}})},
        {tracks, 0, attr_mapping()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mv::warp::make_attr_mapping(all, attrs, 4, c.sources, c.num_sources), c.expected);
    }
}

TEST(AttrMapping, RepeatedSourceNameUsesTheFirst) {
    const mv::name attrs[] = {"a", "b"};
    const mv::name sources[] = {"b", "a", "b"};
    const attr_mapping mapping =
        mv::warp::make_attr_mapping(mv::warp::attr_set_all_n(2), attrs, 2, sources, 3);
    EXPECT_EQ(mapping, MappingOf({{0, 1}, {1, 0}}));
}

TEST(AttrMapping, IndexBeyondTheNameTableIsRefused) {
    const mv::name attrs[] = {"a", "b"};
    const mv::name sources[] = {"a"};
    try {
        // The set holds 0, 1 and 2 but there are two names, so index 2 is the one reported.
        mv::warp::make_attr_mapping(mv::warp::attr_set_all_n(3), attrs, 2, sources, 1);
        FAIL() << "an index past the name table was read";
    } catch (const mv::warp::x_bad_state_attr_index& failure) {
        ASSERT_NE(boost::get_error_info<mv::warp::xt_state_attr_index>(failure), nullptr);
        EXPECT_EQ(*boost::get_error_info<mv::warp::xt_state_attr_index>(failure), 2);
    }
}

TEST(AttrMapping, SourcePositionBeyondByteRangeIsRefused) {
    std::vector<mv::name> sources(300, mv::name("other"));
    // Position 280 does not fit a byte. Cutting it down would give 24, a different source, so it
    // must be refused.
    sources[280] = mv::name("joint");
    const mv::name attrs[] = {"joint"};
    EXPECT_THROW(
        mv::warp::make_attr_mapping(mv::warp::attr_set_all_n(1), attrs, 1, sources.data(), 300),
        mv::warp::x_bad_state_attr_index);
}

TEST(AttrMapping, Flip) {
    // Sources 0 and 2 both map to 5. After flipping, 5 can have one partner and the later entry
    // wins; the result is ordered by the new first number.
    EXPECT_EQ(mv::warp::flip(MappingOf({{0, 5}, {1, 2}, {2, 5}})), MappingOf({{2, 1}, {5, 2}}));
    EXPECT_EQ(mv::warp::flip(attr_mapping()), attr_mapping());
}

TEST(AttrMapping, Swap) {
    attr_mapping a = MappingOf({{1, 2}});
    attr_mapping b;
    swap(a, b);
    EXPECT_TRUE(mv::warp::is_empty(a));
    EXPECT_EQ(b, MappingOf({{1, 2}}));
}
