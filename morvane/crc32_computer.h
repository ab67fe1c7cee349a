#pragma once
// Incremental CRC-32 (see crc32.h): feeding bytes in pieces gives the value of feeding them at
// once.

#include <cstdint>

#include "morvane/crc32.h"

namespace mv {

class crc32_computer final {
public:
    void reset() { mRunning = 0; }
    void process_bytes(const void* data, unsigned long length) {
        mRunning = detail::crc32_update(mRunning, data, length);
    }
    crc32 current_value() const { return crc32(mRunning); }

private:
    uint32_t mRunning = 0;
};

}  // namespace mv
