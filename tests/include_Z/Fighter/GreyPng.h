/*
 * Builds the picture in memory as the signature followed by the header, data and end chunks, in
 * the order the format requires.
 */
#pragma once
// An 8-bit grey PNG (the character assembler's colour-index pictures) from a pixel function.
// Header only.

#include <cstdint>
#include <functional>
#include <string>

#include "tests/common/FramebufferCapture.h"

inline std::string GreyPng(int width, int height, const std::function<uint8_t(int, int)>& value) {
    namespace d = framebuffer_capture_detail;
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    d::Put32(&header, static_cast<uint32_t>(width));
    d::Put32(&header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x00\x00\x00\x00", 5);
    d::Chunk(&png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, so the raw data holds height * (width + 1) bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(value(x, y)));
        }
    }
    d::Chunk(&png, "IDAT", d::Stored(raw));
    d::Chunk(&png, "IEND", std::string());
    return png;
}
