#pragma once
// The save table's flat form: a 32-bit little-endian total length (counting its own 4 bytes), then
// every entry in ascending byte-wise key order as key, 0 byte, value, 0 byte. Keys and values are
// written up to their first 0 byte. Every read is bounded by the buffer length the caller hands in
// and by the table's own length field, so a damaged or hostile buffer can never be read past.

#include <cstdint>
#include <map>
#include <string>

// The persistent key/value table of a save file; std::string orders keys byte-wise.
using SaveTable = std::map<std::string, std::string>;

namespace STHelpers {

// The serialising buffer of every save path.
constexpr int32_t kSaveBufferBytes = 32768;

// Writes the table into `buffer`; false as soon as the next string with its terminator would reach
// `capacity` (the buffer is then partly written and unusable). On success the total length is in
// the buffer's first 4 bytes and in `*length`.
bool Serialize(const SaveTable& table, uint8_t* buffer, int32_t capacity, int32_t* length);

// Adds the entries of a flat table of `length` bytes to `*table`; a key already present keeps its
// value. False when the table is damaged (length field beyond the buffer, a key without a value, a
// string without its terminator); entries read before the damage stay added.
bool DeSerialize(SaveTable* table, const uint8_t* buffer, int32_t length, bool flag = false);

// Copies `count` bytes to `buffer` at `*position` and advances it when position + count is below
// `capacity`; otherwise false and nothing changes.
bool write_bytes(int32_t* position, uint8_t* buffer, int32_t capacity, const void* source,
                 int32_t count);

// Reads the 0-terminated string at `*position` into `*text`, looking no further than `end`.
// Returns the bytes consumed (length + 1) and advances the position, or 0 when no terminator lies
// before `end` (nothing changes then).
int32_t read_string(int32_t* position, const uint8_t* buffer, int32_t end, std::string* text);

}  // namespace STHelpers
