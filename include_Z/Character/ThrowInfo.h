#pragma once
// A small throw record of the data format. No character file holds one and the game never makes
// one; it has a reader and writer so the format stays complete. Copied as bytes.

#include <cstdint>
#include <type_traits>

#include "system/int_point_struct.h"

class BufferedWriter;
class ChunkReader;

class ThrowInfo final {
public:
    template <class V>
    void Fields(V& v) {
        v(mValue, 2);
        v(mByte2, 1);
        v(mByte1, 1);
        v(mByte3, 1);
        v(mValue2, 2);
        v(mFlags, 1);
        v(mPoint.x, 4);
        v(mPoint.y, 4);
    }

    bool ReadFromFile(ChunkReader& reader);
    void WriteToFile(BufferedWriter& writer) const;
    ThrowInfo DeepCopy() const { return *this; }

    // Bits of mFlags.
    static constexpr uint8_t kFlag1 = 0x01;  // first flag
    static constexpr uint8_t kFlag2 = 0x02;  // second flag

    uint16_t mValue = 0;
    uint8_t mByte1 = 0;
    uint8_t mByte2 = 0;
    int_point_struct mPoint;
    uint8_t mFlags = 0;
    uint8_t mByte3 = 0;
    uint16_t mValue2 = 0;
};

static_assert(std::is_trivially_copyable<ThrowInfo>::value && sizeof(ThrowInfo) == 16,
              "ThrowInfo is copied as bytes");
