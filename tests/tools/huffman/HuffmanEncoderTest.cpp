/*
 * Takes the encoder through its steps: count bytes, build the tree, then encode, write the table
 * or print statistics. Built and ChainEncoder do the counting and building, so most tests start
 * from a finished encoder, and WrittenTable reads the written table back as 32-bit numbers. The
 * expected codes follow from the byte counts in the input, so changing a sample text changes the
 * numbers below it.
 */
#include "tools/huffman/HuffmanEncoder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "tests/common/TempDir.h"
#include "tests/tools/TraceCapture.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The order is fixed: the tree is made from the counts, so the bytes have to be added before
// BuildTree.
HuffmanEncoder Built(const std::string& counted) {
    HuffmanEncoder encoder(CaptureTrace);
    encoder.AddToFrequencies(Bytes(counted));
    encoder.BuildTree();
    return encoder;
}

std::vector<uint32_t> WrittenTable(const HuffmanEncoder& encoder, const TempDir& dir) {
    {
        // The block destroys the writer before the file is read back, so nothing can still be
        // waiting in it.
        BufferedWriter writer(dir.file("table.bin"), 0, false);
        encoder.WriteToFile(writer);
    }
    const std::string bytes = dir.read("table.bin");
    std::vector<uint32_t> values(bytes.size() / 4);
    // Copies the bytes as they lie in the file, so the values are read in the byte order of the
    // machine.
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

// Fibonacci counts make a code tree that is one long chain, so the rarest bytes get codes of
// more than 31 bits. Bytes 1.. get the counts in order.
HuffmanEncoder ChainEncoder(int symbols) {
    // The series runs 1, 1, 2, 3, 5, 8. For 34 symbols the last count is 5702887 and the sum
    // 14930351, so these encoders are costly to build.
    std::vector<uint32_t> counts = {1, 1};
    while (static_cast<int>(counts.size()) < symbols) {
        counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
    }
    HuffmanEncoder encoder(CaptureTrace);
    for (int i = 0; i < symbols; ++i) {
        // Counts add up over several calls, so each byte value can be fed as a run of its own.
        encoder.AddToFrequencies(
            std::vector<uint8_t>(counts[static_cast<size_t>(i)], static_cast<uint8_t>(i + 1)));
    }
    encoder.BuildTree();
    return encoder;
}

}  // namespace

TEST(HuffmanEncoder, CodeValueIsALeadingOneThenTheBits) {
    struct Case {
        std::vector<bool> bits;
        uint32_t value;
    };
    // 01 with a one in front is 101, thus 5. The leading one keeps codes of different length
    // apart: no bits give 1, four zeros give 16. With it 31 bits just fill the 32-bit value and 32
    // bits no longer fit. 31 ones come out as kNoCode, so that code cannot be told from having
    // none.
    const Case cases[] = {
        {{false, true}, 5},
        {{true}, 3},
        {{false, false, false, false}, 16},
        {{}, 1},
        {std::vector<bool>(31, false), 0x80000000u},
        {std::vector<bool>(31, true), HuffmanEncoder::kNoCode},
        {std::vector<bool>(32, false), HuffmanEncoder::kNoCode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HuffmanEncoder::CodeValue(c.bits), c.value) << c.bits.size() << " bits";
    }
}

// A single kind of byte leaves nothing to choose between, yet it needs a code of at least one bit,
// or its repetitions would leave no trace in the stream.
TEST(HuffmanEncoder, OneRepeatedByteGivesTheOneBitCodeOne) {
    TempDir dir;
    const HuffmanEncoder encoder = Built("zzzzzz");
    const std::vector<uint32_t> table = WrittenTable(encoder, dir);
    // 256 values of 4 bytes. The check also guards the indexing in the loop below.
    ASSERT_EQ(dir.read("table.bin").size(), 1024u);
    for (size_t value = 0; value < 256; ++value) {
        EXPECT_EQ(table[value], value == 'z' ? 3u : HuffmanEncoder::kNoCode) << value;
    }
}

TEST(HuffmanEncoder, CodesFollowTheFrequencies) {
    const HuffmanEncoder encoder = Built("aaaabbcd");
    struct Case {
        uint8_t byte;
        uint32_t code;
    };
    // 1, 01, 001, 0001: every rarer byte one bit deeper.
    const Case cases[] = {{'a', 3}, {'b', 5}, {'c', 9}, {'d', 17}, {'e', HuffmanEncoder::kNoCode}};
    for (const Case& c : cases) {
        EXPECT_EQ(encoder.GetCodeFor(c.byte), c.code) << c.byte;
        EXPECT_EQ(encoder.HasCodeFor(c.byte), c.code != HuffmanEncoder::kNoCode) << c.byte;
    }
}

TEST(HuffmanEncoder, EncodePacksBitsAndPadsWithZeros) {
    const HuffmanEncoder encoder = Built("aaaabbcd");
    std::vector<uint8_t> out;
    // 0001 0001 0001 1: 13 bits.
    ASSERT_TRUE(encoder.Encode(Bytes("ddda"), &out));
    // The last byte holds the remaining five bits 00011 and three zeros of padding, which makes
    // 0x18.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x11, 0x18}));
    // The vector still holds the result from above, so this also shows that Encode replaces its
    // content.
    ASSERT_TRUE(encoder.Encode({}, &out));
    EXPECT_TRUE(out.empty());
}

TEST(HuffmanEncoder, EncodeRefusesBytesWithoutCode) {
    const HuffmanEncoder encoder = Built("aaaabbcd");
    std::vector<uint8_t> out = {1, 2, 3};
    // 'a' and 'b' have codes and 'x' has none. A refusal leaves neither the bits of the first two
    // nor the old content behind.
    EXPECT_FALSE(encoder.Encode(Bytes("abx"), &out));
    EXPECT_TRUE(out.empty());
}

TEST(HuffmanEncoder, CheckEncodingComparesWhatItDecodes) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const HuffmanEncoder encoder = Built(text);
    std::vector<uint8_t> coded;
    ASSERT_TRUE(encoder.Encode(Bytes(text), &coded));
    EXPECT_TRUE(encoder.CheckEncoding(coded, Bytes(text)));

    std::string changed = text;
    // The letter 'x' occurs in "fox" and has a code, so the difference is found by comparing the
    // decoded bytes.
    changed[10] = 'x';
    EXPECT_FALSE(encoder.CheckEncoding(coded, Bytes(changed)));
    // Here the source is one byte longer than what was coded, and below the stream loses its last
    // byte. The final check uses an encoder without a tree.
    EXPECT_FALSE(encoder.CheckEncoding(coded, Bytes(text + "e")));
    coded.pop_back();
    EXPECT_FALSE(encoder.CheckEncoding(coded, Bytes(text)));
    EXPECT_FALSE(HuffmanEncoder(CaptureTrace).CheckEncoding(coded, Bytes(text)));
}

TEST(HuffmanEncoder, CodesOver31BitsAreNotWritten) {
    TempDir dir;
    const HuffmanEncoder encoder = ChainEncoder(34);
    // Byte 3 sits 32 deep, byte 4 31 deep (not all ones), byte 5 30 deep.
    ASSERT_EQ(encoder.GetCodeBits(3).size(), 32u);
    ASSERT_EQ(encoder.GetCodeBits(4).size(), 31u);
    EXPECT_FALSE(encoder.HasCodeFor(3));
    EXPECT_TRUE(encoder.HasCodeFor(4));
    const std::vector<uint32_t> table = WrittenTable(encoder, dir);
    EXPECT_EQ(table[3], HuffmanEncoder::kNoCode);
    // 31 bits put the leading one in the highest bit, so the value is at least 0x80000000.
    EXPECT_GE(table[4], 0x80000000u);
    EXPECT_NE(table[4], HuffmanEncoder::kNoCode);
    EXPECT_EQ(table[5], HuffmanEncoder::CodeValue(encoder.GetCodeBits(5)));
}

TEST(HuffmanEncoderDeathTest, ThirtyOneOneBitsEndTheProgram) {
    TempDir dir;
    const HuffmanEncoder encoder = ChainEncoder(33);
    // The premise of the test: if the tree changed shape, the exit below would not be reached for
    // this reason.
    ASSERT_EQ(encoder.GetCodeBits(3), std::vector<bool>(31, true));
    // The statement runs in a child process, so ending the program does not end the test run. The
    // text is matched against the child's error output.
    EXPECT_EXIT(
        {
            BufferedWriter writer(dir.file("table.bin"), 0, false);
            encoder.WriteToFile(writer);
        },
        testing::ExitedWithCode(255), "Huffman code generation error!");
}

TEST(HuffmanEncoder, DummyReadSkipsOneTable) {
    TempDir dir;
    {
        BufferedWriter writer(dir.file("tables.bin"), 0, false);
        Built("ab").WriteToFile(writer);
        writer.Write("tail", 4);
    }
    ChunkReader reader;
    reader.Open(dir.file("tables.bin"));
    // Skipping must stop exactly behind the 1024 bytes of the table, or the four letters would not
    // be read intact.
    EXPECT_TRUE(HuffmanEncoder::DummyReadFromFile(reader));
    // The zeroed fifth character ends the string for the comparison below.
    char tail[5] = {};
    EXPECT_EQ(reader.Read(tail, 4), 4u);
    EXPECT_STREQ(tail, "tail");
    EXPECT_FALSE(HuffmanEncoder::DummyReadFromFile(reader));
}

TEST(HuffmanEncoder, StatisticsGoToTheTrace) {
    // TakeTrace also empties the trace, so each later call returns what was printed since the one
    // before.
    TakeTrace();
    const HuffmanEncoder encoder = Built("aab");
    encoder.PrintFrequencies();
    EXPECT_EQ(TakeTrace(), "97: 2 (66.667 pct)\n98: 1 (33.333 pct)\nTotal 3\n");
    encoder.PrintCodes();
    // Two codes of one bit and one of two bits are 4 bits, rounded up to 1 byte. With the table
    // added the result is larger than the input, and the savings are given as 0, not as a negative
    // number.
    EXPECT_EQ(TakeTrace(),
              "97: 2 (66.667%)\n  Code: 1\n98: 1 (33.333%)\n  Code: 01\n"
              "Total bytes 3, Huffman bytes 1, savings 0\n");
}

TEST(HuffmanEncoder, SavingsCountTheTable) {
    EXPECT_EQ(Built("small input").GetSavings(), 0);
    HuffmanEncoder encoder(CaptureTrace);
    encoder.AddToFrequencies(std::vector<uint8_t>(100000, 'a'));
    encoder.AddToFrequencies({'b'});
    encoder.BuildTree();
    // 100002 bits -> 12501 bytes, plus a table of 256 one-byte codes.
    EXPECT_EQ(encoder.GetSavings(), 100001 - (12501 + 256));
}
