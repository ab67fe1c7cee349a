// The Huffman decoder over arbitrary bytes: the first 1024 bytes are the code table, the rest the
// coded stream. A refused table or a stream that stops matching is the documented answer. Every
// symbol decoded must be the one whose code the stream's next bits spell, so the decoded symbols,
// coded again with the table, repeat the stream from its start.

#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "morvane/iterator_reader.h"
#include "system/ChunkReader.h"
#include "tools/huffman/HuffmanDecoder.h"

namespace {

constexpr size_t kTableBytes = 1024;

void Silent(const char*, ...) {}

int CodeLength(uint32_t code) {
    return 31 - __builtin_clz(code);
}

bool StreamBit(const std::vector<uint8_t>& stream, uint64_t bit) {
    return (stream[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kTableBytes + 65536) {
        return 0;
    }
    // The table through the same chunk reader the tool uses, a byte at a time for short inputs.
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    ChunkReader reader(size % 2 == 0 ? 65536 : 3);
    reader.Open(boost::shared_ptr<mv::binary_reader>(&source, [](mv::binary_reader*) {}));
    HuffmanDecoder decoder(Silent);
    if (!decoder.ReadFromFile(reader)) {
        FUZZ_CHECK(decoder.GetNumCodes() == 0);
        return 0;
    }
    FUZZ_CHECK(size >= kTableBytes);
    FUZZ_CHECK(decoder.GetNumCodes() >= 0 && decoder.GetNumCodes() <= 256);

    const std::vector<uint8_t> stream(data + kTableBytes, data + size);
    HuffmanDecoder::DecodeInfo_struct info(stream);
    const uint64_t totalBits = uint64_t{stream.size()} * 8;
    uint64_t bit = 0;
    uint8_t symbol = 0;
    while (decoder.Decode(info, &symbol)) {
        const uint32_t code = decoder.GetCodeFor(symbol);
        FUZZ_CHECK(code != HuffmanDecoder::kNoCode && code > 1);
        const int length = CodeLength(code);
        FUZZ_CHECK(length >= decoder.GetMinCodeLength());
        FUZZ_CHECK(bit + length <= totalBits);
        for (int i = length - 1; i >= 0; --i) {
            FUZZ_CHECK(StreamBit(stream, bit++) == (((code >> i) & 1) != 0));
        }
        FUZZ_CHECK(info.mByteIndex <= stream.size());
    }
    // Decoding stopped: no code may spell the bits that are left, or a symbol was missed.
    for (int byte = 0; byte < 256; ++byte) {
        const uint32_t code = decoder.GetCodeFor(static_cast<uint8_t>(byte));
        if (code == HuffmanDecoder::kNoCode) {
            continue;
        }
        const int length = CodeLength(code);
        if (bit + length > totalBits) {
            continue;
        }
        bool spelled = true;
        for (int i = 0; i < length && spelled; ++i) {
            spelled = StreamBit(stream, bit + i) == (((code >> (length - 1 - i)) & 1) != 0);
        }
        FUZZ_CHECK(!spelled);
    }
    return 0;
}
