#pragma once
// DDS textures read level by level: dds_open reads and checks the header and decodes one of twelve
// pixel formats (0..4 DXT1..DXT5 in 4x4 blocks of 8 or 16 bytes, 5 A8R8G8B8, 6 A4R4G4B4,
// 7 A1R5G5B5, 8 R8G8B8, 9 X1R5G5B5, 10 R5G6B5, 11 8-bit); the levels follow largest first, each
// as big as dds_next_mipmap_size says, which never exceeds the size of level 0. A malformed
// header raises x_data (a truncated one x_eof); a level the stream holds less of than the header
// claims raises x_data. An open stream belongs to one thread.

#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace mv {

class binary_reader;
class dds_read_wrapper;

// The caller's handle of an open stream; copies share the reading state.
struct dds_read_info {
    boost::shared_ptr<dds_read_wrapper> state;
    // Level 0 as the header gives it.
    int width = 0;
    int height = 0;
    int format = 0;
    // At least 1.
    int mipmap_count = 0;
    // When not 0, the byte size of every level.
    uint32_t fixed_level_size = 0;
};

// Leaves the stream at the first byte of level 0. The caller keeps `reader` alive while reading.
dds_read_info dds_open(binary_reader& reader);
dds_read_info dds_open(const boost::shared_ptr<binary_reader>& reader);

int dds_next_mipmap_size(const dds_read_info& info);
// For compressed formats level 0 reports the dimensions rounded up to multiples of 4.
int dds_next_mipmap_width(const dds_read_info& info);
int dds_next_mipmap_height(const dds_read_info& info);
// Reads the next level into `dest` (back to back when `dest_pitch` is 0 or the source row length,
// else one source row every `dest_pitch` bytes) and steps on; true when a further level follows.
// The second argument is unused.
bool dds_read_next_mipmap(dds_read_info& info, int, void* dest, int dest_pitch);
// Bits per pixel of a format index; -1 outside 0..11.
int dds_format_bpp(int format);

}  // namespace mv
