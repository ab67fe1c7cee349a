/*
 * Checks a reader over bytes in memory, where reads and skips share one position, return how many
 * bytes they covered and give 0 at the end instead of throwing.
 */
#include "morvane/iterator_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "morvane/exception.h"

TEST(IteratorReader, ReturnsZeroAtTheEnd) {
    const std::string bytes = "0123456789";
    mv::iterator_reader<const char*> reader(bytes.data(), bytes.size());
    char out[16];
    EXPECT_EQ(reader.read(out, 16), 10u);
    EXPECT_EQ(std::string(out, 10), bytes);
    EXPECT_EQ(reader.read(out, 16), 0u);
    EXPECT_EQ(reader.read(out, 16), 0u);
}

TEST(IteratorReader, SkipMovesOverBytes) {
    const std::string bytes = "0123456789";
    mv::iterator_reader<const char*> reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.skip(4), 4u);
    char out[2];
    EXPECT_EQ(reader.read(out, 2), 2u);
    EXPECT_EQ(std::string(out, 2), "45");
    // Four bytes were skipped and two read, so only 4 of the 10 are left and the request is cut to
    // that.
    EXPECT_EQ(reader.skip(100), 4u);
    EXPECT_EQ(reader.skip(100), 0u);
}

TEST(IteratorReader, ThrowXEofRaises) {
    EXPECT_THROW(mv::detail::iterator_reader_throw_x_eof(), mv::x_eof);
}
