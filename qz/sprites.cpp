/*
 * Turns a sprite file into GL objects and draws its frames. read_sprites parses the records,
 * obtains the atlas picture through a weak cache on the renderer, expands the tiles into one
 * vertex buffer and builds sprite records that point into the loaded frame array. To draw, a
 * caller picks a draw mode, sets the atlas (and palette) parameters, then calls draw_sprite. A
 * sprite map does the atlas step itself, after finding the sprite by id. The parameter and draw
 * functions return quietly while the renderer has no program parameters.
 */
#include "qz/sprites.h"

#include <cstdlib>
#include <cstring>

#include <boost/exception/errinfo_file_name.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/msb_reader.h"
#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/impl/sprite_reader.h"
#include "qz/impl/sprites_object.h"
#include "qz/render_state.h"
#include "qz/shader_params.h"
#include "system/DDS/Posix/DDSTexture.h"
#include "system/ZOutput.h"

namespace qz {

namespace {

constexpr int kVerticesPerTile = 6;
// Six floats of four bytes. draw_sprite uses this as its vertex stride, so it must change together
// with the six values expand_sprite_tile writes.
constexpr int kSpriteVertexBytes = 24;

// A cached picture while some holder keeps it, else the picture loaded through the resource
// callback and remembered (weakly) under its name.
texture_info load_cached_picture(renderer& r, std::map<std::string, texture_info>* cache,
                                 const std::string& name, const char* type,
                                 boost::shared_ptr<uint32_t>* texture) {
    const auto found = cache->find(name);
    // An entry can outlive its texture, since the cache holds it weakly. When lock gives nothing,
    // the picture is loaded again and the entry overwritten.
    if (found != cache->end()) {
        *texture = found->second.texture.lock();
        if (*texture) {
            return found->second;
        }
    }
    const boost::shared_ptr<mv::input_file> file = r.resources(name.c_str(), type);
    if (!file) {
        MV_FAIL(mv::x_file_open()) << boost::errinfo_file_name(name);
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    const DDSTextureResult loaded = gfxLoadDDSTexture(*reader, file->size());
    texture_info info;
    // The returned record does not keep the texture alive; the strong reference goes out through
    // `texture`, which the caller must hold.
    info.texture = loaded.handle;
    info.width = loaded.width;
    info.height = loaded.height;
    (*cache)[name] = info;
    *texture = loaded.handle;
    return info;
}

[[noreturn]] void abort_stub() {
    ZOutputFunc("Stubbed Abort\r\n");
    std::abort();
}

}  // namespace

// Writes six vertices that repeat the tile's four values and differ in their corner alone. For a
// tile of 2, 1, 5, 3 the third vertex, out[12] to out[17], is 2, 1, 5, 3, 1, 1.
void expand_sprite_tile(const sprite_vert& tile, float out[36]) {
    static const float kCorners[kVerticesPerTile][2] = {{0, 0}, {0, 1}, {1, 1},
                                                        {0, 0}, {1, 1}, {1, 0}};
    for (int v = 0; v < kVerticesPerTile; ++v) {
        float* vertex = out + v * 6;
        vertex[0] = tile.tile_x;
        vertex[1] = tile.tile_y;
        vertex[2] = tile.tile_u;
        vertex[3] = tile.tile_v;
        vertex[4] = kCorners[v][0];
        vertex[5] = kCorners[v][1];
    }
}

boost::shared_ptr<sprites> read_sprites(const boost::shared_ptr<renderer>& r,
                                        mv::binary_reader& reader) {
    mv::msb_reader ar(reader);
    renderer_detail::sprite_file file = renderer_detail::read_sprite_file(ar);

    const boost::shared_ptr<sprites> made = boost::make_shared<sprites>();
    const texture_info atlas =
        load_cached_picture(*r, &r->atlas_cache, file.atlas, "atlas", &made->atlas);

    // Expanded in memory first: GL may refuse to map, and the upload is one call either way.
    const size_t tile_bytes = kVerticesPerTile * kSpriteVertexBytes;
    std::vector<float> vertices(file.tiles.size() * kVerticesPerTile * 6);
    for (size_t i = 0; i < file.tiles.size(); ++i) {
        expand_sprite_tile(file.tiles[i], vertices.data() + i * kVerticesPerTile * 6);
    }
    // The upload after this names no buffer and goes to whatever is bound to GL_ARRAY_BUFFER, so
    // alloc_buffer has to leave the new buffer bound.
    made->vertex_buffer =
        alloc_buffer(GL_ARRAY_BUFFER, static_cast<int64_t>(file.tiles.size() * tile_bytes));
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);

    made->owner = r;
    // The frames must reach their final place before the loop below, because the sprites take
    // pointers into this array. Resizing it later would leave them dangling.
    made->frames = std::move(file.frames);
    made->tile_size = file.tile_size;
    made->atlas_width = static_cast<float>(atlas.width);
    made->atlas_height = static_cast<float>(atlas.height);
    made->palette_size = file.palette_size;
    made->defs.reserve(file.defs.size());
    for (const sprite_def& d : file.defs) {
        sprite s;
        // A plain pointer back to the set that stores this sprite; an owning one would make a
        // cycle and keep the set alive forever.
        s.owner = made.get();
        s.name = d.name;
        // Frame indices become relative to the sprite here: with first_frame 4 and num_frames 3,
        // its frames 0 to 2 are records 4 to 6 of the file.
        s.frames = made->frames.data() + d.first_frame;
        s.num_frames = d.num_frames;
        s.loop_start = d.loop_start;
        s.loop_end = d.loop_end;
        s.vertex_buffer = *made->vertex_buffer;
        made->defs.push_back(s);
    }
    return made;
}

boost::shared_ptr<sprites_palette> read_sprites_palette(const boost::shared_ptr<renderer>& r,
                                                        const std::string& name) {
    const boost::shared_ptr<sprites_palette> made = boost::make_shared<sprites_palette>();
    const texture_info info =
        load_cached_picture(*r, &r->palette_cache, name, "palette", &made->texture);
    made->owner = r;
    made->width = static_cast<float>(info.width);
    made->height = static_cast<float>(info.height);
    return made;
}

boost::shared_ptr<sprite> bind_sprite(const boost::shared_ptr<sprites>& s, const mv::name& name) {
    for (sprite& candidate : s->defs) {
        if (candidate.name == name) {
            // Shares ownership with the whole set while pointing at one member, so no sprite is
            // copied and the set lives as long as the result.
            return boost::shared_ptr<sprite>(s, &candidate);
        }
    }
    return boost::shared_ptr<sprite>();
}

int num_frames(const sprite& s) {
    return s.num_frames;
}

int loop_start(const sprite& s) {
    return s.loop_start;
}

int loop_end(const sprite& s) {
    return s.loop_end;
}

int get_repeat(const sprite& s, int i) {
    return i >= 0 && i < s.num_frames ? s.frames[i].repeat : 0;
}

int num_palette_entries(const sprites& s) {
    return s.palette_size;
}

// Rows of the palette picture, whereas the overload above returns the count stored in the sprite
// file.
int num_palette_entries(const sprites_palette& p) {
    return static_cast<int>(p.height);
}

void set_sprites(renderer& r, const sprites& s) {
    shader_params_instance* p = r.program_params.get();
    if (p == nullptr) {
        return;
    }
    namespace sp = shader_params;
    const float aw = s.atlas_width;
    const float ah = s.atlas_height;
    // For 17 by 17 tiles in a 256 wide atlas, the model-space size is 16 while the texture-space
    // width stays the full 17/256, about 0.066.
    set_float2(p, sp::gSpritesTileSizeInModelSpace.id, s.tile_size.x - 1.0f, s.tile_size.y - 1.0f);
    set_float2(p, sp::gSpritesTileSizeInTextureSpace.id, (1.0f / aw) * s.tile_size.x,
               (1.0f / ah) * s.tile_size.y);
    set_float4(p, sp::gSpritesTextureSizeInfo.id, aw, ah, 1.0f / aw, 1.0f / ah);
    set_texture(p, sp::gSpritesTexture.id, s.atlas.get());
}

void set_sprites_palette(renderer& r, const sprites_palette& palette) {
    shader_params_instance* p = r.program_params.get();
    if (p == nullptr) {
        return;
    }
    namespace sp = shader_params;
    set_texture(p, sp::gSpritesPalette.id, palette.texture.get());
    set_float4(p, sp::gSpritesPaletteSizeInfo.id, palette.width, palette.height,
               1.0f / palette.width, 1.0f / palette.height);
}

void set_draw_mode_sprites(renderer& r) {
    r.set_technique("Sprites");
    set_cull_none(r);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    r.draw_mode = 4;
    upload_lights(r, false);
}

void set_draw_mode_palettized_sprites(renderer& r) {
    r.set_technique("SpritesPalette");
    set_cull_none(r);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    r.draw_mode = 5;
}

void draw_sprite(renderer& r, const sprite& s, int i) {
    if (i < 0 || i >= s.num_frames || r.program_params == nullptr) {
        return;
    }
    const sprite_frame& f = s.frames[i];
    // The negated origin is stored ahead of upload_draw_values so that it counts for this draw; a
    // centre of (8, 4) gives (-8, -4, 0).
    set_float3(r.program_params.get(), shader_params::gSpritePosInModelSpace.id, -f.center_x,
               -f.center_y, 0.0f);
    upload_draw_values(r);
    gl::BindBuffer(GL_ARRAY_BUFFER, s.vertex_buffer);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kSpriteVertexBytes, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kSpriteVertexBytes,
                            reinterpret_cast<const void*>(16));
    // Frame records count in tiles and GL in vertices: base 10 and num 3 draw 18 vertices from
    // vertex 60.
    glDrawArrays(GL_TRIANGLES, f.base * kVerticesPerTile, f.num * kVerticesPerTile);
}

boost::shared_ptr<sprite_map> create_sprite_map(const boost::shared_ptr<renderer>& r,
                                                const sprite_id_function& id_function) {
    const boost::shared_ptr<sprite_map> map = boost::make_shared<sprite_map>();
    map->owner = r;
    map->id_function = id_function;
    return map;
}

sprite_map::~sprite_map() {
    // The entries point into the files' frames and owners, so they go before the files that keep
    // those alive.
    entries.clear();
    files.clear();
    glFlush();
}

void add_sprites(sprite_map& map, const boost::shared_ptr<sprites>& s) {
    map.files.push_back(s);
    for (const sprite& each : s->defs) {
        const uint32_t id = map.id_function(each.name.text.c_str());
        map.entries.emplace(id, each);
    }
}

void draw_sprite(sprite_map& map, uint32_t id, int i) {
    const auto found = map.entries.find(id);
    if (found == map.entries.end()) {
        return;
    }
    // Done on every successful lookup because successive draws may come from files with different
    // atlases. The draw mode is left to the caller.
    set_sprites(*map.owner, *found->second.owner);
    draw_sprite(*map.owner, found->second, i);
}

bool has_sprite(const sprite_map& map, uint32_t id) {
    return map.entries.count(id) != 0;
}

void set_draw_mode_lines(renderer&) {
    abort_stub();
}

void set_line_color(renderer&, const mv::float4&) {
    abort_stub();
}

void draw_line_list(renderer&, const mv::float3*, int) {
    abort_stub();
}

}  // namespace qz
