#pragma once
// An uncompressed 32-bit DDS picture (one level, pixels B, G, R, A), for tests that need a
// texture file. Header only.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// `pixels` holds width x height values 0xAARRGGBB, rows from the top.
inline std::string DdsPicture(uint32_t width, uint32_t height,
                              const std::vector<uint32_t>& pixels) {
    uint32_t words[31] = {};
    words[0] = 124;
    words[1] = 0x1 | 0x2 | 0x4 | 0x1000;
    words[2] = height;
    words[3] = width;
    words[6] = 1;
    words[18] = 32;
    words[19] = 0x41;
    words[21] = 32;
    words[22] = 0x00FF0000;
    words[23] = 0x0000FF00;
    words[24] = 0x000000FF;
    words[25] = 0xFF000000;
    std::string file = "DDS ";
    file.append(reinterpret_cast<const char*>(words), sizeof words);
    for (uint32_t p : pixels) {
        const char bytes[4] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                               static_cast<char>((p >> 16) & 0xFF),
                               static_cast<char>((p >> 24) & 0xFF)};
        file.append(bytes, 4);
    }
    return file;
}
