/*
 * Checks a buffered reader over files and streams from the outside: how many bytes Read returns,
 * where the position ends up and when an element's bytes are reversed. Most cases write a small
 * file into a fresh TempDir, open it and compare what comes back with what was written. Readers
 * built with a buffer of 7 or 4 bytes make even short contents cross a refill. The swap flag is
 * set before Open, so it holds from the first read on.
 */
#include "system/ChunkReader.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "morvane/buffered_reader.h"
#include "morvane/iterator_reader.h"
#include "tests/common/TempDir.h"

namespace {

// Each byte differs, so a value read from here shows both its place in the file and its byte
// order.
const std::string kBytes1To8("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

}  // namespace

TEST(ChunkReader, NothingToReadGivesNoData) {
    TempDir dir;
    ChunkReader missing;
    missing.Open(dir.file("absent.bin"));
    ChunkReader nullStream;
    nullStream.Open(boost::shared_ptr<mv::binary_reader>());
    // A path that does not exist and a null stream must both leave the reader usable, with reads
    // that simply return 0.
    for (ChunkReader* reader : {&missing, &nullStream}) {
        EXPECT_FALSE(reader->FileExists());
        uint8_t byte = 0;
        EXPECT_EQ(reader->Read(&byte, 1), 0u);
    }
}

TEST(ChunkReader, TypedReadsTakeWholeElementsOnly) {
    TempDir dir;
    ChunkReader reader;
    const std::string path = dir.write("data.bin", kBytes1To8);
    reader.Open(path);
    ASSERT_TRUE(reader.FileExists());
    EXPECT_EQ(reader.GetFileName(), path);

    uint32_t u32 = 0xDEADBEEF;
    // Three bytes cannot fill a four-byte element, so nothing is consumed and the target keeps its
    // pattern.
    EXPECT_EQ(reader.Read(&u32, 3), 0u);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(reader.GetPosition(), 0u);

    uint16_t u16[2] = {0, 0};
    // The result counts bytes, not elements: of three bytes one whole uint16_t fits, and the third
    // stays unread at position 2.
    EXPECT_EQ(reader.Read(u16, 3), 2u);
    EXPECT_EQ(u16[0], 0x0201);
    EXPECT_EQ(reader.GetPosition(), 2u);
}

TEST(ChunkReader, ByteSwapReversesEachElement) {
    struct Case {
        bool swap;
        uint32_t expected;
    };
    const Case cases[] = {{true, 0x01020304u}, {false, 0x04030201u}};
    TempDir dir;
    const std::string path = dir.write("data.bin", kBytes1To8);
    for (const Case& c : cases) {
        ChunkReader reader;
        reader.mByteSwap = c.swap;
        reader.Open(path);
        uint32_t value = 0;
        EXPECT_EQ(reader.Read(&value, 4), 4u);
        EXPECT_EQ(value, c.expected) << "swap " << c.swap;
        // The next bytes are 05 06 07 08. The swap works within each two-byte element, so the
        // first is 0x0506, not 0x0807 as it would be if all four were reversed.
        int16_t shorts[2] = {0, 0};
        EXPECT_EQ(reader.Read(shorts, 4), 4u);
        EXPECT_EQ(shorts[0], c.swap ? 0x0506 : 0x0605);
    }
}

TEST(ChunkReader, ByteSwapSurvivesClose) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    // Closing a reader that was never opened is allowed, and the flag must outlast it.
    reader.Close();
    reader.Open(dir.write("data.bin", kBytes1To8));
    uint32_t value = 0;
    reader.Read(&value, 4);
    EXPECT_EQ(value, 0x01020304u);
}

TEST(ChunkReader, ShortSwappedElementKeepsReversedPlaces) {
    TempDir dir;
    ChunkReader reader;
    reader.mByteSwap = true;
    reader.Open(dir.write("data.bin", std::string("\x01\x02\x03\x04\x05\x06", 6)));
    uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Two elements of four bytes are asked for but six bytes exist. The short second element fills
    // from its far end, 05 at index 7 and 06 at index 6, leaving indexes 4 and 5 untouched.
    EXPECT_EQ(reader.ReadInOrder(out, 4, 2), 6u);
    const uint8_t expected[8] = {4, 3, 2, 1, 0, 0, 6, 5};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[i], expected[i]) << "byte " << i;
    }
}

TEST(ChunkReader, ReadsAcrossRefillsAndStopsAtTheEnd) {
    TempDir dir;
    std::string content;
    for (int i = 0; i < 100; ++i) {
        content.push_back(static_cast<char>(i));
    }
    ChunkReader reader(7);
    reader.Open(dir.write("data.bin", content));
    uint8_t out[120] = {};
    // 30 is no multiple of 7, so this read ends partway through a buffer's worth and the next must
    // join on without a gap.
    EXPECT_EQ(reader.Read(out, 30), 30u);
    EXPECT_EQ(reader.GetPosition(), 30u);
    EXPECT_EQ(reader.Read(out + 30, 90), 70u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(out[i], i);
    }
    EXPECT_EQ(reader.Read(out, 1), 0u);
}

TEST(ChunkReader, SetPositionInsideWindowKeepsBufferOutsideSeeks) {
    TempDir dir;
    const std::string path = dir.write("data.bin", "ABCDEFGH");
    // Open already fills the four-byte buffer, so ABCD is held in memory before the rewrite below.
    ChunkReader reader(4);
    reader.Open(path);
    // A rewrite on disk shows which reads come from the buffer and which from the file.
    dir.write("data.bin", "abcdefgh");

    char c = 0;
    reader.SetPosition(1);
    EXPECT_EQ(reader.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'B');
    EXPECT_EQ(reader.GetPosition(), 2u);

    reader.SetPosition(6);
    EXPECT_EQ(reader.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'g');
    EXPECT_EQ(reader.GetPosition(), 7u);

    // The seek to 6 replaced the first window, so position 0 now has to come from the rewritten
    // file.
    reader.SetPosition(0);
    EXPECT_EQ(reader.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'a');
}

TEST(ChunkReader, SetPositionAfterTheEndRefillsFromTheFile) {
    TempDir dir;
    ChunkReader reader;
    reader.Open(dir.write("data.bin", "ABCD"));
    char text[8] = {};
    // Asking for more than is there runs into the end; going back afterwards must still work.
    EXPECT_EQ(reader.Read(text, 8), 4u);
    reader.SetPosition(2);
    EXPECT_EQ(reader.Read(text, 8), 2u);
    EXPECT_EQ(std::string(text, 2), "CD");
}

TEST(ChunkReader, ReadsFromAStream) {
    const std::string content = "0123456789";
    ChunkReader reader(4);
    reader.Open(
        boost::make_shared<mv::iterator_reader<const char*>>(content.data(), content.size()));
    EXPECT_TRUE(reader.FileExists());
    char text[16] = {};
    EXPECT_EQ(reader.Read(text, 3), 3u);
    EXPECT_EQ(reader.GetPosition(), 3u);
    // Position 9 lies outside the first four-byte window, and only one of the 16 bytes asked for
    // is left there.
    reader.SetPosition(9);
    EXPECT_EQ(reader.Read(text, 16), 1u);
    EXPECT_EQ(text[0], '9');
    EXPECT_EQ(reader.GetFileName(), "");
    reader.Close();
    EXPECT_FALSE(reader.FileExists());
}

TEST(ChunkReader, StreamThatReportsItsEndAsFailureEndsQuietly) {
    const std::string content = "abcdef";
    mv::iterator_reader<const char*> bytes(content.data(), content.size());
    ChunkReader reader(4);
    reader.Open(boost::make_shared<mv::buffered_reader>(bytes, 64));
    // Zeroed, so the six bytes read are followed by a null for the string comparison.
    char text[16] = {};
    EXPECT_EQ(reader.Read(text, 16), 6u);
    EXPECT_EQ(std::string(text), "abcdef");
    EXPECT_EQ(reader.Read(text, 1), 0u);
}

TEST(ChunkReader, OversizedElementRequestIsRefused) {
    TempDir dir;
    ChunkReader reader;
    reader.Open(dir.write("data.bin", kBytes1To8));
    uint8_t out[8] = {};
    // The product is 2 to the 32nd, which wraps to 0 in 32 bits. The request must be refused
    // before a byte is taken.
    EXPECT_EQ(reader.ReadInOrder(out, 0x10000, 0x10000), 0u);
    EXPECT_EQ(reader.GetPosition(), 0u);
}
