// The atlas writer: all three lanes written together give the same atlas as one lane at a time,
// and byte 3 of every pixel is left as it was, also where a strip wraps at the atlas's edge.

#include "render/StripDecoder.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "tests/render/AtlasPicture.h"
#include "tests/render/RandomPicture.h"

TEST(StripDecoder, LanesWrittenTogetherEqualLanesWrittenOneByOne) {
    std::mt19937 random(31);
    struct Case {
        int width, height, startBlock;
        bool halfRes;
    };
    // 8192 blocks over 2048 rows of pixels, 16 to a block, give 64 blocks to an atlas row. A start
    // at 60 leaves 4 blocks before the edge; 8192 - 70 = 8122 = 126 * 64 + 58 leaves 6, so longer
    // strips wrap.
    const Case cases[] = {{64, 48, 0, false}, {200, 40, 60, true}, {1000, 16, 8192 - 70, false}};
    for (const Case& c : cases) {
        CompressedImage image;
        ASSERT_TRUE(CompressedImageEncoder::Encode(
            RandomPicture(&random, c.width, c.height, c.halfRes), c.halfRes, false, &image));
        // The blocks must end within the atlas. The last case has at most 63, as 1000 pixels round
        // up to 63 blocks, and 8122 + 63 = 8185 still fits.
        if (c.startBlock + image.GetNumBlocksExtant() > 8192) {
            continue;
        }
        image.SetAtlasStartBlock(c.startBlock);
        AtlasPicture together;
        AtlasPicture oneByOne;
        // Both atlases start with the same non-zero pattern, so a stray write by one of the two
        // ways shows up as a difference, even outside the picture.
        std::fill(together.MutableBytes(), together.MutableBytes() + AtlasPicture::kRowBytes * 2048,
                  0xA5);
        std::fill(oneByOne.MutableBytes(), oneByOne.MutableBytes() + AtlasPicture::kRowBytes * 2048,
                  0xA5);
        // The lanes start at bytes 2, 1 and 0 of the first pixel; no pointer is given for byte 3.
        uint8_t* lanes[3] = {together.MutableBytes() + 2, together.MutableBytes() + 1,
                             together.MutableBytes()};
        ASSERT_TRUE(image.UnRLEToTexture(lanes, AtlasPicture::kWidthInBlocks, nullptr, -1));
        uint8_t* single[3] = {oneByOne.MutableBytes() + 2, oneByOne.MutableBytes() + 1,
                              oneByOne.MutableBytes()};
        for (int s = 0; s < 3; ++s) {
            // The last argument picks a single lane, where -1 above wrote all three in one call.
            ASSERT_TRUE(image.UnRLEToTexture(single, AtlasPicture::kWidthInBlocks, nullptr, s));
        }
        const size_t bytes = static_cast<size_t>(AtlasPicture::kRowBytes) * 2048;
        size_t differing = 0;
        size_t byte3Changed = 0;
        for (size_t i = 0; i < bytes; ++i) {
            // Differences are counted instead of expected byte by byte, so a failure prints one
            // line and not millions.
            differing += together.Bytes()[i] != oneByOne.Bytes()[i];
            byte3Changed += i % 4 == 3 && together.Bytes()[i] != 0xA5;
        }
        EXPECT_EQ(differing, 0u) << c.width << "x" << c.height << " at " << c.startBlock;
        EXPECT_EQ(byte3Changed, 0u) << c.width << "x" << c.height << " at " << c.startBlock;
    }
}
