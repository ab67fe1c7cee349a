/*
 * Reads a sprite archive into tiles, frames and definitions that refer to each other by index.
 * read_sprite_file runs the whole sequence: the header gives the counts, the vertex layout is
 * checked, and read_sprites then fills the arrays in file order. Each level is checked against the
 * one before it, frames against the tile count and definitions against the frame count. Failures
 * leave by exception, so a returned sprite_file has passed all these checks.
 */
#include "qz/impl/sprite_reader.h"

#include <algorithm>
#include <cstdint>

#include "morvane/archive_read.h"
#include "morvane/msb_reader.h"
#include "qz/impl/data_failure.h"

namespace qz {
namespace renderer_detail {

namespace {

constexpr const char* kSource = "qz/impl/renderer";

// Counts are stored as 8-byte sizes and used as their low 32 bits, signed.
int read_count(mv::msb_reader& ar) {
    // For example, a stored 0x100000005 is used as 5, and 0xFFFFFFFF as -1, which the header check
    // refuses.
    unsigned long size = 0;
    ar.read_size(size);
    return static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFul));
}

// Records grow in pieces of this many, so memory follows the bytes that actually arrive.
constexpr int kGrowRecords = 1 << 16;

}  // namespace

void read_sprites_header(mv::msb_reader& ar, int& palette_size, std::string& vertex_tag,
                         int& vertex_size, int& num_vertices, int& num_frames, int& num_sprites,
                         mv::float2& tile_size, std::string& atlas) {
    std::string version;
    mv::read(ar, version);
    if (version != "2.0") {
        fail_data("read_sprites_header", kSource, __LINE__);
    }
    mv::read(ar, atlas);
    if (atlas.empty()) {
        fail_data("read_sprites_header", kSource, __LINE__);
    }
    // Stored as a plain int, unlike the counts below, which go through read_count.
    ar.read(palette_size);
    mv::read(ar, vertex_tag);
    vertex_size = read_count(ar);
    num_vertices = read_count(ar);
    num_frames = read_count(ar);
    num_sprites = read_count(ar);
    // The tile sides are stored as counts and checked as integers, then converted to floats once
    // they are known to be at least 2.
    const int tile_width = read_count(ar);
    const int tile_height = read_count(ar);
    if (num_vertices < 1 || num_frames < 1 || num_sprites < 1 || tile_width < 2 ||
        tile_height < 2) {
        fail_data("read_sprites_header", kSource, __LINE__);
    }
    tile_size = mv::float2{static_cast<float>(tile_width), static_cast<float>(tile_height)};
}

bool validate_sprite_frame(const sprite_frame& frame) {
    return frame.base >= 0 && frame.num > 0;
}

bool validate_sprite_def(const sprite_def&) {
    return true;
}

void read_sprites(mv::msb_reader& ar, std::vector<sprite_vert>* tiles, int num_tiles,
                  std::vector<sprite_frame>* frames, int num_frames, std::vector<sprite_def>* defs,
                  int num_defs) {
    tiles->clear();
    frames->clear();
    defs->clear();
    // Takes 100000 tiles as one piece of 65536 and one of 34464. A count of zero or less skips the
    // loop and leaves the array empty.
    while (static_cast<int>(tiles->size()) < num_tiles) {
        const size_t done = tiles->size();
        const size_t piece = std::min<size_t>(num_tiles - done, kGrowRecords);
        tiles->resize(done + piece);
        // Reads straight into the elements just added by resize, so a full piece is one read of
        // 262144 bytes.
        read_sequence(ar, tiles->data() + done, piece, "tiles");
    }
    for (int i = 0; i < num_frames; ++i) {
        sprite_frame f;
        ar.read(f.base);
        ar.read(f.num);
        ar.read(f.repeat);
        ar.read(f.center_x);
        ar.read(f.center_y);
        if (!validate_sprite_frame(f)) {
            fail_data("validate_sprite_frame", kSource, __LINE__);
        }
        // A frame's tiles must exist: drawing reads them straight from the vertex buffer.
        if (static_cast<int64_t>(f.base) + f.num > num_tiles) {
            fail_data("read_sprites", kSource, __LINE__);
        }
        // The end of the frame's range was summed in 64 bits: base 2147483647 with num 1 would
        // overflow an int and could slip past the comparison.
        frames->push_back(f);
    }
    for (int i = 0; i < num_defs; ++i) {
        sprite_def d;
        mv::read(ar, d.name);
        ar.read(d.first_frame);
        ar.read(d.num_frames);
        ar.read(d.loop_start);
        ar.read(d.loop_end);
        // The range may end exactly at the last frame: with 10 frames in the file, first_frame 8
        // and num_frames 2 pass, while 8 and 3 fail. A definition with no frames is accepted. The
        // sum is widened for the same reason as for frames.
        if (!validate_sprite_def(d) || d.first_frame < 0 || d.num_frames < 0 ||
            static_cast<int64_t>(d.first_frame) + d.num_frames > num_frames) {
            fail_data("read_sprites", kSource, __LINE__);
        }
        defs->push_back(std::move(d));
    }
}

sprite_file read_sprite_file(mv::msb_reader& ar) {
    sprite_file file;
    std::string tag;
    int vertex_size = 0;
    int num_vertices = 0;
    int num_frames = 0;
    int num_sprites = 0;
    read_sprites_header(ar, file.palette_size, tag, vertex_size, num_vertices, num_frames,
                        num_sprites, file.tile_size, file.atlas);
    // Must come before the body: read_sprites copies tiles as raw 4-byte records, so another
    // layout would shift everything read after them.
    if (tag != kSpriteVertexTag || vertex_size != kSpriteVertexSize) {
        fail_data("read_sprite_file", kSource, __LINE__);
    }
    read_sprites(ar, &file.tiles, num_vertices, &file.frames, num_frames, &file.defs, num_sprites);
    return file;
}

}  // namespace renderer_detail

// Copies the bytes over the structs without converting fields, which works only while sprite_vert
// is plain bytes with no padding.
void read_sequence(mv::msb_reader& ar, sprite_vert* tiles, unsigned long n, const char*) {
    ar.read_array(reinterpret_cast<unsigned char*>(tiles), n * sizeof(sprite_vert));
}

}  // namespace qz
