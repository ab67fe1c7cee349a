/*
 * Tests a reader that serves small reads from a buffer and sends large ones straight to its
 * source. The source's request log reveals when a refill happens: on the first small read, and
 * again as soon as a read empties the buffer. Results therefore depend on the order of the reads,
 * and the tests trace that order step by step. End of data, skipping and ownership of the source
 * are covered too.
 */
#include "morvane/buffered_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(BufferedReader, ReadsAheadAndReadsDirectly) {
    RecordingReader source("abcdefghij");
    mv::buffered_reader reader(source, 4);
    char out[10];
    EXPECT_EQ(reader.read(out, 3), 3u);
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_EQ(source.requests, (std::vector<size_t>{4}));
    EXPECT_EQ(reader.read(out, 1), 1u);
    EXPECT_EQ(out[0], 'd');
    EXPECT_EQ(source.requests, (std::vector<size_t>{4, 4}));  // eager refill
    // The 4 buffered bytes efgh go out first. The 6 still wanted are no less than the capacity, so
    // they are requested directly, and the source has just ij left.
    EXPECT_EQ(reader.read(out, 10), 6u);
    EXPECT_EQ(std::string(out, 6), "efghij");
    EXPECT_EQ(source.requests, (std::vector<size_t>{4, 4, 6}));
}

TEST(BufferedReader, ExhaustedSmallReadRaisesLargeReadReturnsZero) {
    RecordingReader source("abcdefghij");
    mv::buffered_reader reader(source, 4);
    char out[10];
    ASSERT_EQ(reader.read(out, 3), 3u);
    ASSERT_EQ(reader.read(out, 1), 1u);
    ASSERT_EQ(reader.read(out, 10), 6u);
    // The same exhausted source gives two outcomes: 2 bytes would go through the buffer, whose
    // refill finds nothing and raises, while 8 bytes bypass it and pass on the source's 0.
    EXPECT_THROW(reader.read(out, 2), mv::x_eof);
    EXPECT_EQ(reader.read(out, 8), 0u);
}

TEST(BufferedReader, ZeroSizeBufferPassesEverythingThrough) {
    RecordingReader source("abcdef");
    mv::buffered_reader reader(source, 0);
    char out[4];
    EXPECT_EQ(reader.read(out, 4), 4u);
    EXPECT_EQ(reader.read(out, 0), 0u);
    // Even the zero-length read is forwarded when there is no buffer.
    EXPECT_EQ(source.requests, (std::vector<size_t>{4, 0}));
}

TEST(BufferedReader, ExactReadOfUnreadBytesRefillsAtOnce) {
    RecordingReader source("abcdefgh");
    mv::buffered_reader reader(source, 4);
    char out[4];
    ASSERT_EQ(reader.read(out, 2), 2u);
    // This takes exactly the 2 unread bytes, and emptying the buffer triggers the second request
    // for 4.
    ASSERT_EQ(reader.read(out, 2), 2u);
    EXPECT_EQ(source.requests, (std::vector<size_t>{4, 4}));
}

TEST(BufferedReader, ShortRefillReturnsWhatArrived) {
    RecordingReader source("abcdef");
    mv::buffered_reader reader(source, 4);
    char out[8];
    ASSERT_EQ(reader.read(out, 1), 1u);
    // 3 unread bytes, then one refill that brings the last 2.
    EXPECT_EQ(reader.read(out, 6), 5u);
    EXPECT_EQ(std::string(out, 5), "bcdef");
}

TEST(BufferedReader, EndOfDataFromTheSourceIsAbsorbedAfterDelivery) {
    // A source that raises x_eof instead of returning 0 at its end.
    class RaisingReader final : public mv::binary_reader {
    public:
        size_t read(void* buffer, size_t n) override {
            if (mLeft == 0) {
                MV_FAIL(mv::x_eof());
            }
            const size_t count = n < mLeft ? n : mLeft;
            std::memset(buffer, 'r', count);
            mLeft -= count;
            return count;
        }
        size_t skip(size_t n) override { return binary_reader::skip(n); }

    private:
        // Equal to the buffer capacity below, so the first fill drains the source and the eager
        // refill is the call that raises.
        size_t mLeft = 4;
    };
    RaisingReader source;
    mv::buffered_reader reader(source, 4);
    char out[8];
    EXPECT_EQ(reader.read(out, 4), 4u);  // the eager refill's failure is absorbed
    EXPECT_THROW(reader.read(out, 2), mv::x_eof);
}

TEST(BufferedReader, SkipTakesBufferedBytesFirst) {
    RecordingReader source("abcdefghij");
    mv::buffered_reader reader(source, 4);
    char out[1];
    ASSERT_EQ(reader.read(out, 1), 1u);
    // Of the buffered bcd, the skip drops b and c, leaving d for the next read.
    EXPECT_EQ(reader.skip(2), 2u);
    ASSERT_EQ(reader.read(out, 1), 1u);
    EXPECT_EQ(out[0], 'd');
}

TEST(BufferedReader, SourceOfCallerOwnedReaderDoesNotOwnIt) {
    RecordingReader source("abc");
    mv::buffered_reader reader(source, 4);
    EXPECT_EQ(reader.source().get(), &source);
    EXPECT_EQ(reader.source().use_count(), 2);  // the reader's copy and this one; no ownership
    auto shared = boost::make_shared<RecordingReader>("abc");
    mv::buffered_reader owning(shared, 4);
    // Counts the local pointer and the reader's own copy, so here the reader does share ownership.
    EXPECT_EQ(shared.use_count(), 2);
}
