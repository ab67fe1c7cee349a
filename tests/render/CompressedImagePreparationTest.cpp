// Preparing a compressed image from a source picture of working pixels: what decodes from the
// prepared record through the atlas is the source, masked, cropped and quantised.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/CompressedImage.h"
#include "render/ImagePreparation.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"

namespace {

using Pixel = CompressedImage::intermediate_pixel_struct;

// A picture with an empty border of `margin` pixels around random content; some content pixels
// are left empty (no colour, no line) and some have a line but no colour.
std::vector<Pixel> SourcePicture(std::mt19937* random, int w, int h, int margin) {
    // The engine is used directly with remainders, without a distribution, so a given seed
    // produces the same picture with every standard library. Draws happen in a fixed order; adding
    // one changes all content after it.
    std::vector<Pixel> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = margin; y < h - margin; ++y) {
        for (int x = margin; x < w - margin; ++x) {
            Pixel& p =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // Of six kinds, 0 leaves the pixel empty, 1 gives it a line without colour, and 2 to 5
            // give it a colour from 1 to 200 with any line value, including 0.
            const unsigned kind = (*random)() % 6;
            if (kind == 0) {
                continue;
            }
            p.colour = kind == 1 ? 0 : static_cast<uint8_t>(1 + (*random)() % 200);
            // A line without colour is at least 32, the lowest of the three bits that the line
            // keeps in the decoded byte (mask 0xE0). Lower values would leave the pixel with
            // nothing in those bits.
            p.line = static_cast<uint8_t>(kind == 1 ? 32 + (*random)() % 224 : (*random)());
            p.shade = static_cast<uint8_t>((*random)());
            // Each normal component stays within 0 to 15 because the two share one byte, four bits
            // each.
            p.normalX = static_cast<uint8_t>((*random)() % 16);
            p.normalY = static_cast<uint8_t>((*random)() % 16);
        }
    }
    return pixels;
}

// Shade and normal do not count. A pixel with neither colour nor line is empty whatever they hold,
// and the tests expect zeros in all planes for it.
bool Empty(const Pixel& p) {
    return p.colour == 0 && p.line == 0;
}

}  // namespace

// Each case is prepared by LoadImage, decoded into an atlas and compared pixel by pixel with an
// expectation rebuilt from the source. The expectation applies the same steps in order: mask, crop
// by the returned offset, then quantise.
TEST(CompressedImagePreparation, PreparedPicturesDecodeToTheirSource) {
    std::mt19937 random(2024);
    struct Case {
        int width, height, margin;
        bool masked, halfRes;
    };
    // The sizes cover one exact block, sides that are no multiple of 16, and a single pixel.
    // Margins 0, 1 and larger exercise the crop, which keeps one empty column and row when there
    // are any.
    const Case cases[] = {
        {16, 16, 0, false, false}, {37, 45, 3, false, false}, {70, 33, 1, true, false},
        {50, 40, 5, false, true},  {1, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::vector<Pixel> source = SourcePicture(&random, c.width, c.height, c.margin);
        std::vector<uint32_t> mask(source.size(), 0xFFFFFFFFu);
        if (c.masked) {
            // Clearing every seventh pixel also cuts holes into the content. An entry of all ones
            // keeps its pixel.
            for (size_t i = 0; i < mask.size(); i += 7) {
                mask[i] = 0;
            }
        }
        CompressedImage::loadParams_struct params;
        params.width = c.width;
        params.height = c.height;
        params.pixels = source.data();
        params.mask = mask.data();
        params.halfResShading = c.halfRes;
        CompressedImage image;
        // Starting at -1 shows that LoadImage writes the offset even where the expected result is
        // 0.
        int_point_struct offset{-1, -1};
        ASSERT_TRUE(image.LoadImage(params, &offset)) << name;
        EXPECT_EQ(image.HasHalfResShading(), c.halfRes);
        // One empty column and row are kept before the content.
        EXPECT_EQ(offset.x, c.margin > 0 ? c.margin - 1 : 0) << name;
        EXPECT_EQ(offset.y, c.margin > 0 ? c.margin - 1 : 0) << name;

        AtlasPicture atlas;
        ASSERT_TRUE(atlas.Decode(&image, 17)) << name;
        // The picture is read back at its full block size rather than at the source size, since
        // cropping changes how source pixels map to blocks.
        const int outW = image.GetWidthInBlocks() * 16;
        const int outH = image.GetHeightInBlocks() * 16;
        const CompressedImagePixels back = atlas.Picture(image, 17, outW, outH);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const size_t at =
                    static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x);
                Pixel p = source[at];
                // Masking clears colour and line only, which is enough to make the pixel empty;
                // its shade and normal are then expected as 0 through Empty.
                if (mask[at] != 0xFFFFFFFFu) {
                    p.colour = p.line = 0;
                }
                // Source and decoded coordinates differ by the crop offset: with offset 2, source
                // column 3 is decoded column 1.
                const int bx = x - offset.x;
                const int by = y - offset.y;
                if (bx < 0 || by < 0 || bx >= outW || by >= outH) {
                    // Anything outside the decoded area must have been empty, otherwise the crop
                    // has lost content.
                    EXPECT_TRUE(Empty(p)) << name << ": content cropped away at " << x << "," << y;
                    continue;
                }
                const size_t out =
                    static_cast<size_t>(by) * static_cast<size_t>(outW) + static_cast<size_t>(bx);
                // The row is counted inside the block, after cropping, because rows are left out
                // block by block.
                const int row = by % 16;
                // Rows the record carries; the decoder rebuilds the others' normals (and, at
                // half resolution, their shades) from their neighbours.
                const bool carried = row % 2 == 0 || row == 15;
                const uint8_t line = Empty(p) ? 0 : ImagePreparation::QuantizeLineValue(p.line);
                const uint8_t shade = Empty(p) ? 0 : ImagePreparation::QuantizeShadeValue(p.shade);
                ASSERT_EQ(back.colour[out], p.colour) << name << " at " << x << "," << y;
                // Line and shade share a byte, line in the upper three bits and shade in the lower
                // five. At half resolution a rebuilt row has an averaged shade, so only its line
                // bits can be compared.
                if (carried || !c.halfRes) {
                    ASSERT_EQ(back.lineShade[out], line | shade) << name << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(back.lineShade[out] & 0xE0, line) << name << " at " << x << "," << y;
                }
                if (carried) {
                    // For example normalX 3 and normalY 10 make 0x3A.
                    const uint8_t normal =
                        Empty(p) ? 0 : static_cast<uint8_t>((p.normalX << 4) | p.normalY);
                    ASSERT_EQ(back.normal[out], normal) << name << " at " << x << "," << y;
                }
            }
        }
        // The constructor prepares the same record.
        const CompressedImage built(params);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(built.GetStream(s), image.GetStream(s)) << name << ", stream " << s;
        }
    }
}

TEST(CompressedImagePreparation, MaskHasAnyPixelsNeedsPixelsAMaskAndOneMaskedPixel) {
    const std::vector<Pixel> pixels(4);
    const std::vector<uint32_t> unmasked(4, 0xFFFFFFFFu);
    // 0x12345678 shows that any value other than all ones marks a pixel as masked. It sits at
    // index 2, so the 2 x 1 case, which covers indices 0 and 1, must not find it.
    const std::vector<uint32_t> oneMasked{0xFFFFFFFFu, 0xFFFFFFFFu, 0x12345678u, 0xFFFFFFFFu};
    struct Case {
        const Pixel* pixels;
        const uint32_t* mask;
        int width, height;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, oneMasked.data(), 2, 2, false},
        {pixels.data(), nullptr, 2, 2, false},
        {pixels.data(), oneMasked.data(), 0, 2, false},
        {pixels.data(), unmasked.data(), 2, 2, false},
        {pixels.data(), oneMasked.data(), 2, 2, true},
        {pixels.data(), oneMasked.data(), 2, 1, false},
    };
    for (const Case& c : cases) {
        CompressedImage::loadParams_struct params;
        params.pixels = c.pixels;
        params.mask = c.mask;
        params.width = c.width;
        params.height = c.height;
        EXPECT_EQ(CompressedImage::MaskHasAnyPixels(params), c.expected)
            << c.width << "x" << c.height << (c.pixels ? "" : " no pixels")
            << (c.mask ? "" : " no mask");
    }
}

TEST(CompressedImagePreparation, RefusedSourcesLeaveAnEmptyImage) {
    const std::vector<Pixel> pixels(16 * 16, Pixel{7, 200, 150, 8, 8, 0});
    struct Case {
        const Pixel* pixels;
        int width, height;
    };
    // The oversized case claims a width far beyond the 256 pixels behind the pointer, so the size
    // has to be refused before any pixel is read.
    const Case cases[] = {{nullptr, 16, 16},
                          {pixels.data(), 0, 16},
                          {pixels.data(), 16, -1},
                          {pixels.data(), CompressedImage::kMaxPreparedSide + 1, 1}};
    for (const Case& c : cases) {
        CompressedImage::loadParams_struct params;
        params.pixels = c.pixels;
        params.width = c.width;
        params.height = c.height;
        CompressedImage image;
        // The odd size of 3 makes any resize or clearing of the working area visible.
        WorkPixels work(3);
        EXPECT_FALSE(image.LoadImage(params, nullptr, &work)) << c.width << "x" << c.height;
        EXPECT_EQ(work.size(), 3u) << "the working area is left alone";
        EXPECT_EQ(image.GetNumBlocksExtant(), 0);
        EXPECT_FALSE(image.HoldsStreams());
    }
    // A working area given by the caller is used; a working picture larger than it is refused.
    CompressedImage::loadParams_struct params;
    params.pixels = pixels.data();
    params.width = params.height = 16;
    CompressedImage image;
    WorkPixels work;
    ASSERT_TRUE(image.LoadImage(params, nullptr, &work));
    EXPECT_GE(work.size(), 16u * 16u);
    EXPECT_EQ(image.GetNumBlocksExtant(), 1);
    // One row more than the working area holds: with 256 pixels and width 16 this is 17 rows,
    // needing 272. The refusal must also drop the block prepared just before.
    const int tooHigh = static_cast<int>(work.size()) / 16 + 1;
    EXPECT_FALSE(image.CompressAndRLE(work, 16, tooHigh, false, false));
    EXPECT_EQ(image.GetNumBlocksExtant(), 0);
}

TEST(CompressedImagePreparation, MakeLightWeightMovesTheStreamsIntoArtMemory) {
    std::mt19937 random(9);
    const std::vector<Pixel> source = SourcePicture(&random, 40, 30, 2);
    CompressedImage::loadParams_struct params;
    params.pixels = source.data();
    params.width = 40;
    params.height = 30;
    CompressedImage image(params);
    ASSERT_TRUE(image.HoldsStreams());
    // Decoding and summing the sizes have to come first, because MakeLightWeight takes the streams
    // out of the image.
    AtlasPicture held;
    ASSERT_TRUE(held.Decode(&image, 0));
    int64_t streamBytes = 0;
    for (int s = 0; s < 3; ++s) {
        streamBytes += static_cast<int64_t>(image.GetStream(s).size());
    }

    // Ten bytes already in the art block make the expected offset differ from 0 and show that the
    // streams are appended.
    std::vector<uint8_t> art(10, 0x55);
    ASSERT_TRUE(image.MakeLightWeight(&art));
    EXPECT_FALSE(image.HoldsStreams());
    EXPECT_EQ(image.GetRenderMemOffset(), 10);
    EXPECT_EQ(image.GetRenderMemTotalSize(), streamBytes);
    // The old 10 bytes, the streams, and one sentinel byte after them.
    ASSERT_EQ(static_cast<int64_t>(art.size()), 10 + streamBytes + 1);
    EXPECT_EQ(art.back(), CompressedImage::kArtSentinel);
    EXPECT_FALSE(image.MakeLightWeight(&art)) << "nothing left to move";

    // The art-memory record reads back and decodes from the art block as the held one did.
    RecordFile file;
    const std::string bytes =
        file.Write([&](BufferedWriter& w) { image.WriteToFile(w, nullptr, true); });
    CompressedImage light;
    ASSERT_TRUE(light.ReadFromFile(*file.Reader(bytes), nullptr));
    EXPECT_EQ(light.GetRenderMemOffset(), 10);
    EXPECT_EQ(light.GetRenderMemTotalSize(), streamBytes);
    // Unlike the first decode, this image holds no streams itself, so the data pointer must be
    // supplied.
    const uint8_t* data = light.RenderMemData(art.data(), art.size());
    ASSERT_NE(data, nullptr);
    AtlasPicture fromArt;
    ASSERT_TRUE(fromArt.Decode(&light, 0, data));
    // A 40 x 30 picture has at most 3 x 2 = 6 blocks. Placed from block 0 they all lie in the
    // first block row, so comparing 16 pixel rows covers them.
    const size_t used = static_cast<size_t>(AtlasPicture::kRowBytes) * 16;
    EXPECT_TRUE(std::equal(held.Bytes(), held.Bytes() + used, fromArt.Bytes()));
}
