/*
 * Checks the big-endian archive writer against exact bytes and, for round trips, against the
 * matching reader. Output goes to a recording writer that keeps the bytes, the size of each write
 * and the number of flushes. Sizes take eight bytes, but `long` and `double` are narrowed to four,
 * so such values can come back changed.
 */
#include "morvane/msb_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvane/archive_read.h"
#include "morvane/archive_write.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "tests/morvane/TestStreams.h"

TEST(MsbWriter, ScalarEncodings) {
    RecordingWriter out;
    mv::msb_writer ar(out);
    ar.write(true);
    ar.write(false);
    ar.write(-1L);
    ar.write(1.0);
    ar.write_size(256);
    ar.write(static_cast<short>(-2));
    ar.write(1.0f);
    // In order: one byte for each bool, four for -1L, four for the double 1.0, eight for the size
    // 256 (ending in 1, 0), two for -2 and four for 1.0f.
    EXPECT_EQ(out.bytes, Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x80, 0,    0,    0, 0,
                                0, 0, 0,    0,    1,    0,    0xFF, 0xFE, 0x3F, 0x80, 0, 0}));
}

TEST(MsbWriter, NegativeLongComesBackShifted) {
    RecordingWriter out;
    mv::msb_writer writer(out);
    writer.write(-1L);
    // Only the low 32 bits are written, so the leading 0x12 is lost and 0x34567890 comes back.
    writer.write(0x1234567890L);
    mv::iterator_reader<const char*> in(out.bytes.data(), out.bytes.size());
    mv::msb_reader reader(in);
    long value = 0;
    reader.read(value);
    EXPECT_EQ(value, 4294967295L);
    reader.read(value);
    EXPECT_EQ(value, 0x34567890L);
}

TEST(MsbWriter, ArraysWriteInBlocks) {
    struct Case {
        unsigned long count;
        std::vector<size_t> writes;
    };
    // Shorts take two bytes: 3000 of them make one write of 6000, and 5000 make 10000, split into
    // 8192 and 1808. A count of zero writes nothing.
    const Case cases[] = {{3000, {6000}}, {5000, {8192, 1808}}, {0, {}}};
    for (const Case& c : cases) {
        RecordingWriter out;
        mv::msb_writer ar(out);
        const std::vector<short> values(c.count, 0x0102);
        ar.write_array(values.data(), c.count);
        EXPECT_EQ(out.writes, c.writes) << c.count;
        // With no elements there are no first four bytes to compare.
        if (c.count > 0) {
            EXPECT_EQ(out.bytes.substr(0, 4), Bytes({1, 2, 1, 2}));
        }
    }
}

TEST(MsbWriter, WideText) {
    RecordingWriter out;
    mv::msb_writer ar(out);
    ar.write_text(L"ab", 2);
    EXPECT_EQ(out.bytes, Bytes({0, 0, 0, 0x61, 0, 0, 0, 0x62}));
}

TEST(MsbWriter, ElementsWriteNothing) {
    RecordingWriter plain;
    RecordingWriter bracketed;
    mv::msb_writer a(plain);
    mv::msb_writer b(bracketed);
    a.write(7);
    b.element_begin("seven");
    b.write(7);
    b.element_end();
    EXPECT_EQ(plain.bytes, bracketed.bytes);
}

TEST(MsbWriter, FlushReachesTheDestination) {
    RecordingWriter out;
    mv::msb_writer ar(out);
    ar.flush();
    EXPECT_EQ(out.flushes, 1);
}

TEST(MsbWriter, CompositesRoundTrip) {
    RecordingWriter out;
    mv::msb_writer writer(out);
    const std::string text = "Morvane";
    const std::vector<float> floats = {0.5f, -2.0f, 3.25f};
    const mv::fquat quat{1.0f, 0.0f, 0.5f, 0.25f};
    // The empty name covers a string that is just a length of zero.
    const std::vector<mv::name> names = {mv::name("Idle"), mv::name("")};
    mv::float44 matrix{};
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = static_cast<float>(i);
    }
    mv::write(writer, text);
    mv::write(writer, floats);
    mv::write(writer, quat);
    mv::write(writer, names);
    mv::write(writer, matrix);
    // The eight-byte length and seven characters make 15 bytes; no terminator is written.
    EXPECT_EQ(out.bytes.substr(0, 15), Bytes({0, 0, 0, 0, 0, 0, 0, 7}) + "Morvane");

    mv::iterator_reader<const char*> in(out.bytes.data(), out.bytes.size());
    mv::msb_reader reader(in);
    std::string text_back;
    std::vector<float> floats_back;
    mv::fquat quat_back{};
    std::vector<mv::name> names_back;
    mv::float44 matrix_back{};
    // Reads must repeat the order of the writes, since the stream carries no marks to tell one
    // value from another.
    mv::read(reader, text_back);
    mv::read(reader, floats_back);
    mv::read(reader, quat_back);
    mv::read(reader, names_back);
    mv::read(reader, matrix_back);
    EXPECT_EQ(text_back, text);
    EXPECT_EQ(floats_back, floats);
    EXPECT_EQ(quat_back.w, 1.0f);
    EXPECT_EQ(quat_back.z, 0.25f);
    ASSERT_EQ(names_back.size(), 2u);
    EXPECT_EQ(names_back[0].text, "Idle");
    EXPECT_TRUE(names_back[1].empty());
    EXPECT_EQ(matrix_back.m[13], 13.0f);
    // Equal values alone would not show leftover bytes; this proves that the reader consumed
    // exactly what was written.
    EXPECT_EQ(in.remaining(), 0u);
}
