/*
 * Turns an image's compressed streams into pixels that tests can compare. Decode writes three byte
 * lanes into one shared atlas buffer; Picture then walks the strip of blocks the image occupies
 * there and puts each block back at its own place in the picture. Picture needs the start block
 * that Decode was given. The class does not clear the buffer between decodes, so use a fresh
 * object wherever leftovers would matter.
 */
#pragma once
// Decodes a CompressedImage through a full-size atlas (64 x 128 blocks, 4 bytes per pixel) and
// reads its picture back as the three planes, absent blocks as zeros.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"

class AtlasPicture final {
public:
    static constexpr int kWidthInBlocks = 64;
    static constexpr int kRowBytes = kWidthInBlocks * 16 * 4;

    AtlasPicture() : mPixels(static_cast<size_t>(kRowBytes) * 128 * 16, 0) {}

    // Decodes at `startBlock`; `data` as for UnRLEToTexture.
    bool Decode(CompressedImage* image, int startBlock, const uint8_t* data = nullptr) {
        image->SetAtlasStartBlock(startBlock);
        // Lane 0 fills byte 2 of each pixel, lane 1 byte 1 and lane 2 byte 0. Picture reads its
        // planes from the same bytes, so the two must change together.
        uint8_t* lanes[3] = {&mPixels[2], &mPixels[1], &mPixels[0]};
        return image->UnRLEToTexture(lanes, kWidthInBlocks, data, -1);
    }

    const uint8_t* Bytes() const { return mPixels.data(); }
    uint8_t* MutableBytes() { return mPixels.data(); }

    // Atlas byte `lane` of pixel (x, y).
    uint8_t At(int x, int y, int lane) const {
        return mPixels[static_cast<size_t>(y) * kRowBytes + static_cast<size_t>(x) * 4 +
                       static_cast<size_t>(lane)];
    }

    // The picture of `image` (placed at startBlock) with the given size.
    CompressedImagePixels Picture(const CompressedImage& image, int startBlock, int width,
                                  int height) const {
        CompressedImagePixels out;
        out.width = width;
        out.height = height;
        const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
        out.normal.assign(area, 0);
        out.lineShade.assign(area, 0);
        out.colour.assign(area, 0);
        int k = 0;
        for (int i = 0; i < image.GetTotalNumBlocks(); ++i) {
            if (!image.DoesBlockExist(i)) {
                continue;
            }
            // Only present blocks take up atlas space, so k counts those while i walks the whole
            // grid. With startBlock 60 the sixth present block is 65, which wraps to ax = 16, ay =
            // 16.
            const int block = startBlock + k++;
            const int ax = (block % kWidthInBlocks) * 16;
            const int ay = (block / kWidthInBlocks) * 16;
            const int px = (i % image.GetWidthInBlocks()) * 16;
            const int py = (i / image.GetWidthInBlocks()) * 16;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // A width of 40 still takes three blocks; columns 40 to 47 are dropped here.
                    if (px + x >= width || py + y >= height) {
                        continue;
                    }
                    const size_t at = static_cast<size_t>(py + y) * static_cast<size_t>(width) +
                                      static_cast<size_t>(px + x);
                    out.normal[at] = At(ax + x, ay + y, 2);
                    out.lineShade[at] = At(ax + x, ay + y, 1);
                    out.colour[at] = At(ax + x, ay + y, 0);
                }
            }
        }
        return out;
    }

private:
    std::vector<uint8_t> mPixels;
};
