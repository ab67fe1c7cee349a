#pragma once
// Forward-only reader of RIFF chunk structures (little-endian: 4-byte tag, 4-byte size, data, one
// pad byte after odd sizes). It never seeks back: descend reads a chunk header, the caller reads or
// skips what it needs, ascend skips to the chunk's padded end. Positions count the bytes read or
// skipped since open. Failures go to the failure sink (x_data for a wrong tag or a reader beyond a
// chunk's end, x_eof for reading past a chunk, x_chunk_not_found for a failed search). Every
// reader comes from open() and is held by a shared pointer; chunk readers keep it alive.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/track_position_reader.h"

namespace mv {

class binary_reader;

namespace riff {

// The first character is the low byte, so a tag read as a little-endian u32 equals its code.
constexpr uint32_t make_id(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
// The four characters of a tag, low byte first.
std::string id_to_string(uint32_t id);

// A chunk header: offset is the position of the first data byte; size excludes the pad byte.
struct chunk {
    uint32_t id = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
};
// "RIFF" and "LIST" chunks: offset and size cover the data including the 4-byte type.
struct chunk_riff : chunk {
    uint32_t type = 0;
};
struct chunk_list : chunk {
    uint32_t type = 0;
};

class reader final : public boost::enable_shared_from_this<reader> {
public:
    explicit reader(binary_reader& source);
    explicit reader(const boost::shared_ptr<binary_reader>& source);
    reader(const reader&) = delete;
    reader& operator=(const reader&) = delete;

    uint64_t position() const { return mStream.position(); }
    track_position_reader& stream() { return mStream; }

private:
    track_position_reader mStream;
};

// The caller keeps `source` alive while the reader and its chunk readers are used.
boost::shared_ptr<reader> open(binary_reader& source);
boost::shared_ptr<reader> open(const boost::shared_ptr<binary_reader>& source);

uint32_t read_tag(reader& r);
// Raises x_data (xt_expected_tag, xt_got_tag) on a mismatch.
uint32_t read_tag(reader& r, uint32_t expected);
chunk descend(reader& r);
chunk descend(reader& r, uint32_t expected);
chunk_riff descend_riff(reader& r);
chunk_riff descend_riff(reader& r, uint32_t expected_form);
chunk_list descend_list(reader& r);
chunk_list descend_list(reader& r, uint32_t expected_type);
// Skips to the chunk's padded end; x_data when the reader is already beyond its end.
void ascend(reader& r, const chunk& c);
// Reads a header and skips that chunk; the identifier test comes after the skip.
chunk skip(reader& r);
chunk skip(reader& r, uint32_t expected);
// Bytes left in the chunk from the current position; x_data when beyond its end.
uint64_t left(reader& r, const chunk& c);
// An INFO text: size - 1 bytes (the terminating NUL stays unread); "" for size 0.
std::string read_info(reader& r, const chunk& c);
// Stream over the chunk's next c.size bytes; made while the reader stands at its first data byte.
boost::shared_ptr<binary_reader> data_reader(reader& r, const chunk& c);
// The first remaining sub-chunk of `parent` tagged `id`, reader at its first data byte. A sub-chunk
// whose header runs past the parent is x_data; the parent's end reached is x_chunk_not_found.
chunk find_descend(reader& r, const chunk& parent, uint32_t id);

// Reads exactly n bytes into *out (replacing its content). The buffer grows only as data arrives,
// so a size field from a file cannot make it allocate more than about twice what is really there.
void read_growing(binary_reader& source, uint64_t n, std::vector<char>* out);

}  // namespace riff
}  // namespace mv
