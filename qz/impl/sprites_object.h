#pragma once
// The sprite objects' state, shared by the qz library's .cpp files (and its tests) only.

#include <cstdint>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "qz/sprites.h"

namespace qz {

struct sprites {
    boost::shared_ptr<renderer> owner;
    boost::shared_ptr<uint32_t> atlas;
    boost::shared_ptr<uint32_t> vertex_buffer;
    std::vector<sprite_frame> frames;
    std::vector<sprite> defs;
    mv::float2 tile_size{0.0f, 0.0f};
    float atlas_width = 0.0f;
    float atlas_height = 0.0f;
    int32_t palette_size = 0;
};

struct sprites_palette {
    boost::shared_ptr<renderer> owner;
    boost::shared_ptr<uint32_t> texture;
    float width = 0.0f;
    float height = 0.0f;
};

struct sprite_map {
    sprite_map() = default;
    // Entries first, then the files, then a flush so GL has let go of their buffers.
    ~sprite_map();
    sprite_map(const sprite_map&) = delete;
    sprite_map& operator=(const sprite_map&) = delete;

    boost::shared_ptr<renderer> owner;
    sprite_id_function id_function;
    std::vector<boost::shared_ptr<sprites>> files;
    std::map<uint32_t, sprite> entries;
};

// The six vertices of one tile, 24 bytes each (tile bytes as floats, then the corner).
void expand_sprite_tile(const sprite_vert& tile, float out[36]);

}  // namespace qz
