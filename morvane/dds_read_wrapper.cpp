/*
 * Works out the byte sizes of the level about to be read from the format and the current
 * dimensions. The constructor checks the ranges once; dds_read_next_mipmap only shrinks the
 * dimensions afterwards, so the size methods can narrow to int without checking again.
 */
#include "morvane/dds_read_wrapper.h"

#include <algorithm>
#include <climits>

#include "morvane/dds.h"
#include "morvane/exception.h"

namespace mv {

namespace {

// Beyond any texture size a graphics driver takes; keeps every size below in 64-bit range.
constexpr int kMaxDimension = 1 << 16;
constexpr int kLastCompressedFormat = 4;

bool compressed(int format) {
    return format <= kLastCompressedFormat;
}

int64_t block_bytes(int format) {
    return format == 0 ? 8 : 16;
}

// Rounds up, so 5 pixels need 2 blocks; 0 pixels still count as one.
int64_t blocks(int pixels) {
    return std::max<int64_t>(1, (int64_t(pixels) + 3) / 4);
}

int64_t row_bytes(int format, int width) {
    if (compressed(format)) {
        return blocks(width) * block_bytes(format);
    }
    // Rows are packed without padding: 3 pixels of 24 bits take 9 bytes.
    return int64_t(width) * dds_format_bpp(format) / 8;
}

int64_t rows(int format, int height) {
    return compressed(format) ? blocks(height) : height;
}

int round_up_to_block(int pixels) {
    return (pixels + 3) / 4 * 4;
}

}  // namespace

dds_read_wrapper::dds_read_wrapper(const boost::shared_ptr<binary_reader>& source, int pixel_format,
                                   int pixel_width, int pixel_height, uint32_t fixed_size)
    : reader(source),
      format(pixel_format),
      width(pixel_width),
      height(pixel_height),
      fixed_level_size(fixed_size) {
    if (dds_format_bpp(format) < 0 || width < 1 || width > kMaxDimension || height < 1 ||
        height > kMaxDimension || fixed_level_size > uint32_t(INT_MAX)) {
        MV_FAIL(x_data());
    }
    if (compressed(format)) {
        width = round_up_to_block(width);
        height = round_up_to_block(height);
    }
    // Tested on the rounded dimensions and in 64 bits, since the product can pass the int range:
    // 32768x32768 at 8 bits is 2^30 bytes and passes, at 32 bits it is 2^32 and is refused.
    if (row_bytes(format, width) * rows(format, height) > INT_MAX) {
        MV_FAIL(x_data());
    }
}

int dds_read_wrapper::level_size() const {
    if (fixed_level_size != 0) {
        return static_cast<int>(fixed_level_size);
    }
    return static_cast<int>(row_bytes(format, width) * rows(format, height));
}

int dds_read_wrapper::row_size() const {
    return static_cast<int>(row_bytes(format, width));
}

int dds_read_wrapper::row_count() const {
    return static_cast<int>(rows(format, height));
}

}  // namespace mv
