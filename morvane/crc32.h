#pragma once
// CRC-32 values of the engine library: the reflected polynomial 0xEDB88320 with no initial and no
// final inversion, so the empty input gives 0 and values differ from zip's CRC-32. Names, cache
// entries and record tags store values of this form.

#include <cstdint>
#include <string>

namespace mv {

class crc32 final {
public:
    crc32() = default;
    explicit crc32(uint32_t crc_value) : value(crc_value) {}

    bool empty() const { return value == 0; }
    explicit operator bool() const { return value != 0; }

    uint32_t value = 0;
};

inline bool operator==(const crc32& a, const crc32& b) {
    return a.value == b.value;
}
inline bool operator!=(const crc32& a, const crc32& b) {
    return a.value != b.value;
}
inline bool operator<(const crc32& a, const crc32& b) {
    return a.value < b.value;
}

crc32 compute_crc32(const void* data, unsigned long length);
// The bytes before the terminating NUL.
crc32 compute_crc32(const char* text);
crc32 compute_crc32(const std::string& text);

// Eight upper-case hexadecimal digits ("%08X").
std::string to_string(const crc32& crc);

namespace detail {
// Continues a running CRC value over `length` more bytes.
uint32_t crc32_update(uint32_t running, const void* data, unsigned long length);
}  // namespace detail

}  // namespace mv
