#pragma once
// The scene builder's record writer: little-endian words and fixed text fields appended to a
// growing block; record sizes are patched in once known.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gbsbuild {

// Little-endian words appended to a growing block; sizes are patched once known.
class GbsWriter {
public:
    size_t Size() const { return mBytes.size(); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            mBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Text(const std::string& text, size_t field) {
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        mBytes.insert(mBytes.end(), field - text.size(), 0);
    }
    void Pad4() {
        while (mBytes.size() % 4 != 0) {
            mBytes.push_back(0);
        }
    }
    void Patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            mBytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    void Append(const GbsWriter& other) {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
    }
    const std::vector<uint8_t>& Data() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

}  // namespace gbsbuild
