/*
 * Computes the checksum one byte at a time through a table built at compile time, with the text
 * overloads ending in the same loop. The running value is itself the result, so a finished value
 * can be passed back in to continue.
 */
#include "morvane/crc32.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace mv {

namespace {

constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int step = 0; step < 8; ++step) {
            // Bits leave at the low end. For i = 128, seven plain shifts give 1 and the eighth
            // step gives 0xEDB88320.
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = make_table();
static_assert(kTable[1] == 0x77073096u && kTable[128] == 0xEDB88320u);

}  // namespace

namespace detail {
uint32_t crc32_update(uint32_t running, const void* data, unsigned long length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (unsigned long i = 0; i < length; ++i) {
        // Entry 0 is 0, so zero bytes at the start of an input leave a running value of 0
        // unchanged.
        running = (running >> 8) ^ kTable[(running ^ bytes[i]) & 0xFFu];
    }
    return running;
}
}  // namespace detail

crc32 compute_crc32(const void* data, unsigned long length) {
    return crc32(detail::crc32_update(0, data, length));
}

crc32 compute_crc32(const char* text) {
    return compute_crc32(text, std::strlen(text));
}

crc32 compute_crc32(const std::string& text) {
    return compute_crc32(text.data(), text.size());
}

std::string to_string(const crc32& crc) {
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned int>(crc.value));
    return text;
}

}  // namespace mv
