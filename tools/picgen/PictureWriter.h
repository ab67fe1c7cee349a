#pragma once
// Writes an indexed picture as an 8-bit palettised PNG (index 0 transparent), as a true-colour
// A8R8G8B8 DDS with one level (index 0 fully transparent, every other index opaque), or as an
// 8-bit run-length PCX (ZSoft version 5, its 256 colours at the end) whose bytes are the
// indices themselves, for pictures a palette colours at draw time. Any thread.

#include <cstdint>
#include <string>

struct IndexedPicture;

class PictureWriter final {
public:
    // False with `error` naming the file when it cannot be written.
    static bool WritePng(const IndexedPicture& picture, const std::string& path,
                         std::string* error);
    static bool WriteDds(const IndexedPicture& picture, const std::string& path,
                         std::string* error);
    static bool WritePcx(const IndexedPicture& picture, const std::string& path,
                         std::string* error);
    static std::string EncodePcx(const IndexedPicture& picture);
    // The DDS file's bytes.
    // The header of a one-level, uncompressed 32-bit (A8R8G8B8) DDS picture.
    static std::string DdsHeader(uint32_t width, uint32_t height);
    static std::string EncodeDds(const IndexedPicture& picture);
};
