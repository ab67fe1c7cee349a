// DDS over arbitrary bytes: dds_open, then every level read in turn. A malformed or short file
// raises the engine's x_data or x_eof; no level may be larger than level 0, and reading stops after
// the header's level count at the latest.

#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "morvane/dds.h"
#include "morvane/dds_read_wrapper.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    try {
        mv::dds_read_info info = mv::dds_open(source);
        FUZZ_CHECK(info.mipmap_count >= 1);
        FUZZ_CHECK(mv::dds_format_bpp(info.format) > 0);
        const int first = mv::dds_next_mipmap_size(info);
        FUZZ_CHECK(first >= 0);
        std::vector<uint8_t> level;
        for (int i = 0; i < info.mipmap_count; ++i) {
            const int bytes = mv::dds_next_mipmap_size(info);
            FUZZ_CHECK(bytes >= 0 && bytes <= first);
            FUZZ_CHECK(mv::dds_next_mipmap_width(info) >= 0);
            FUZZ_CHECK(mv::dds_next_mipmap_height(info) >= 0);
            // A level larger than the whole input cannot be there; it must fail, but reading it
            // into a buffer of the claimed size would only test the allocator.
            if (static_cast<size_t>(bytes) > size) {
                break;
            }
            const int rowSize = info.state->row_size();
            const int rowCount = info.state->row_count();
            FUZZ_CHECK(rowSize >= 0 && rowCount >= 0);
            FUZZ_CHECK(info.fixed_level_size != 0 ||
                       static_cast<int64_t>(rowSize) * rowCount == bytes);
            // Odd inputs read row by row into rows padded by 3 bytes.
            const bool padded = (size & 1) != 0 && info.fixed_level_size == 0 &&
                                static_cast<size_t>(rowCount) <= size;
            const int pitch = padded ? rowSize + 3 : 0;
            level.assign(padded ? static_cast<size_t>(pitch) * rowCount : bytes, 0);
            const bool more = mv::dds_read_next_mipmap(info, 0, level.data(), pitch);
            // Levels end early once both sides have shrunk to nothing.
            FUZZ_CHECK(!more || i + 1 < info.mipmap_count);
            if (!more) {
                break;
            }
        }
    } catch (const mv::x_exception&) {
        // Malformed or short: the documented failures.
    }
    return 0;
}
