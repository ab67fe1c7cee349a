/*
 * Tests that write_bytes keeps offering the unwritten rest until the destination has taken it all,
 * and fails once a call takes nothing.
 */
#include "morvane/binary_writer.h"

#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(BinaryWriter, WriteBytesOffersTheRestAgain) {
    // At most 3 bytes are taken per call, so the offers shrink from 8 to 5 to 2.
    RecordingWriter writer(3);
    mv::write_bytes(writer, "abcdefgh", 8);
    EXPECT_EQ(writer.bytes, "abcdefgh");
    EXPECT_EQ(writer.writes, (std::vector<size_t>{8, 5, 2}));
}

TEST(BinaryWriter, WriteBytesOfZeroMakesNoCall) {
    RecordingWriter writer;
    mv::write_bytes(writer, nullptr, 0);
    EXPECT_TRUE(writer.writes.empty());
}

TEST(BinaryWriter, WriteBytesFailsWhenNothingIsTaken) {
    RecordingWriter writer(0);
    EXPECT_THROW(mv::write_bytes(writer, "ab", 2), mv::x_write);
}
