/*
 * Builds the header that starts each record and finds such headers in raw bytes. record_tag and
 * write_record_header serve the writing side, while find_record_header scans a buffer with
 * is_header_prefix as its test.
 */
#include "morvane/impl/bundle/record_header.h"

#include <algorithm>
#include <cstring>

#include "morvane/binary_writer.h"
#include "morvane/crc32.h"

namespace mv {
namespace bundle_detail {

namespace {
const char kRecordMagic[] = "Chunk2.0";

bool is_tag_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether the n bytes at p (n <= 16) are the start of a record header.
bool is_header_prefix(const char* p, size_t n) {
    // With n at 8 or less the digit range below is empty, so matching magic bytes alone are
    // enough.
    const size_t magic = std::min(n, kRecordMagicBytes);
    if (std::memcmp(p, kRecordMagic, magic) != 0) {
        return false;
    }
    return std::all_of(p + magic, p + n, is_tag_digit);
}
}  // namespace

std::string record_tag(const std::string& name) {
    return to_string(compute_crc32(name));
}

void write_record_header(binary_writer& out, const std::string& tag) {
    const std::string header = kRecordMagic + tag;
    write_bytes(out, header.data(), header.size());
}

// Reads 8 bytes unconditionally, so the caller must have that many.
bool is_record_magic(const char* bytes) {
    return std::memcmp(bytes, kRecordMagic, kRecordMagicBytes) == 0;
}

// With the five bytes "xxChu", memchr stops at 2, the three bytes left match the magic, and the
// result is 2 with *whole false.
size_t find_record_header(const char* bytes, size_t n, bool* whole) {
    for (size_t p = 0; p < n; ++p) {
        const void* next = std::memchr(bytes + p, kRecordMagic[0], n - p);
        if (!next) {
            break;
        }
        p = static_cast<size_t>(static_cast<const char*>(next) - bytes);
        const size_t available = std::min(n - p, kRecordHeaderBytes);
        if (is_header_prefix(bytes + p, available)) {
            *whole = available == kRecordHeaderBytes;
            return p;
        }
    }
    *whole = false;
    return n;
}

}  // namespace bundle_detail
}  // namespace mv
