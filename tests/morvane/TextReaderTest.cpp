/*
 * Drives the text reader over in-memory sources and checks what each call consumes, returns and
 * leaves for the next. Most tests chain several calls on one reader, since the position and the
 * line count carry over between them. The line count starts at 1, rises with each LF consumed and
 * falls with each LF put back.
 */
#include "morvane/text_reader.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/exception/errinfo_at_line.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "tests/morvane/TestStreams.h"

TEST(TextReader, ReadLineKeepsCrAndCountsTheLine) {
    RecordingReader source("ab\r\nc");
    mv::text_reader in(source);
    EXPECT_EQ(in.line(), 1);
    EXPECT_EQ(in.read_line(), "ab\r");
    EXPECT_EQ(in.line(), 2);
    EXPECT_EQ(in.read(), 'c');
}

TEST(TextReader, StopAtSetMembersAndNonMembers) {
    RecordingReader source("ab c  x");
    mv::text_reader in(source);
    // The stopping character is consumed as well as returned, so the next read gives 'c' and not
    // the space.
    EXPECT_EQ(in.read_to_any_of(" \t"), std::make_pair(std::string("ab"), ' '));
    EXPECT_EQ(in.read(), 'c');
    EXPECT_EQ(in.read_to_not_any_of(" \t"), std::make_pair(std::string("  "), 'x'));
}

TEST(TextReader, SetsMayHoldAnyByte) {
    RecordingReader source(std::string("ab\0c", 4));
    mv::text_reader in(source);
    // The set is built with an explicit length, because a plain literal would end at the NUL and
    // leave the set empty.
    EXPECT_EQ(in.skip_to_any_of(std::string("\0", 1)), '\0');
    EXPECT_EQ(in.read(), 'c');
}

TEST(TextReader, ReadToTextIsAStreamingMatch) {
    struct Case {
        std::string input;
        std::string text;
        std::string taken;
        std::string rest;
    };
    // The taken text excludes the match, which is consumed. In "aabab!" the second 'a' breaks the
    // match begun by the first and is not tried as a new start, so "ab" is found only at the
    // fourth character and "aab" is returned. An empty text matches at once and consumes nothing.
    const std::vector<Case> cases = {
        {"aabab!", "ab", "aab", "!"},
        {"xx-->y", "-->", "xx", "y"},
        // "--" then "-" restarts at the mismatch; the overlapping "-->" is not found there.
        {"--->z-->", "-->", "--->z", ""},
        {"abc", "", "", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        RecordingReader source(c.input);
        mv::text_reader in(source);
        EXPECT_EQ(in.read_to(c.text), c.taken);
        EXPECT_EQ(in.read(c.rest.size()), c.rest);
    }
}

TEST(TextReader, SkipsMatchTheirReads) {
    RecordingReader source("one\ntwo;three|four five");
    mv::text_reader in(source);
    in.skip_line();
    in.skip_to(';');
    in.skip_to(std::string("ee"));
    EXPECT_EQ(in.skip_to_any_of("|"), '|');
    // Skips 'f', 'o' and 'u' and consumes the 'r' it returns, which leaves the space for skip(1).
    EXPECT_EQ(in.skip_to_not_any_of("fou"), 'r');
    in.skip(1);
    EXPECT_EQ(in.read(4), "five");
    EXPECT_EQ(in.line(), 2);
}

TEST(TextReader, UnreadPutsTextInFrontInOrder) {
    RecordingReader source("a\nb\nc");
    mv::text_reader in(source);
    const std::string first = in.read(4);
    EXPECT_EQ(in.line(), 3);
    in.unread(first);
    // The text put back holds two LFs, so the count drops from 3 to 1.
    EXPECT_EQ(in.line(), 1);
    in.unread('z');
    EXPECT_EQ(in.read(6), "za\nb\nc");
    EXPECT_EQ(in.line(), 3);
    // The last character read was 'c', so this LF never came from that position, yet it still
    // lowers the count.
    in.unread('\n');
    EXPECT_EQ(in.line(), 2);
    EXPECT_EQ(in.read(), '\n');
}

TEST(TextReader, ReadZeroTouchesNothing) {
    RecordingReader source("abc");
    mv::text_reader in(source);
    EXPECT_EQ(in.read(0), "");
    // Neither construction nor an empty read may ask the source for data.
    EXPECT_TRUE(source.requests.empty());
}

TEST(TextReader, SetLineChangesOnlyTheCount) {
    RecordingReader source("x\ny");
    mv::text_reader in(source);
    in.set_line(40);
    EXPECT_EQ(in.read_line(), "x");
    EXPECT_EQ(in.line(), 41);
}

TEST(TextReader, EndOfInputFailsAndReadsAddTheLine) {
    RecordingReader source("  \n \n ");
    mv::text_reader in(source);
    EXPECT_THROW(in.skip_to_not_any_of(" \n"), mv::x_eof);
    // The two LFs skipped before the failure stay counted.
    EXPECT_EQ(in.line(), 3);

    RecordingReader last("a\nno end");
    mv::text_reader lines(last);
    lines.skip_line();
    try {
        lines.read_line();
        FAIL() << "read_line ran past the end";
    } catch (const mv::x_eof& failure) {
        const int* at = boost::get_error_info<boost::errinfo_at_line>(failure);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(*at, 2);
    }
}

TEST(TextReader, SharedSourceIsReported) {
    auto source = boost::make_shared<RecordingReader>("q");
    mv::text_reader in(source);
    EXPECT_EQ(in.source(), source);
    EXPECT_EQ(in.read(), 'q');
}
