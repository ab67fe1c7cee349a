#pragma once
// The records of a sprite file as they stand in memory: a tile is four bytes (its column and row
// inside its frame, then its column and row in the atlas, all in tile steps); a frame is a run of
// consecutive tiles with its display time and origin; a definition names a run of consecutive
// frames. Frames and definitions refer to the file's arrays by index.

#include <cstdint>

#include "morvane/name.h"

namespace qz {

struct sprite_vert {
    uint8_t tile_x = 0;
    uint8_t tile_y = 0;
    uint8_t tile_u = 0;
    uint8_t tile_v = 0;
};
static_assert(sizeof(sprite_vert) == 4, "tiles are read as one block of bytes");

struct sprite_frame {
    int32_t base = 0;
    int32_t num = 0;
    int32_t repeat = 0;
    float center_x = 0.0f;
    float center_y = 0.0f;
};

struct sprite_def {
    mv::name name;
    int32_t first_frame = 0;
    int32_t num_frames = 0;
    int32_t loop_start = 0;
    int32_t loop_end = 0;
};

}  // namespace qz
