#pragma once
// Byte-oriented Huffman encoder (a developer tool; nothing in the game calls it). Count bytes over
// any number of buffers, build the tree, then encode buffers and write the code table: 256 32-bit
// values in host byte order, one per byte value, each a code in leading-one form (a 1 bit, then
// the code bits) or 0xFFFFFFFF for a byte without a code. Codes longer than 31 bits cannot be
// written and count as no code. Statistics go to the developer trace (or the given trace).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/ZOutput.h"
#include "tools/huffman/HuffNode.h"

class BufferedWriter;
class ChunkReader;

class HuffmanEncoder final {
public:
    using TraceFunc = decltype(&ZOutputFunc);

    static constexpr uint32_t kNoCode = 0xFFFFFFFF;
    static constexpr size_t kMaxCodeBits = 31;

    explicit HuffmanEncoder(TraceFunc trace = ZOutputFunc);

    void AddToFrequencies(const std::vector<uint8_t>& data);
    // Builds the tree and every byte value's code from the frequencies counted so far.
    void BuildTree();

    // The frequency is not zero and the code has 1 to 31 bits.
    bool HasCodeFor(uint8_t byte) const;
    // The code in leading-one form; kNoCode for a byte never counted or with a code over 31 bits.
    uint32_t GetCodeFor(uint8_t byte) const;
    // Leading-one form of a code: a 1 bit, then the code's bits. kNoCode beyond 31 bits; 31 one
    // bits also come out as kNoCode, which is why WriteToFile refuses them.
    static uint32_t CodeValue(const std::vector<bool>& bits);
    uint32_t GetFrequency(uint8_t byte) const { return mFrequencies[byte]; }
    const std::vector<bool>& GetCodeBits(uint8_t byte) const { return mCodeBits[byte]; }

    // Encodes `in`, most significant bit of each byte first, the last byte padded with 0 bits.
    // False (and `out` empty) when a byte of `in` has no code.
    bool Encode(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) const;
    // Decodes `encoded` with the tree and compares with `source`; false on the first difference
    // or when `encoded` ends early.
    bool CheckEncoding(const std::vector<uint8_t>& encoded,
                       const std::vector<uint8_t>& source) const;

    // Writes the 1024-byte code table. A code that would read as kNoCode (31 one bits) is a fatal
    // error.
    void WriteToFile(BufferedWriter& writer) const;
    // Skips a code table in a stream; false when fewer than 256 values were there.
    static bool DummyReadFromFile(ChunkReader& reader);

    void PrintFrequencies() const;
    void PrintCodes() const;
    // Bytes saved by coding the counted data, table included; 0 when coding does not pay.
    int32_t GetSavings() const;

private:
    void BuildCodes(const HuffNode* node, const std::string& prefix);
    uint64_t TotalFrequency() const;
    uint64_t TotalCodeBits() const;

    std::array<uint32_t, 256> mFrequencies = {};
    std::unique_ptr<HuffNode> mRoot;
    std::array<std::vector<bool>, 256> mCodeBits;
    TraceFunc mTrace;
};
