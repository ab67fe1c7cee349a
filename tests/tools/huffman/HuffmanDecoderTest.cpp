/*
 * Writes code tables to a file, loads them into the decoder and decodes short bit streams with
 * them. A table holds one 32-bit value per byte value: a leading one followed by the bits of the
 * code, or kNone. WriteTable, Load and DecodeAll form the path that the hand-made cases take,
 * while the last test replaces the hand-made table with one from HuffmanEncoder and compares codes
 * and symbols.
 */
#include "tools/huffman/HuffmanDecoder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/ZRNG.h"
#include "tests/common/TempDir.h"
#include "tests/tools/TraceCapture.h"
#include "tools/huffman/HuffmanEncoder.h"

namespace {

constexpr uint32_t kNone = HuffmanDecoder::kNoCode;

// Writes a code table of 256 values (fewer when `count` says so); bytes not in `codes` get kNone.
std::string WriteTable(const TempDir& dir, const std::map<int, uint32_t>& codes, int count = 256) {
    const std::string path = dir.file("table.bin");
    BufferedWriter writer(path, 1024, false);
    // The position in the file is the byte value, so entries without a code must be written as
    // well. A count of 255 leaves the last entry out.
    for (int i = 0; i < count; ++i) {
        const auto found = codes.find(i);
        const uint32_t value = found == codes.end() ? kNone : found->second;
        writer.Write(&value, 4);
    }
    // Pushes the buffered values into the file before the caller opens it by the returned path.
    writer.Flush(0);
    return path;
}

// The reader ends with this function, so the decoder has to take all it needs from the table
// during the call.
bool Load(HuffmanDecoder* decoder, const std::string& path) {
    ChunkReader reader;
    reader.Open(path);
    return decoder->ReadFromFile(reader);
}

// Decodes up to `count` symbols; stops at the first refusal.
std::string DecodeAll(const HuffmanDecoder& decoder, const std::vector<uint8_t>& stream,
                      size_t count) {
    // The read position lives in info and not in the decoder, so one info has to serve all the
    // symbols of a stream.
    HuffmanDecoder::DecodeInfo_struct info(stream);
    std::string out;
    uint8_t symbol = 0;
    while (out.size() < count && decoder.Decode(info, &symbol)) {
        out.push_back(static_cast<char>(symbol));
    }
    return out;
}

}  // namespace

TEST(HuffmanDecoder, ReadsATableSortedByCode) {
    TempDir dir;
    HuffmanDecoder decoder(CaptureTrace);
    // Drops what earlier code may have traced, so that the text compared below comes from this
    // load.
    TakeTrace();
    // a = 1, b = 01, c = 00.
    ASSERT_TRUE(Load(&decoder, WriteTable(dir, {{'a', 3}, {'b', 5}, {'c', 4}})));
    EXPECT_EQ(decoder.GetNumCodes(), 3);
    // The shortest code is that of 'a': 3 is binary 11, and without the leading one a single bit
    // remains.
    EXPECT_EQ(decoder.GetMinCodeLength(), 1);
    EXPECT_EQ(TakeTrace(), "Min code length 1\n");
    EXPECT_TRUE(decoder.HasCodeFor('c'));
    EXPECT_EQ(decoder.GetCodeFor('b'), 5u);
    EXPECT_FALSE(decoder.HasCodeFor('d'));
    EXPECT_EQ(decoder.GetCodeFor('d'), kNone);
}

TEST(HuffmanDecoder, RefusesTablesThatAreNoPrefixCode) {
    struct Case {
        const char* what;
        std::map<int, uint32_t> codes;
        int count;
    };
    // The values are chosen to break one rule at a time. 6 is binary 110, thus the code 10, which
    // begins with the 1 of 'a'. 0x80000000 is a leading one and 31 zeros, which begins with the 0
    // that value 2 stands for. The short file holds two good codes and fails by its length alone.
    const Case cases[] = {
        {"short file", {{'a', 3}, {'b', 2}}, 255},
        {"value 0", {{'a', 3}, {'b', 0}}, 256},
        {"code without bits", {{'a', 1}}, 256},
        {"code begins another", {{'a', 3}, {'b', 6}}, 256},
        {"long code begins with short", {{'a', 2}, {'b', 0x80000000u}}, 256},
        {"same code twice", {{'a', 5}, {'b', 5}, {'c', 3}}, 256},
    };
    TempDir dir;
    for (const Case& c : cases) {
        HuffmanDecoder decoder(CaptureTrace);
        EXPECT_FALSE(Load(&decoder, WriteTable(dir, c.codes, c.count))) << c.what;
        EXPECT_EQ(decoder.GetNumCodes(), 0) << c.what;
        EXPECT_FALSE(decoder.HasCodeFor('a')) << c.what;
        // Starts with a 1, the code of 'a' in several of the cases, so codes kept from a refused
        // table would show up as decoded symbols.
        const std::vector<uint8_t> stream = {0xFF, 0xFF};
        EXPECT_EQ(DecodeAll(decoder, stream, 4), "") << c.what;
    }
}

TEST(HuffmanDecoder, RefusesStreamsShorterThanAsked) {
    TempDir dir;
    HuffmanDecoder decoder(CaptureTrace);
    ASSERT_TRUE(Load(&decoder, WriteTable(dir, {{'a', 3}, {'b', 5}, {'c', 4}})));
    // 1 01 00 00 0: four codes, then a lone bit.
    const std::vector<uint8_t> stream = {0xA0};
    // The lone 0 could begin 'b' or 'c', but the stream ends before that is settled, so the fifth
    // symbol is refused.
    EXPECT_EQ(DecodeAll(decoder, stream, 10), "abcc");
    EXPECT_EQ(DecodeAll(decoder, {}, 1), "");
}

TEST(HuffmanDecoder, RefusesBitsThatMatchNoCode) {
    TempDir dir;
    HuffmanDecoder decoder(CaptureTrace);
    // Only a = 1 and b = 01: a stream starting 00 matches nothing.
    ASSERT_TRUE(Load(&decoder, WriteTable(dir, {{'a', 3}, {'b', 5}})));
    // 0x60 is 01 1 00000: 'b', 'a', then 00, which matches nothing. 0x3F starts with 00, so
    // decoding stops before it reaches the ones behind.
    EXPECT_EQ(DecodeAll(decoder, {0x60}, 3), "ba");
    EXPECT_EQ(DecodeAll(decoder, {0x3F}, 3), "");
}

TEST(HuffmanDecoder, RoundTripsTheEncodersTable) {
    // Skewed bytes, so codes of many lengths appear.
    ZRNG rng(1234);
    std::vector<uint8_t> source;
    for (int i = 0; i < 20000; ++i) {
        const int r = rng.IRange(0, 1000);
        // About half the bytes are 'e', a further part falls on 0 to 6 and the rest on 0 to 199.
        // Values from 200 up do not occur, so the table also has entries without a code.
        source.push_back(static_cast<uint8_t>(r < 500 ? 'e' : r < 800 ? r % 7 : r % 200));
    }
    HuffmanEncoder encoder(CaptureTrace);
    encoder.AddToFrequencies(source);
    encoder.BuildTree();
    std::vector<uint8_t> coded;
    ASSERT_TRUE(encoder.Encode(source, &coded));
    ASSERT_TRUE(encoder.CheckEncoding(coded, source));

    TempDir dir;
    {
        // The inner block destroys the writer before the table is opened for reading.
        BufferedWriter writer(dir.file("table.bin"), 1024, false);
        encoder.WriteToFile(writer);
    }
    HuffmanDecoder decoder(CaptureTrace);
    ASSERT_TRUE(Load(&decoder, dir.file("table.bin")));
    for (int value = 0; value < 256; ++value) {
        const uint8_t byte = static_cast<uint8_t>(value);
        EXPECT_EQ(decoder.GetCodeFor(byte), encoder.GetCodeFor(byte)) << value;
    }
    HuffmanDecoder::DecodeInfo_struct info(coded);
    for (size_t i = 0; i < source.size(); ++i) {
        uint8_t symbol = 0;
        // ASSERT stops at the first wrong symbol, since one misread code shifts the start of those
        // after it.
        ASSERT_TRUE(decoder.Decode(info, &symbol)) << "symbol " << i;
        ASSERT_EQ(symbol, source[i]) << "symbol " << i;
    }
}
