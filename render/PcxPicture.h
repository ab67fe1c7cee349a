#pragma once
// 8-bit palettised PCX pictures (ZSoft version 5 layout: a 128-byte header, run-length coded scan
// lines, an optional 256-colour palette in the last 768 bytes). The HUD portraits use
// foit_pcx_load_self_contained; the readers by path serve tools and older callers.
//
// The pictures come from packages: every scan line decodes to bytes-per-line bytes of which the
// first width (xmax + 1) are kept, rows width bytes apart, runs clipped at the end of their line,
// and decoding stops cleanly where the data ends (the rest stays zero). Outputs are sized by the
// rows actually written. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace mv {
class input_file;
}

// 0 with width = bytes per line and height = ymax + 1; -1 when the file cannot be opened. A
// picture that is not 8 bits per pixel in one plane ends the process.
int foit_pcx_get_info(const char* path, unsigned short& width, unsigned short& height);
// 0 with the picture in `buffer` (width x height bytes, row by row); -1 when the file cannot be
// opened, the picture does not fit or there is no data. A wrong depth ends the process.
int foit_pcx_load_normal(const char* path, unsigned short& width, unsigned short& height,
                         int bufferSize, unsigned char* buffer);
// A zero-filled array of at least bytes-per-line x height bytes whose first width x height bytes
// hold the picture; null (with a log line) for no file, an empty or short file, or a wrong depth.
std::unique_ptr<unsigned char[]> foit_pcx_load_self_contained(mv::input_file* file,
                                                              unsigned short& width,
                                                              unsigned short& height);
// Copies the 768 palette bytes into `palette` and returns 0; a missing file or a wrong depth ends
// the process.
int pcx_load_palette(const char* path, void* palette);

namespace pcx_detail {

struct header {
    int bits_per_pixel = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
};

// False when fewer than 128 bytes are given.
bool parse_header(const unsigned char* bytes, size_t n, header* out);
// Decodes `height` scan lines from data into out (rows `width` bytes apart, at most outSize
// bytes written); stops where the data ends.
void decode(const unsigned char* data, size_t n, const header& h, unsigned char* out,
            size_t outSize);

}  // namespace pcx_detail
