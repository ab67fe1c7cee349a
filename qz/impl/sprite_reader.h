#pragma once
// Readers of the sprite file (".spr.msb", an msb archive beginning with its version text "2.0"):
// the header, then the tiles as one block of bytes, the frame records and the definitions. They
// touch no GL, so the file can be checked without a context.
//
// The file comes from packages: every count is trusted for nothing. Arrays grow as their bytes
// arrive, so a damaged count ends in x_eof instead of a huge allocation, and frames must lie
// within the tiles and definitions within the frames. Bad values raise mv::x_data through the
// failure sink, naming the function and "qz/impl/renderer"; short data raises x_eof.

#include <string>
#include <vector>

#include "morvane/float_types.h"
#include "qz/sprite_types.h"

namespace mv {
class msb_reader;
}

namespace qz {
namespace renderer_detail {

// The only tile layout there is (spelled so in every file).
constexpr const char* kSpriteVertexTag = "unigned char tile_x, tile_y, tile_u, tile_v;";
constexpr int kSpriteVertexSize = 4;

// Reads the ten header values; fails on a version other than "2.0", an empty atlas name, a count
// below 1 or a tile side below 2. The vertex tag and size are the caller's to check.
void read_sprites_header(mv::msb_reader& ar, int& palette_size, std::string& vertex_tag,
                         int& vertex_size, int& num_vertices, int& num_frames, int& num_sprites,
                         mv::float2& tile_size, std::string& atlas);

// Reads the body with the header's counts into the three arrays (replacing their contents). A
// frame with base < 0, num <= 0 or tiles past the last fails as soon as it is read; a definition
// whose frames are not all in the file fails likewise.
void read_sprites(mv::msb_reader& ar, std::vector<sprite_vert>* tiles, int num_tiles,
                  std::vector<sprite_frame>* frames, int num_frames, std::vector<sprite_def>* defs,
                  int num_defs);

// base >= 0 and num > 0.
bool validate_sprite_frame(const sprite_frame& frame);
// Every definition passes; the frame range is checked against the file by read_sprites.
bool validate_sprite_def(const sprite_def& def);

// A whole sprite file in memory.
struct sprite_file {
    int palette_size = 0;
    std::string atlas;
    mv::float2 tile_size{0.0f, 0.0f};
    std::vector<sprite_vert> tiles;
    std::vector<sprite_frame> frames;
    std::vector<sprite_def> defs;
};

// Header, layout check (a tag or size other than the one layout is refused as x_data), body.
sprite_file read_sprite_file(mv::msb_reader& ar);

}  // namespace renderer_detail

// Reads n tiles as one block of n x 4 bytes; the element name is not used.
void read_sequence(mv::msb_reader& ar, sprite_vert* tiles, unsigned long n, const char* element);

}  // namespace qz
