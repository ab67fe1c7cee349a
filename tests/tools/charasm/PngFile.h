/*
 * Feeds grey pixel rows to libpng and gives false when the file cannot be opened, written or
 * closed; row y starts at y * width, so `pixels` must hold at least width * height bytes.
 */
#pragma once
// Writes an 8-bit grey PNG (one byte per pixel) for the assembler's picture fixtures.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool WriteGreyPng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so the jump point has to be set before the
    // first write call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a late write error still gives false.
    return std::fclose(file) == 0;
}
