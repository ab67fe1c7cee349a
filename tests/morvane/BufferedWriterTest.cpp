/*
 * Tests a writer that gathers small writes in a buffer and passes them on when the buffer
 * overflows, on flush, or when its last copy is destroyed. The destination logs the size of each
 * write it is offered, including those it takes in part. The return value counts bytes taken over
 * by the writer, whether buffered or delivered, so a caller must offer any rest again.
 */
#include "morvane/buffered_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(BufferedWriter, CollectsUntilTheBufferOverflows) {
    RecordingWriter destination;
    mv::buffered_writer writer(destination, 4);
    EXPECT_EQ(writer.write("abc", 3), 3u);
    // This fills the buffer to exactly 4 bytes, which is not yet an overflow, so nothing is sent
    // until the next write.
    EXPECT_EQ(writer.write("d", 1), 1u);
    EXPECT_TRUE(destination.writes.empty());
    EXPECT_EQ(writer.write("ef", 2), 2u);
    EXPECT_EQ(destination.writes, (std::vector<size_t>{4}));
    EXPECT_EQ(destination.bytes, "abcd");
    writer.flush();
    EXPECT_EQ(destination.writes, (std::vector<size_t>{4, 2}));
    EXPECT_EQ(destination.bytes, "abcdef");
    EXPECT_EQ(destination.flushes, 1);
}

TEST(BufferedWriter, LargeWriteIntoEmptyBufferGoesStraightThrough) {
    RecordingWriter destination;
    mv::buffered_writer writer(destination, 4);
    EXPECT_EQ(writer.write("0123456789", 10), 10u);
    EXPECT_EQ(destination.writes, (std::vector<size_t>{10}));
}

TEST(BufferedWriter, ShortDestinationWrites) {
    RecordingWriter destination(3);
    mv::buffered_writer writer(destination, 4);
    // The direct write of 10 delivers 3 bytes, then 3456 fills the buffer, making 7 accepted.
    EXPECT_EQ(writer.write("0123456789", 10), 7u);
    EXPECT_EQ(destination.bytes, "012");
    // The full buffer is offered once and 345 is taken. The remaining 6 leaves room for all of
    // 789.
    EXPECT_EQ(writer.write("789", 3), 3u);
    EXPECT_EQ(destination.writes, (std::vector<size_t>{10, 4}));
    EXPECT_EQ(destination.bytes, "012345");
    writer.flush();
    // Flush repeats until the buffer is empty: 4 bytes offered, 3 taken, then the last 1.
    EXPECT_EQ(destination.writes, (std::vector<size_t>{10, 4, 4, 1}));
    EXPECT_EQ(destination.bytes, "0123456789");
    EXPECT_EQ(destination.flushes, 1);
}

TEST(BufferedWriter, FlushOfEmptyBufferStillFlushesTheDestination) {
    RecordingWriter destination;
    mv::buffered_writer writer(destination, 4);
    writer.flush();
    EXPECT_TRUE(destination.writes.empty());
    EXPECT_EQ(destination.flushes, 1);
}

TEST(BufferedWriter, ZeroCapacityPassesEveryWriteOn) {
    RecordingWriter destination(2);
    mv::buffered_writer writer(destination, 0);
    EXPECT_EQ(writer.write("abc", 3), 2u);
    EXPECT_EQ(writer.write("c", 1), 1u);
    EXPECT_EQ(destination.bytes, "abc");
}

TEST(BufferedWriter, LastCopyFlushes) {
    RecordingWriter destination;
    {
        mv::buffered_writer writer(destination, 16);
        // Both copies share one buffer, so destroying the first of them must not flush. The count
        // of 1 below confirms it.
        const mv::buffered_writer copy = writer;
        writer.write("xyz", 3);
    }
    EXPECT_EQ(destination.bytes, "xyz");
    EXPECT_EQ(destination.flushes, 1);
}

TEST(BufferedWriter, FlushIntoADestinationThatTakesNothingFails) {
    RecordingWriter destination(0);
    mv::buffered_writer writer(destination, 4);
    // The write succeeds because the bytes are merely buffered. The destination's refusal shows up
    // at the flush.
    EXPECT_EQ(writer.write("ab", 2), 2u);
    EXPECT_THROW(writer.flush(), mv::x_write);
}
