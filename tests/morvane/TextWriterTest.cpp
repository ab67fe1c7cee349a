/*
 * Checks which bytes the text writer passes to its sink and when. Text collects in a buffer that
 * reaches the sink when 8192 bytes are full, on flush, or when the last copy of the writer is
 * destroyed, so the inner scopes matter.
 */
#include "morvane/text_writer.h"

#include <string>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "tests/morvane/TestStreams.h"

TEST(TextWriter, WritesBytesAsGivenAndLinesWithLf) {
    RecordingWriter sink;
    mv::text_writer out(sink);
    out.write('a');
    out.write("b\0c", 3);
    out.write("");
    out.write("de");
    out.write(std::string("f\r"));
    out.write_line("g");
    out.write_line(std::string("h"));
    out.write_line();
    EXPECT_EQ(sink.bytes, "");
    out.flush();
    // The length 13 is given because the expected text contains a NUL.
    EXPECT_EQ(sink.bytes, std::string("ab\0cdef\rg\nh\n\n", 13));
    EXPECT_EQ(sink.flushes, 1);
}

TEST(TextWriter, EmptyTextWritesNothingAndEmptyLineOneByte) {
    RecordingWriter sink;
    {
        mv::text_writer out(sink);
        out.write("");
        out.flush();
        EXPECT_EQ(sink.bytes, "");
        out.write_line();
    }
    EXPECT_EQ(sink.bytes, "\n");
}

TEST(TextWriter, LastCopyPassesBufferedBytesOn) {
    auto sink = boost::make_shared<RecordingWriter>();
    {
        mv::text_writer out(sink);
        // Both objects share one buffer, so text written through out survives until the second of
        // them is gone.
        const mv::text_writer copy = out;
        out.write("kept");
        EXPECT_EQ(copy.destination(), sink);
    }
    EXPECT_EQ(sink->bytes, "kept");
}

TEST(TextWriter, FillsTheDestinationInLargePieces) {
    RecordingWriter sink;
    mv::text_writer out(sink);
    for (int i = 0; i < 8192 * 2 + 5; ++i) {
        out.write('x');
    }
    // Of the 16389 bytes, two full pieces have gone out and 5 wait for the flush.
    EXPECT_EQ(sink.writes, (std::vector<size_t>{8192, 8192}));
    out.flush();
    EXPECT_EQ(sink.bytes.size(), 8192u * 2 + 5);
}
