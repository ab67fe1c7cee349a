/*
 * Turns the key/value table into one flat byte block and back. Serialize reserves 4 bytes, appends
 * the strings through write_bytes and fills in the total last; DeSerialize takes that total as its
 * bound and pulls out pairs with read_string. Both helpers work on a position owned by the caller,
 * which moves only on success.
 */
#include "system/STHelpers.h"

#include <cstring>

namespace STHelpers {

bool write_bytes(int32_t* position, uint8_t* buffer, int32_t capacity, const void* source,
                 int32_t count) {
    // Summed in 64 bits so that a large count cannot wrap. The comparison keeps the last byte
    // unused: 4 bytes at position 0 need a capacity of at least 5.
    if (count < 0 || *position < 0 || int64_t{*position} + count >= capacity) {
        return false;
    }
    std::memcpy(buffer + *position, source, static_cast<size_t>(count));
    *position += count;
    return true;
}

int32_t read_string(int32_t* position, const uint8_t* buffer, int32_t end, std::string* text) {
    if (*position < 0 || *position >= end) {
        return 0;
    }
    const uint8_t* start = buffer + *position;
    const void* terminator = std::memchr(start, 0, static_cast<size_t>(end - *position));
    if (terminator == nullptr) {
        return 0;
    }
    const int32_t size = static_cast<int32_t>(static_cast<const uint8_t*>(terminator) - start);
    text->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(size));
    *position += size + 1;
    // An empty string gives 1, which leaves 0 free to mean failure.
    return size + 1;
}

namespace {

// Strings go out as C strings: a byte string with an inner 0 would split into two entries on
// reading.
bool WriteString(int32_t* position, uint8_t* buffer, int32_t capacity, const std::string& text) {
    return write_bytes(position, buffer, capacity, text.c_str(),
                       static_cast<int32_t>(std::strlen(text.c_str())) + 1);
}

}  // namespace

bool Serialize(const SaveTable& table, uint8_t* buffer, int32_t capacity, int32_t* length) {
    int32_t position = 0;
    const int32_t placeholder = 0;
    if (!write_bytes(&position, buffer, capacity, &placeholder, 4)) {
        return false;
    }
    for (const auto& [key, value] : table) {
        if (!WriteString(&position, buffer, capacity, key) ||
            !WriteString(&position, buffer, capacity, value)) {
            return false;
        }
    }
    // The position counts the 4 reserved bytes too: a single pair A, 1 makes 4 + 2 + 2 = 8, stored
    // as 8, 0, 0, 0.
    const uint32_t total = static_cast<uint32_t>(position);
    const uint8_t bytes[4] = {static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8),
                              static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24)};
    std::memcpy(buffer, bytes, 4);
    *length = position;
    return true;
}

bool DeSerialize(SaveTable* table, const uint8_t* buffer, int32_t length, bool /*flag*/) {
    if (length < 4) {
        return false;
    }
    const int32_t total =
        static_cast<int32_t>(uint32_t{buffer[0]} | uint32_t{buffer[1]} << 8 |
                             uint32_t{buffer[2]} << 16 | uint32_t{buffer[3]} << 24);
    // 4 is the total of an empty table. The comparison is signed, so a field with its top bit set
    // also ends here, with nothing added.
    if (total <= 4) {
        return true;
    }
    if (total > length) {
        return false;
    }
    int32_t position = 4;
    std::string key;
    std::string value;
    while (true) {
        if (read_string(&position, buffer, total, &key) == 0 || position >= total ||
            read_string(&position, buffer, total, &value) == 0) {
            return false;
        }
        table->emplace(key, value);
        if (position >= total) {
            return true;
        }
    }
}

}  // namespace STHelpers
