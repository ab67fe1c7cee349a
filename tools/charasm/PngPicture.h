#pragma once
// A PNG file read as one byte per pixel: an indexed picture gives its palette indices, a grey
// picture its grey value, a colour picture its red channel (and, for normal maps, its green
// channel in `second`). Bit depths of 1 to 16 are brought to 8. Any thread.

#include <cstdint>
#include <string>
#include <vector>

class PngPicture final {
public:
    // False with `error` set when the file is missing or not a readable PNG.
    bool Load(const std::string& path, std::string* error);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> first;   // index, grey or red
    std::vector<uint8_t> second;  // green (grey for grey pictures, index for indexed ones)
};
