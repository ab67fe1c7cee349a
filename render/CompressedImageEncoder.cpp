/*
 * Turns three byte planes into a block-and-stream record. It first finds the 16x16 blocks with a
 * non-zero byte, then fills in the record's counts and bitmap. The kept blocks are laid side by
 * side as one strip per plane, the strips are reduced to what the decoders need, and each is
 * run-length coded into its own stream. The block list links these steps: its order sets both the
 * bitmap bits and the position of each block in the strips, so all three streams stay aligned.
 */
#include "render/CompressedImageEncoder.h"

#include <array>
#include <cstddef>

#include "render/AtlasOptimizer.h"

namespace {

constexpr int kB = CompressedImage::kBlockSize;
// 64 x 128 = 8192 blocks, the capacity of an atlas 64 blocks wide.
constexpr int kMaxBlocks = 64 * CompressedImage::kAtlasHeightInBlocks;

// Blocks on the right and bottom edges may reach past the picture; reading zero there pads them
// without copying the plane.
uint8_t At(const std::vector<uint8_t>& plane, const CompressedImagePixels& p, int x, int y) {
    if (x >= p.width || y >= p.height) {
        return 0;
    }
    return plane[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

}  // namespace

// The record is cleared first and its fields are set only after the last check, so a refused
// picture leaves it empty.
bool CompressedImageEncoder::Encode(const CompressedImagePixels& pixels, bool halfResShading,
                                    bool noLighting, CompressedImage* out) {
    out->Clear();
    const size_t area = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    if (pixels.width < 0 || pixels.height < 0 || pixels.normal.size() != area ||
        pixels.lineShade.size() != area || pixels.colour.size() != area) {
        return false;
    }
    const int wide = (pixels.width + kB - 1) / kB;
    const int high = (pixels.height + kB - 1) / kB;
    // The record keeps the total in 16 bits. The product is taken in 64 bits so that it cannot
    // overflow before the comparison.
    if (static_cast<int64_t>(wide) * high > 0xFFFF) {
        return false;
    }
    const std::array<const std::vector<uint8_t>*, 3> planes{
        {&pixels.normal, &pixels.lineShade, &pixels.colour}};

    std::vector<int> present;  // picture block indices, in increasing order
    for (int i = 0; i < wide * high; ++i) {
        const int bx = (i % wide) * kB;
        const int by = (i / wide) * kB;
        bool any = false;
        for (int y = by; y < by + kB && !any; ++y) {
            for (int x = bx; x < bx + kB && !any; ++x) {
                for (const std::vector<uint8_t>* plane : planes) {
                    any = any || At(*plane, pixels, x, y) != 0;
                }
            }
        }
        if (any) {
            present.push_back(i);
        }
    }
    if (static_cast<int>(present.size()) > kMaxBlocks) {
        return false;
    }
    out->mWidthInBlocks = static_cast<uint16_t>(wide);
    out->mHeightInBlocks = static_cast<uint16_t>(high);
    out->mTotalNumBlocks = static_cast<uint16_t>(wide * high);
    out->mNumBlocksExtant = static_cast<uint16_t>(present.size());
    out->mHalfResShading = halfResShading;
    out->mNoLighting = noLighting;
    // A picture without pixels is a success: it keeps its size in blocks but has no bitmap and no
    // streams.
    if (present.empty()) {
        return true;
    }
    // One bit per picture block, lowest bit first: block 10 is bit 2 of byte 1.
    out->mBlockBitmap.assign((static_cast<size_t>(wide * high) + 7) / 8, 0);
    for (int i : present) {
        out->mBlockBitmap[static_cast<size_t>(i) / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }

    const size_t stripWidth = present.size() * kB;
    // Strip rows run across the present blocks before the next row starts. With three blocks the
    // strip is 48 wide, so pixel (5, 2) of the second one lands at 2 * 48 + 16 + 5 = 117.
    const auto strip = [&](const std::vector<uint8_t>& plane) {
        std::vector<uint8_t> bytes(stripWidth * kB);
        for (int r = 0; r < kB; ++r) {
            for (size_t k = 0; k < present.size(); ++k) {
                const int bx = (present[k] % wide) * kB;
                const int by = (present[k] / wide) * kB;
                for (int x = 0; x < kB; ++x) {
                    bytes[static_cast<size_t>(r) * stripWidth + k * kB + static_cast<size_t>(x)] =
                        At(plane, pixels, bx + x, by + r);
                }
            }
        }
        return bytes;
    };

    // Normals: row 0 as is, even rows and row 15 as the difference to the row two (one) above,
    // odd rows 1..13 as zeros since the decoder rebuilds them.
    const std::vector<uint8_t> normals = strip(pixels.normal);
    std::vector<uint8_t> coded(normals.size());
    for (int r = 0; r < kB; ++r) {
        const size_t row = static_cast<size_t>(r) * stripWidth;
        for (size_t x = 0; x < stripWidth; ++x) {
            uint8_t value = normals[row + x];
            // Row 15 is odd too, so it must be tested first or it would be zeroed. Differences are
            // taken from the uncoded normals and wrap modulo 256: 0x10 below 0x30 is coded as
            // 0xE0, and adding 0x30 gives 0x10 again.
            if (r == 15) {
                value = static_cast<uint8_t>(value - normals[row - stripWidth + x]);
            } else if (r > 0 && r % 2 == 1) {
                value = 0;
            } else if (r > 0) {
                value = static_cast<uint8_t>(value - normals[row - 2 * stripWidth + x]);
            }
            coded[row + x] = value;
        }
    }
    std::vector<uint8_t> lineShade = strip(pixels.lineShade);
    if (halfResShading) {
        // Rebuilt shade bits are dropped so that equal line bits can form longer runs.
        for (int r = 1; r <= 13; r += 2) {
            for (size_t x = 0; x < stripWidth; ++x) {
                // Keeps the top three bits, so 0xB7 becomes 0xA0. Row 15 lies outside the loop and
                // keeps its shade.
                lineShade[static_cast<size_t>(r) * stripWidth + x] &= 0xE0;
            }
        }
    }
    const std::vector<uint8_t> colours = strip(pixels.colour);
    AtlasOptimizer::RLE1BPPEncode(coded.data(), static_cast<unsigned>(coded.size()),
                                  out->mStreams[0]);
    AtlasOptimizer::RLE1BPPEncode(lineShade.data(), static_cast<unsigned>(lineShade.size()),
                                  out->mStreams[1]);
    AtlasOptimizer::RLE1BPPEncode(colours.data(), static_cast<unsigned>(colours.size()),
                                  out->mStreams[2]);
    return true;
}
