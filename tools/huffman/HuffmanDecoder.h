#pragma once
// Decoder for the Huffman encoder's code table and bit stream (a developer tool; nothing in the
// game calls it). The table and the stream come from outside: a table with a missing value, a
// value of 0, a code without bits, or two codes of which one begins the other is refused, and a
// stream that ends before a whole code was read is refused; nothing is read past either's end.

#include <array>
#include <cstdint>
#include <vector>

#include "system/ZOutput.h"

class ChunkReader;

class HuffmanDecoder final {
public:
    using TraceFunc = decltype(&ZOutputFunc);

    static constexpr uint32_t kNoCode = 0xFFFFFFFF;

    // A read position in an encoded stream; the caller keeps the bytes alive.
    struct DecodeInfo_struct {
        // Positioned at the stream's first bit.
        explicit DecodeInfo_struct(const std::vector<uint8_t>& data);

        uint8_t mBitMask = 0x80;  // bit of mCurrentByte read next; 0 once it is used up
        uint8_t mCurrentByte = 0;
        uint32_t mByteIndex = 0;
        const std::vector<uint8_t>* mData = nullptr;
    };

    explicit HuffmanDecoder(TraceFunc trace = ZOutputFunc);

    // Loads a code table. False (and no codes) when it is short or not a usable prefix code.
    bool ReadFromFile(ChunkReader& reader);
    // Reads the next code and stores its byte value. False when the stream ends first or its bits
    // match no code; `info` is then left where reading stopped.
    bool Decode(DecodeInfo_struct& info, uint8_t* symbol) const;

    bool HasCodeFor(uint8_t byte) const;
    // The byte's code in leading-one form, or kNoCode.
    uint32_t GetCodeFor(uint8_t byte) const;
    int32_t GetNumCodes() const { return mNumCodes; }
    uint8_t GetMinCodeLength() const { return mMinCodeLength; }

private:
    void Clear();
    bool IsPrefixCode() const;

    // Codes ascending; a code of n bits lies in [2^n, 2^(n+1)), so lengths never mix up.
    std::array<uint32_t, 256> mCodes = {};
    std::array<uint8_t, 256> mSymbols = {};
    int32_t mNumCodes = 0;
    uint8_t mMinCodeLength = 0;
    TraceFunc mTrace;
};
