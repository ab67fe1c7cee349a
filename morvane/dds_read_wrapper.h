#pragma once
// The reading state of an open DDS stream: the stream, the pixel format and the dimensions of the
// next mip level (compressed formats start rounded up to whole 4x4 blocks).

#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace mv {

class binary_reader;

class dds_read_wrapper final {
public:
    // Raises x_data for a format outside 0..11, a width or height outside 1..65536, a fixed
    // level size above INT_MAX, or a level 0 whose byte size would not fit an int.
    dds_read_wrapper(const boost::shared_ptr<binary_reader>& reader, int format, int width,
                     int height, uint32_t fixed_level_size);

    // The byte size of the next level: the fixed size when set, else computed.
    int level_size() const;
    // The byte length of one source row: a row of 4x4 blocks for compressed formats.
    int row_size() const;
    // The rows of the next level: rows of blocks for compressed formats.
    int row_count() const;

    boost::shared_ptr<binary_reader> reader;
    int format;
    int level = 0;
    int width;
    int height;
    uint32_t fixed_level_size;
};

}  // namespace mv
