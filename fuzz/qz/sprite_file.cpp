// The sprite file reader over arbitrary bytes. Ending with x_data (a bad value) or x_eof (short
// data) is the documented result; a tile layout other than the one there is would stop the game,
// so it ends the run here. Anything else that escapes, or a frame or sprite outside the file's
// arrays, is a bug.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "qz/impl/sprite_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace rd = qz::renderer_detail;
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    mv::msb_reader ar(source);
    try {
        int palette_size = 0;
        std::string tag;
        int vertex_size = 0;
        int num_vertices = 0;
        int num_frames = 0;
        int num_sprites = 0;
        mv::float2 tile_size{};
        std::string atlas;
        rd::read_sprites_header(ar, palette_size, tag, vertex_size, num_vertices, num_frames,
                                num_sprites, tile_size, atlas);
        if (tag != rd::kSpriteVertexTag || vertex_size != rd::kSpriteVertexSize) {
            return 0;
        }
        std::vector<qz::sprite_vert> tiles;
        std::vector<qz::sprite_frame> frames;
        std::vector<qz::sprite_def> defs;
        rd::read_sprites(ar, &tiles, num_vertices, &frames, num_frames, &defs, num_sprites);
        FUZZ_CHECK(static_cast<int>(tiles.size()) == num_vertices);
        for (const qz::sprite_frame& f : frames) {
            FUZZ_CHECK(f.base >= 0 && f.num > 0 &&
                       static_cast<size_t>(f.base) + static_cast<size_t>(f.num) <= tiles.size());
        }
        for (const qz::sprite_def& d : defs) {
            FUZZ_CHECK(d.first_frame >= 0 && d.num_frames >= 0 &&
                       static_cast<size_t>(d.first_frame) + static_cast<size_t>(d.num_frames) <=
                           frames.size());
        }
    } catch (const mv::x_data&) {
    } catch (const mv::x_eof&) {
    }
    return 0;
}
