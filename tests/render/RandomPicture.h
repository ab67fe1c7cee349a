#pragma once
// Random pictures for the compressed-image tests, seeded by the caller.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "render/CompressedImageEncoder.h"

// A random picture the decoders can reproduce exactly: normals of strip rows 1..13 (odd) are
// the nibble means of their neighbours, and with half-resolution shading so are their shades.
// About a third of the blocks stay empty.
inline CompressedImagePixels RandomPicture(std::mt19937* random, int width, int height,
                                           bool halfRes) {
    CompressedImagePixels p;
    p.width = width;
    p.height = height;
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    p.normal.resize(area);
    p.lineShade.resize(area);
    p.colour.resize(area);
    const int wide = (width + 15) / 16;
    std::vector<bool> empty(static_cast<size_t>(wide * ((height + 15) / 16)));
    for (size_t i = 0; i < empty.size(); ++i) {
        empty[i] = (*random)() % 3 == 0;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (empty[static_cast<size_t>((y / 16) * wide + x / 16)]) {
                continue;
            }
            // Small value sets make runs as well as literals.
            p.normal[at] = static_cast<uint8_t>((*random)() % 4 == 0 ? (*random)() : 0x88);
            p.lineShade[at] = static_cast<uint8_t>((*random)() % 3 == 0 ? (*random)() : 0x40);
            p.colour[at] = static_cast<uint8_t>((*random)() % 5);
        }
    }
    const auto mean = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b) / 2); };
    for (int y = 0; y < height; ++y) {
        const int r = y % 16;
        if (r % 2 == 0 || r == 15) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const size_t up = at - static_cast<size_t>(width);
            // Rows past the picture's edge decode as zeros.
            const bool downInside = y + 1 < height;
            const size_t down = at + static_cast<size_t>(width);
            const uint8_t nUp = p.normal[up];
            const uint8_t nDown = downInside ? p.normal[down] : 0;
            p.normal[at] = static_cast<uint8_t>((mean(nUp >> 4, nDown >> 4) << 4) |
                                                mean(nUp & 15, nDown & 15));
            if (halfRes) {
                const uint8_t sUp = p.lineShade[up] & 0x1F;
                const uint8_t sDown = downInside ? (p.lineShade[down] & 0x1F) : 0;
                p.lineShade[at] = static_cast<uint8_t>((p.lineShade[at] & 0xE0) | mean(sUp, sDown));
            }
        }
    }
    return p;
}
