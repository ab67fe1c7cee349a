#include "tools/huffman/HuffmanDecoder.h"

#include "system/ChunkReader.h"

namespace {

// Bits of a code in leading-one form (the position of its top bit).
int CodeLength(uint32_t code) {
    return 31 - __builtin_clz(code);
}

// The next bit of the stream; false at its end.
bool ReadBit(HuffmanDecoder::DecodeInfo_struct& info, uint32_t* bit) {
    const std::vector<uint8_t>& data = *info.mData;
    if (info.mBitMask == 0) {
        if (static_cast<size_t>(info.mByteIndex) + 1 >= data.size()) {
            return false;
        }
        ++info.mByteIndex;
        info.mCurrentByte = data[info.mByteIndex];
        info.mBitMask = 0x80;
    } else if (info.mByteIndex >= data.size()) {
        return false;
    }
    *bit = (info.mCurrentByte & info.mBitMask) != 0 ? 1 : 0;
    info.mBitMask = static_cast<uint8_t>(info.mBitMask >> 1);
    return true;
}

}  // namespace

HuffmanDecoder::DecodeInfo_struct::DecodeInfo_struct(const std::vector<uint8_t>& data)
    : mCurrentByte(data.empty() ? 0 : data.front()), mData(&data) {}

HuffmanDecoder::HuffmanDecoder(TraceFunc trace) : mTrace(trace) {}

void HuffmanDecoder::Clear() {
    mCodes.fill(kNoCode);
    mSymbols.fill(0);
    mNumCodes = 0;
}

bool HuffmanDecoder::ReadFromFile(ChunkReader& reader) {
    Clear();
    for (int i = 0; i < 256; ++i) {
        uint32_t code = 0;
        if (reader.Read(&code, 4) != 4) {
            mTrace("Huffman table refused: it ends at value %d\n", i);
            Clear();
            return false;
        }
        if (code == kNoCode) {
            continue;
        }
        if (code <= 1) {
            mTrace("Huffman table refused: value %u for byte %d is no code\n", code, i);
            Clear();
            return false;
        }
        int slot = 0;
        while (slot < mNumCodes && mCodes[static_cast<size_t>(slot)] <= code) {
            ++slot;
        }
        for (int later = mNumCodes; later > slot; --later) {
            mCodes[static_cast<size_t>(later)] = mCodes[static_cast<size_t>(later - 1)];
            mSymbols[static_cast<size_t>(later)] = mSymbols[static_cast<size_t>(later - 1)];
        }
        mCodes[static_cast<size_t>(slot)] = code;
        mSymbols[static_cast<size_t>(slot)] = static_cast<uint8_t>(i);
        ++mNumCodes;
    }
    if (!IsPrefixCode()) {
        mTrace("Huffman table refused: one code begins another\n");
        Clear();
        return false;
    }
    mMinCodeLength = static_cast<uint8_t>(CodeLength(mCodes[0]));
    mTrace("Min code length %d\n", mMinCodeLength);
    return true;
}

bool HuffmanDecoder::IsPrefixCode() const {
    for (int a = 0; a < mNumCodes; ++a) {
        const uint32_t shorter = mCodes[static_cast<size_t>(a)];
        // Ascending order puts every code of the same or a greater length after `shorter`.
        for (int b = a + 1; b < mNumCodes; ++b) {
            const uint32_t longer = mCodes[static_cast<size_t>(b)];
            if ((longer >> (CodeLength(longer) - CodeLength(shorter))) == shorter) {
                return false;
            }
        }
    }
    return true;
}

bool HuffmanDecoder::Decode(DecodeInfo_struct& info, uint8_t* symbol) const {
    // Byte indices are 32-bit: a larger stream cannot be walked safely.
    if (mNumCodes == 0 || info.mData == nullptr || info.mData->size() > UINT32_MAX) {
        return false;
    }
    // Codes are sorted and prefix-free, so the slot only moves forwards and each call reads
    // exactly the bits of one code; a value past the last code matches nothing.
    uint64_t value = 1;
    int slot = 0;
    while (value != mCodes[static_cast<size_t>(slot)]) {
        uint32_t bit = 0;
        if (!ReadBit(info, &bit)) {
            return false;
        }
        value = value * 2 + bit;
        while (slot < mNumCodes && mCodes[static_cast<size_t>(slot)] < value) {
            ++slot;
        }
        if (slot == mNumCodes) {
            return false;
        }
    }
    if (info.mBitMask == 0) {
        // At the end of the stream only the mask is reset; the next read then finds no bits.
        ++info.mByteIndex;
        if (info.mByteIndex < info.mData->size()) {
            info.mCurrentByte = (*info.mData)[info.mByteIndex];
        }
        info.mBitMask = 0x80;
    }
    *symbol = mSymbols[static_cast<size_t>(slot)];
    return true;
}

bool HuffmanDecoder::HasCodeFor(uint8_t byte) const {
    return GetCodeFor(byte) != kNoCode;
}

uint32_t HuffmanDecoder::GetCodeFor(uint8_t byte) const {
    for (int slot = 0; slot < mNumCodes; ++slot) {
        if (mCodes[static_cast<size_t>(slot)] != kNoCode &&
            mSymbols[static_cast<size_t>(slot)] == byte) {
            return mCodes[static_cast<size_t>(slot)];
        }
    }
    return kNoCode;
}
