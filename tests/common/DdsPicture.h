#pragma once
// The one DDS builder of the tests and benchmarks: a DDS header whose every word a test may set
// (DdsHeader), and an uncompressed 32-bit picture built on it (DdsPicture: one level, pixels B,
// G, R, A). Header only and GoogleTest-free.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The 124-byte header after the magic "DDS ", by its words. A default header is blank but for
// its size, a 4 x 4 picture of one level and the pixel format's size; each reader's tests set the
// words they exercise.
struct DdsHeader {
    // Word 1: the header's flags.
    uint32_t flags = 0;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t mipmaps = 1;
    // Word 7, the first reserved word: some writers keep a fixed level size there.
    uint32_t fixed_level_size = 0;
    // Bytes laid over the reserved words from word 7 on (up to 44), such as a writer's name.
    std::string reserved;
    uint32_t pixel_format_size = 32;
    // Word 19: the pixel format's flags.
    uint32_t pixel_format_flags = 0;
    uint32_t fourcc = 0;
    uint32_t bits = 0;
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;

    // The magic and the header, little-endian.
    std::string Build() const {
        uint32_t words[31] = {};
        words[0] = 124;
        words[1] = flags;
        words[2] = height;
        words[3] = width;
        words[6] = mipmaps;
        words[7] = fixed_level_size;
        std::memcpy(&words[7], reserved.data(), std::min<size_t>(reserved.size(), 44));
        words[18] = pixel_format_size;
        words[19] = pixel_format_flags;
        words[20] = fourcc;
        words[21] = bits;
        words[22] = red;
        words[23] = green;
        words[24] = blue;
        words[25] = alpha;
        std::string out = "DDS ";
        for (const uint32_t w : words) {
            for (int i = 0; i < 4; ++i) {
                out += static_cast<char>((w >> (8 * i)) & 0xFF);
            }
        }
        return out;
    }

    // An uncompressed A8R8G8B8 header of one level.
    static DdsHeader Argb32(uint32_t width, uint32_t height) {
        DdsHeader h;
        h.flags = 0x1 | 0x2 | 0x4 | 0x1000;
        h.width = width;
        h.height = height;
        h.pixel_format_flags = 0x41;
        h.bits = 32;
        h.red = 0x00FF0000;
        h.green = 0x0000FF00;
        h.blue = 0x000000FF;
        h.alpha = 0xFF000000;
        return h;
    }
};

// `pixels` holds width x height values 0xAARRGGBB, rows from the top.
inline std::string DdsPicture(uint32_t width, uint32_t height,
                              const std::vector<uint32_t>& pixels) {
    std::string file = DdsHeader::Argb32(width, height).Build();
    for (const uint32_t p : pixels) {
        const char bytes[4] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                               static_cast<char>((p >> 16) & 0xFF),
                               static_cast<char>((p >> 24) & 0xFF)};
        file.append(bytes, 4);
    }
    return file;
}

// The same with `pixel(x, y)` giving each pixel's 0xAARRGGBB.
template <class F>
std::string DdsPicture(uint32_t width, uint32_t height, F pixel) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            pixels.push_back(pixel(x, y));
        }
    }
    return DdsPicture(width, height, pixels);
}
