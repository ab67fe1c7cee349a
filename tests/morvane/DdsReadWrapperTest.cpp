/*
 * Tests the size arithmetic for one DDS level, built from a source, format number, width, height
 * and fixed level size.
 */
#include "morvane/dds_read_wrapper.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(DdsReadWrapper, RefusesImpossibleLevels) {
    auto source = boost::make_shared<RecordingReader>("");
    EXPECT_THROW(mv::dds_read_wrapper(source, 12, 4, 4, 0), mv::x_data);
    EXPECT_THROW(mv::dds_read_wrapper(source, 5, 0, 4, 0), mv::x_data);
    // Block formats round sides up to multiples of 4: 5 by 9 becomes 8 by 12, or 2 by 3 blocks of
    // 8 bytes.
    const mv::dds_read_wrapper state(source, 0, 5, 9, 0);
    EXPECT_EQ(state.width, 8);
    EXPECT_EQ(state.height, 12);
    EXPECT_EQ(state.level_size(), 2 * 3 * 8);
}

TEST(DdsReadWrapper, RowsOfBlocksOrPixels) {
    auto source = boost::make_shared<RecordingReader>("");
    const mv::dds_read_wrapper dxt5(source, 4, 250, 100, 0);
    EXPECT_EQ(dxt5.row_size(), 63 * 16);
    EXPECT_EQ(dxt5.row_count(), 25);
    // The nonzero 77 replaces the computed level size but leaves the row figures alone.
    const mv::dds_read_wrapper rgb(source, 8, 100, 3, 77);
    EXPECT_EQ(rgb.row_size(), 300);
    EXPECT_EQ(rgb.row_count(), 3);
    EXPECT_EQ(rgb.level_size(), 77);
}
