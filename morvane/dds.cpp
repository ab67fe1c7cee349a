/*
 * Reads a DDS header into 31 words, picks a pixel format from them and creates the state that the
 * later calls share. The caller then asks for the size of the next level, provides that much room
 * and calls dds_read_next_mipmap, until it returns false. The size, width and height calls
 * describe the level about to be read, so they belong before the read that steps on. Copies of a
 * dds_read_info move on together.
 */
#include "morvane/dds.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/dds_read_wrapper.h"
#include "morvane/exception.h"
#include "morvane/null_deleter.h"

namespace mv {

namespace {

// Header words after the magic, in file order.
enum header_word {
    kSize,
    kFlags,
    kHeight,
    kWidth,
    kPitchOrLinearSize,
    kDepth,
    kMipMapCount,
    kFixedLevelSize,  // the first of eleven reserved words
    kPixelFormatSize = kFixedLevelSize + 11,
    kPixelFormatFlags,
    kFourCC,
    kBitCount,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kAlphaMask,
    kCaps,
    kCaps2,
    // Counts the three words after kCaps2 as well; they are read with the header but not used.
    kHeaderWords = kCaps2 + 4,
};
static_assert(kHeaderWords == 31, "a DDS header is 124 bytes");

constexpr uint32_t kFlagAlphaMasks = 0x1;
constexpr uint32_t kFlagFourCC = 0x4;
constexpr uint32_t kFlagRefused = 0x200;
constexpr uint32_t kPixelFormatBytes = 32;
// Mip chains of textures up to 2^31 pixels on a side.
constexpr uint32_t kMaxMipMaps = 32;

// Puts the first character in the lowest byte, as load_le32 does, so codes compare equal on a host
// of either byte order.
constexpr uint32_t fourcc(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
           uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

struct mask_format {
    int format;
    uint32_t bits;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

// Format 7 here and format 9 below have the same bit count and colour masks; only the alpha mask
// tells them apart. This table therefore has to be searched first, or 9 would be returned for
// both.
constexpr mask_format kAlphaFormats[] = {
    {5, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {6, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {7, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
};
constexpr mask_format kColourFormats[] = {
    {8, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {9, 16, 0x7C00, 0x03E0, 0x001F, 0},
    {10, 16, 0xF800, 0x07E0, 0x001F, 0},
};

bool colours_match(const mask_format& f, const uint32_t* h) {
    return h[kBitCount] == f.bits && h[kRedMask] == f.red && h[kGreenMask] == f.green &&
           h[kBlueMask] == f.blue;
}

int decode_format(const uint32_t* h) {
    const uint32_t flags = h[kFlags];
    if (flags & kFlagRefused) {
        MV_FAIL(x_data());
    }
    static constexpr uint32_t kCompressed[] = {fourcc("DXT1"), fourcc("DXT2"), fourcc("DXT3"),
                                               fourcc("DXT4"), fourcc("DXT5")};
    // The position in the list is the format number, so DXT3 gives 2. dds_read_wrapper relies on
    // the compressed formats being 0 to 4.
    for (int i = 0; i < 5; ++i) {
        if (h[kFourCC] == kCompressed[i]) {
            return i;
        }
    }
    if ((flags & kFlagFourCC) && h[kFourCC] != 0) {
        MV_FAIL(x_data());
    }
    if (flags & kFlagAlphaMasks) {
        for (const mask_format& f : kAlphaFormats) {
            if (colours_match(f, h) && h[kAlphaMask] == f.alpha) {
                return f.format;
            }
        }
    }
    for (const mask_format& f : kColourFormats) {
        if (colours_match(f, h)) {
            return f.format;
        }
    }
    // Other 8-bit pixels are accepted whatever their masks say.
    if (h[kBitCount] == 8) {
        return 11;
    }
    MV_FAIL(x_data());
}

uint32_t load_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

dds_read_info dds_open(binary_reader& reader) {
    return dds_open(boost::shared_ptr<binary_reader>(&reader, null_deleter()));
}

dds_read_info dds_open(const boost::shared_ptr<binary_reader>& reader) {
    unsigned char magic[4];
    read_bytes(*reader, magic, sizeof(magic));
    if (std::memcmp(magic, "DDS ", 4) != 0) {
        MV_FAIL(x_data());
    }
    unsigned char bytes[kHeaderWords * 4];
    read_bytes(*reader, bytes, sizeof(bytes));
    uint32_t h[kHeaderWords];
    for (int i = 0; i < kHeaderWords; ++i) {
        h[i] = load_le32(bytes + 4 * i);
    }
    if (h[kPixelFormatSize] != kPixelFormatBytes) {
        MV_FAIL(x_data());
    }
    const int format = decode_format(h);
    // A count of 0 and a count of 1 both mean that level 0 is the only one.
    const uint32_t mipmaps = h[kMipMapCount] > 1 ? h[kMipMapCount] : 1;
    if (mipmaps > kMaxMipMaps) {
        MV_FAIL(x_data());
    }
    dds_read_info info;
    // These keep the header's dimensions, while the state holds its own pair, which is rounded for
    // compressed formats and shrinks from level to level.
    info.width = static_cast<int>(h[kWidth]);
    info.height = static_cast<int>(h[kHeight]);
    info.format = format;
    info.mipmap_count = static_cast<int>(mipmaps);
    info.fixed_level_size = h[kFixedLevelSize];
    // Dimensions past INT_MAX arrive negative here and are refused by the state.
    info.state = boost::make_shared<dds_read_wrapper>(reader, format, info.width, info.height,
                                                      info.fixed_level_size);
    return info;
}

int dds_next_mipmap_size(const dds_read_info& info) {
    return info.state->level_size();
}

int dds_next_mipmap_width(const dds_read_info& info) {
    return info.state->width;
}

int dds_next_mipmap_height(const dds_read_info& info) {
    return info.state->height;
}

bool dds_read_next_mipmap(dds_read_info& info, int, void* dest, int dest_pitch) {
    dds_read_wrapper& state = *info.state;
    const int row_size = state.row_size();
    try {
        // Each row starts dest_pitch bytes after the one before, and bytes in a gap between rows
        // are left untouched. A row of a compressed format is a row of blocks: at 64 pixels wide,
        // DXT1 has 16 blocks of 8 bytes, so 128 bytes.
        if (dest_pitch != 0 && dest_pitch != row_size) {
            char* row = static_cast<char*>(dest);
            for (int i = 0; i < state.row_count(); ++i) {
                read_bytes(*state.reader, row, static_cast<size_t>(row_size));
                row += dest_pitch;
            }
        } else {
            read_bytes(*state.reader, dest, static_cast<size_t>(state.level_size()));
        }
    } catch (const x_eof&) {
        // The header claimed more level data than the stream holds.
        MV_FAIL(x_data());
    }
    // The state is not stepped after the last level, so the size calls go on describing the level
    // just read.
    if (state.level >= info.mipmap_count - 1) {
        return false;
    }
    state.width /= 2;
    state.height /= 2;
    // This test must come before the clamping below, which would hide the end of the chain. A 4x4
    // texture that claims 10 levels stops after 4x4, 2x2 and 1x1.
    if (state.width == 0 && state.height == 0) {
        return false;
    }
    // The shorter side stays at 1 while the longer one goes on halving: 8x2, 4x1, 2x1, 1x1.
    state.width = state.width > 0 ? state.width : 1;
    state.height = state.height > 0 ? state.height : 1;
    ++state.level;
    return true;
}

// For block formats this is an average: a DXT1 block has 64 bits for 16 pixels, so 4. The -1 also
// serves the dds_read_wrapper constructor as its test for a bad format.
int dds_format_bpp(int format) {
    static constexpr int kBitsPerPixel[] = {4, 8, 8, 8, 8, 32, 16, 16, 24, 16, 16, 8};
    if (format < 0 || format > 11) {
        return -1;
    }
    return kBitsPerPixel[format];
}

}  // namespace mv
