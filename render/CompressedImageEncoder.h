#pragma once
// Builds a CompressedImage from a picture given as three byte planes (normal, line-and-shade,
// colour index), each width x height, row 0 at the top. A 16x16 block is kept when any byte of
// any plane in it is non-zero; parts of blocks past the picture's edge count as zero. What the
// decoders rebuild rather than read is not carried: the normals of strip rows 1, 3, .., 13
// (rebuilt as the nibble-wise mean of their neighbours) and, with half-resolution shading, the
// shade bits of those rows. A picture whose rebuilt rows already hold those means decodes back
// exactly. Any thread.

#include <cstdint>
#include <vector>

#include "render/CompressedImage.h"

struct CompressedImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> normal;
    std::vector<uint8_t> lineShade;
    std::vector<uint8_t> colour;
};

class CompressedImageEncoder final {
public:
    // False when the planes do not match the size or the picture needs more blocks than a
    // record or the atlas can hold.
    static bool Encode(const CompressedImagePixels& pixels, bool halfResShading, bool noLighting,
                       CompressedImage* out);
};
