// The sprite file reader over arbitrary bytes, as the game reads a file. Ending with x_data (a bad
// value, a tile layout other than the one there is) or x_eof (short data) is the documented
// result. Anything else that escapes, or a frame or sprite outside the file's arrays, is a bug.

#include <cstddef>
#include <cstdint>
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
        const rd::sprite_file file = rd::read_sprite_file(ar);
        const std::vector<qz::sprite_vert>& tiles = file.tiles;
        const std::vector<qz::sprite_frame>& frames = file.frames;
        FUZZ_CHECK(!tiles.empty());
        for (const qz::sprite_frame& f : frames) {
            FUZZ_CHECK(f.base >= 0 && f.num > 0 &&
                       static_cast<size_t>(f.base) + static_cast<size_t>(f.num) <= tiles.size());
        }
        for (const qz::sprite_def& d : file.defs) {
            FUZZ_CHECK(d.first_frame >= 0 && d.num_frames >= 0 &&
                       static_cast<size_t>(d.first_frame) + static_cast<size_t>(d.num_frames) <=
                           frames.size());
        }
    } catch (const mv::x_data&) {
    } catch (const mv::x_eof&) {
    }
    return 0;
}
