/*
 * Checks the big-endian archive reader, from single scalars up to strings, names, arrays and
 * matrices. Input bytes are laid out by hand and mostly fed through a source that records the size
 * of each request, so tests can check how much was consumed, and in which blocks, as well as the
 * decoded value. Strings and vectors start with an eight-byte count, while `long` and `double`
 * take only four bytes in the stream. Data that ends too early raises mv::x_eof.
 */
#include "morvane/msb_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/archive_read.h"
#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "tests/morvane/TestStreams.h"

namespace {

// Decodes a single T and passes back through `consumed` how far the source moved, which reveals
// the width of the type in the stream.
template <class T>
T ReadOne(const std::string& bytes, size_t* consumed) {
    RecordingReader source(bytes);
    mv::msb_reader ar(source);
    T value{};
    ar.read(value);
    *consumed = source.position();
    return value;
}

}  // namespace

TEST(MsbReader, ScalarEncodings) {
    size_t consumed = 0;
    // A bool byte of 2 also reads as true, not just 1.
    EXPECT_TRUE(ReadOne<bool>(Bytes({0x02}), &consumed));
    EXPECT_FALSE(ReadOne<bool>(Bytes({0x00}), &consumed));
    // The four bytes are widened to `long` without sign extension, giving 4294967295, whereas the
    // same bytes read as `int` below give -1.
    EXPECT_EQ(ReadOne<long>(Bytes({0xFF, 0xFF, 0xFF, 0xFF}), &consumed), 4294967295L);
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(ReadOne<unsigned long>(Bytes({0x80, 0, 0, 1}), &consumed), 0x80000001ul);
    EXPECT_EQ(ReadOne<int>(Bytes({0xFF, 0xFF, 0xFF, 0xFF}), &consumed), -1);
    EXPECT_EQ(ReadOne<unsigned int>(Bytes({0x12, 0x34, 0x56, 0x78}), &consumed), 0x12345678u);
    // A double is stored in single precision: 3F 80 00 00 is 1.0 as a 32-bit float.
    EXPECT_EQ(ReadOne<double>(Bytes({0x3F, 0x80, 0, 0}), &consumed), 1.0);
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(ReadOne<float>(Bytes({0xC0, 0x49, 0x0F, 0xDB}), &consumed), -3.14159274f);
    EXPECT_EQ(ReadOne<short>(Bytes({0xFF, 0xFE}), &consumed), -2);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(ReadOne<unsigned short>(Bytes({0xAB, 0xCD}), &consumed), 0xABCD);
    EXPECT_EQ(ReadOne<wchar_t>(Bytes({0, 0, 0x30, 0x42}), &consumed), L'\x3042');
    EXPECT_EQ(ReadOne<char>(Bytes({'z'}), &consumed), 'z');
    EXPECT_EQ(ReadOne<signed char>(Bytes({0x80}), &consumed), -128);
    EXPECT_EQ(ReadOne<unsigned char>(Bytes({0x80}), &consumed), 128);
}

TEST(MsbReader, SizeIsEightBytes) {
    RecordingReader source(
        Bytes({0, 0, 0, 0, 0, 0, 1, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}));
    mv::msb_reader ar(source);
    unsigned long size = 0;
    ar.read_size(size);
    EXPECT_EQ(size, 256u);
    ar.read_size(size);
    EXPECT_EQ(size, 0x123456789ABCDEF0ul);
}

TEST(MsbReader, EmptyStringReadsNothingMore) {
    RecordingReader source(Bytes({0, 0, 0, 0, 0, 0, 0, 0, 'x'}));
    mv::msb_reader ar(source);
    std::string text = "old";
    mv::read(ar, text);
    EXPECT_EQ(text, "");
    // The one request is for the length. The 'x' behind it stays unread, yet the old text is still
    // replaced.
    EXPECT_EQ(source.requests, (std::vector<size_t>{8}));
}

TEST(MsbReader, StringAndName) {
    const std::string bytes = Bytes({0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'});
    {
        RecordingReader source(bytes);
        mv::msb_reader ar(source);
        std::string text;
        mv::read(ar, text);
        EXPECT_EQ(text, "abc");
    }
    {
        RecordingReader source(bytes);
        mv::msb_reader ar(source);
        mv::name n;
        mv::read(ar, n);
        EXPECT_EQ(n.text, "abc");
        // This is the hash of "ABC": a name read from a stream hashes its upper-cased text while
        // keeping the text as stored.
        EXPECT_EQ(n.hash.value, 0x5CC2DA5Au);
    }
}

TEST(MsbReader, TruncatedStringFailsAndKeepsTheOldValue) {
    // The length promises nine bytes but two follow. The target must change only after the whole
    // text has arrived.
    RecordingReader source(Bytes({0, 0, 0, 0, 0, 0, 0, 9, 'a', 'b'}));
    mv::msb_reader ar(source);
    std::string text = "old";
    EXPECT_THROW(mv::read(ar, text), mv::x_eof);
    EXPECT_EQ(text, "old");
}

TEST(MsbReader, HugeSizeFailsWithoutAHugeAllocation) {
    // Sizing the string to this length up front would raise a standard library exception rather
    // than mv::x_eof, so the end of the data has to be met first.
    RecordingReader source(Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}));
    mv::msb_reader ar(source);
    std::string text;
    EXPECT_THROW(mv::read(ar, text), mv::x_eof);
    RecordingReader vector_source(Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    mv::msb_reader vector_ar(vector_source);
    std::vector<float> floats;
    EXPECT_THROW(mv::read(vector_ar, floats), mv::x_eof);
}

TEST(MsbReader, ArraysReadInBlocksOf8192Bytes) {
    struct Case {
        unsigned long count;
        std::vector<size_t> requests;
    };
    // 3000 ints are 12000 bytes, read as 8192 and then 3808. 2048 ints fill one block exactly,
    // with no empty request after it, and a count of zero makes no request.
    const Case cases[] = {{3000, {8192, 3808}}, {2048, {8192}}, {0, {}}};
    for (const Case& c : cases) {
        std::string bytes;
        for (unsigned long i = 0; i < c.count; ++i) {
            // Element i in big-endian order; two low bytes are enough because the counts stay
            // below 65536.
            bytes += Bytes({0, 0, int(i >> 8), int(i & 0xFF)});
        }
        RecordingReader source(bytes);
        mv::msb_reader ar(source);
        // The extra last element keeps its -7 unless the read runs past the requested count.
        std::vector<int> values(c.count + 1, -7);
        ar.read_array(values.data(), c.count);
        EXPECT_EQ(source.requests, c.requests) << c.count;
        for (unsigned long i = 0; i < c.count; ++i) {
            ASSERT_EQ(values[i], static_cast<int>(i));
        }
        EXPECT_EQ(values[c.count], -7);
    }
}

TEST(MsbReader, ElementsConsumeNothing) {
    RecordingReader source(Bytes({7}));
    mv::msb_reader ar(source);
    ar.element_begin("anything");
    ar.element_end();
    EXPECT_TRUE(source.requests.empty());
}

TEST(MsbReader, Float44IsSixtyFourBytes) {
    std::string bytes;
    // One float more than the matrix holds, so a position of 64 shows that reading stopped after
    // sixteen.
    for (int i = 0; i < 17; ++i) {
        bytes += Bytes({0x3F, 0x80, 0, 0});
    }
    RecordingReader source(bytes);
    mv::msb_reader ar(source);
    mv::float44 m{};
    mv::read(ar, m);
    EXPECT_EQ(source.position(), 64u);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(MsbReader, WideText) {
    // Each character takes four bytes, and the trailing 0xFF must be left alone.
    RecordingReader source(Bytes({0, 0, 0, 'a', 0, 0, 0, 'b', 0xFF}));
    mv::msb_reader ar(source);
    wchar_t text[2];
    ar.read_text(text, 2);
    EXPECT_EQ(source.position(), 8u);
    EXPECT_EQ(text[0], L'a');
    EXPECT_EQ(text[1], L'b');
}

TEST(MsbReader, VectorsOfFloatsAndComposites) {
    // A count of 2, then 1.0 and 2.0 as four-byte floats.
    std::string bytes = Bytes({0, 0, 0, 0, 0, 0, 0, 2, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0});
    // Counts nest here: one string in the vector, then that string's own length of 2 before "hi".
    bytes += Bytes({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 'h', 'i'});
    // The archive is built from a shared pointer here, where the other tests pass a reference.
    auto source = boost::make_shared<mv::iterator_reader<const char*>>(bytes.data(), bytes.size());
    mv::msb_reader ar(source);
    std::vector<float> floats;
    mv::read(ar, floats);
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 2.0f}));
    std::vector<std::string> texts;
    mv::read(ar, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"hi"}));
}

TEST(MsbReader, ShortDataFails) {
    RecordingReader source(Bytes({0, 1}));
    mv::msb_reader ar(source);
    int value = 0;
    EXPECT_THROW(ar.read(value), mv::x_eof);
}
