#pragma once
// Full-colour sprites of the qz renderer. A qz::sprites is one loaded sprite file: its atlas
// texture (shared by name through the renderer's atlas cache), one GL vertex buffer holding every
// tile pre-expanded into two triangles (six 24-byte vertices: the tile's four bytes as floats,
// then the quad corner), its frame records and one qz::sprite per definition. A frame draws as
// one contiguous glDrawArrays. A qz::sprite_map gathers the sprites of several files under 32-bit
// ids made from their names (the first sprite added under an id stays). Palette pictures hold one
// palette per row for the palettised technique.
//
// Objects are shared and read-only after reading; each holds its renderer. A qz::sprite is valid
// while its qz::sprites lives. Main thread only, with the renderer's context current.
// Failures: the file readers' (qz/impl/sprite_reader.h); a renderer without a resource callback or
// a map without an id function raises boost::bad_function_call; a missing picture is the
// resource callback's and the file layer's failure.

#include <cstdint>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/float_types.h"
#include "morvane/name.h"
#include "qz/sprite_types.h"

namespace mv {
class binary_reader;
}

namespace qz {

class renderer;
struct sprites;
struct sprites_palette;
struct sprite_map;

struct sprite {
    const sprites* owner = nullptr;
    mv::name name;
    const sprite_frame* frames = nullptr;
    int32_t num_frames = 0;
    int32_t loop_start = 0;
    int32_t loop_end = 0;
    uint32_t vertex_buffer = 0;
};

typedef boost::function<uint32_t(const char* name)> sprite_id_function;

boost::shared_ptr<sprites> read_sprites(const boost::shared_ptr<renderer>& r,
                                        mv::binary_reader& reader);
boost::shared_ptr<sprites_palette> read_sprites_palette(const boost::shared_ptr<renderer>& r,
                                                        const std::string& name);
// Empty when the file has no sprite of that name (names compare case-insensitively); the result
// keeps the file alive.
boost::shared_ptr<sprite> bind_sprite(const boost::shared_ptr<sprites>& s, const mv::name& name);

int num_frames(const sprite& s);
int loop_start(const sprite& s);
int loop_end(const sprite& s);
// `repeat` of frame i; 0 for an index outside the sprite's frames.
int get_repeat(const sprite& s, int i);
int num_palette_entries(const sprites& s);
int num_palette_entries(const sprites_palette& p);

// The atlas parameters of the current program.
void set_sprites(renderer& r, const sprites& s);
void set_sprites_palette(renderer& r, const sprites_palette& p);
void set_draw_mode_sprites(renderer& r);
void set_draw_mode_palettized_sprites(renderer& r);
// Draws frame i; nothing for an index outside the sprite's frames.
void draw_sprite(renderer& r, const sprite& s, int i);

boost::shared_ptr<sprite_map> create_sprite_map(const boost::shared_ptr<renderer>& r,
                                                const sprite_id_function& id_function);
void add_sprites(sprite_map& map, const boost::shared_ptr<sprites>& s);
// Sets the atlas parameters and draws frame i of the sprite under `id`; nothing at all (no
// parameter, no GL call) when the map has no such id.
void draw_sprite(sprite_map& map, uint32_t id, int i);
// Whether the map holds a sprite under `id`.
bool has_sprite(const sprite_map& map, uint32_t id);

// Line drawing is not provided: each reports "Stubbed Abort" and ends the process.
void set_draw_mode_lines(renderer& r);
void set_line_color(renderer& r, const mv::float4& colour);
void draw_line_list(renderer& r, const mv::float3* points, int n);

}  // namespace qz
