/*
 * Checks that the position-tracking reader counts the bytes its source delivers, whether read or
 * skipped, and that it can wrap a source by reference or share its ownership.
 */
#include "morvane/track_position_reader.h"

#include <string>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/iterator_reader.h"

TEST(TrackPositionReader, CountsReadsAndSkips) {
    const std::string bytes(20, 'z');
    mv::iterator_reader<const char*> memory(bytes.data(), bytes.size());
    mv::track_position_reader counter(memory);
    char out[100];
    EXPECT_EQ(counter.read(out, 5), 5u);
    EXPECT_EQ(counter.position(), 5u);
    EXPECT_EQ(counter.skip(7), 7u);
    EXPECT_EQ(counter.position(), 12u);
    // Only 20 - 12 = 8 bytes are left, and the position grows by those 8, not by the 100
    // requested.
    EXPECT_EQ(counter.read(out, 100), 8u);
    EXPECT_EQ(counter.position(), 20u);
    EXPECT_EQ(counter.source().get(), &memory);
}

TEST(TrackPositionReader, SharesOwnershipOfASharedSource) {
    const std::string bytes = "abc";
    auto memory = boost::make_shared<mv::iterator_reader<const char*>>(bytes.data(), bytes.size());
    mv::track_position_reader counter(memory);
    // One holder is the test's pointer and the other is the counter.
    EXPECT_EQ(memory.use_count(), 2);
    char out[1];
    EXPECT_EQ(counter.read(out, 0), 0u);
    EXPECT_EQ(counter.position(), 0u);
}
