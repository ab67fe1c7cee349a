/*
 * Writes length-prefixed text and fills in lengths afterwards.
 */
#include "platformd/wire/WireWriter.h"

void WireWriter::Text(const std::string& value) {
    U32(static_cast<uint32_t>(value.size()));
    mBytes.insert(mBytes.end(), value.begin(), value.end());
}

// The four bytes must already exist; nothing grows here.
void WireWriter::PatchU32(size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        mBytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
