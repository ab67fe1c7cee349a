/*
 * Tests the helpers that turn a reader's partial reads and skips into all-or-nothing operations.
 * RecordingReader logs the size of each request, so the expected lists show how the remainder is
 * asked for again. Running out of data raises x_eof, and a zero length reaches the source not at
 * all.
 */
#include "morvane/binary_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(BinaryReader, ReadBytesFillsFromOneByteCalls) {
    RecordingReader reader("abcdef", 1);
    char out[6];
    mv::read_bytes(reader, out, 6);
    EXPECT_EQ(std::string(out, 6), "abcdef");
    EXPECT_EQ(reader.requests, (std::vector<size_t>{6, 5, 4, 3, 2, 1}));
}

TEST(BinaryReader, ReadBytesOfZeroMakesNoCall) {
    RecordingReader reader("abc");
    mv::read_bytes(reader, nullptr, 0);
    mv::skip_bytes(reader, 0);
    EXPECT_TRUE(reader.requests.empty());
}

TEST(BinaryReader, ReadBytesFailsWhenTheSourceRunsDry) {
    RecordingReader reader("abc");
    char out[8];
    EXPECT_THROW(mv::read_bytes(reader, out, 8), mv::x_eof);
    // The first call yields 3 of 8 bytes, the second asks for the missing 5 and gets nothing,
    // which ends the loop.
    EXPECT_EQ(reader.requests, (std::vector<size_t>{8, 5}));
}

TEST(BinaryReader, DefaultSkipReadsAtMostOneBlock) {
    RecordingReader reader(std::string(200000, 'x'));
    EXPECT_EQ(reader.skip(100000), 8192u);
    EXPECT_EQ(reader.skip(0), 0u);
    EXPECT_EQ(reader.requests, (std::vector<size_t>{8192}));
}

TEST(BinaryReader, SkipBytesRepeatsTheDefaultSkip) {
    RecordingReader reader(std::string(200000, 'x'));
    mv::skip_bytes(reader, 100000);
    // Twelve blocks of 8192 cover 98304 bytes, and a thirteenth request takes the last 1696.
    EXPECT_EQ(reader.requests.size(), 13u);
    EXPECT_EQ(reader.position(), 100000u);
}

TEST(BinaryReader, SkipBytesFailsAtTheEnd) {
    RecordingReader reader("abc");
    EXPECT_THROW(mv::skip_bytes(reader, 4), mv::x_eof);
}

TEST(BinaryReader, EqualBytesAdvancesBothReadersFully) {
    std::string first(9000, 'q');
    std::string second = first;
    // The difference sits in the first byte, so stopping early would leave the readers short of
    // 8193 and out of step for the next comparison.
    second[0] = 'r';
    RecordingReader a(first);
    RecordingReader b(second);
    EXPECT_FALSE(mv::equal_bytes(a, b, 8193));
    EXPECT_EQ(a.position(), 8193u);
    EXPECT_EQ(b.position(), 8193u);
    EXPECT_TRUE(mv::equal_bytes(a, b, 807));
}

TEST(BinaryReader, EqualBytesOfZeroReadsNothing) {
    RecordingReader a("x");
    RecordingReader b("y");
    EXPECT_TRUE(mv::equal_bytes(a, b, 0));
    EXPECT_TRUE(a.requests.empty());
    EXPECT_TRUE(b.requests.empty());
}

TEST(BinaryReader, EqualBytesFailsOnShortData) {
    RecordingReader a("abc");
    RecordingReader b("abcdef");
    EXPECT_THROW(mv::equal_bytes(a, b, 5), mv::x_eof);
}
