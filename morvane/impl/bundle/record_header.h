#pragma once
// The record header of the file bundle stream: "Chunk2.0" and the file's tag, the CRC-32 of its
// name as eight upper-case hexadecimal digits.

#include <cstddef>
#include <string>

namespace mv {

class binary_writer;

namespace bundle_detail {

constexpr size_t kRecordMagicBytes = 8;
constexpr size_t kRecordTagBytes = 8;
constexpr size_t kRecordHeaderBytes = kRecordMagicBytes + kRecordTagBytes;

// The tag of a file name, hashed as given.
std::string record_tag(const std::string& name);
// Writes the 16 header bytes of a record of the file with `tag`.
void write_record_header(binary_writer& out, const std::string& tag);
// Whether the first 8 bytes at `bytes` are the record magic.
bool is_record_magic(const char* bytes);

// Where a record header may begin in [bytes, bytes + n): the offset of the first whole header,
// or of a header prefix running to the end (which more bytes could complete); n when there is
// neither. `whole` tells which of the two was found.
size_t find_record_header(const char* bytes, size_t n, bool* whole);

}  // namespace bundle_detail
}  // namespace mv
