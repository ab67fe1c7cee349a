#include "render/CompressedImage.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/AtlasOptimizer.h"
#include "render/CompressedImageEncoder.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"

namespace {

// A random picture the decoders can reproduce exactly: normals of strip rows 1..13 (odd) are
// the nibble means of their neighbours, and with half-resolution shading so are their shades.
// About a third of the blocks stay empty.
CompressedImagePixels RandomPicture(std::mt19937* random, int width, int height, bool halfRes) {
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

std::string Write(const RecordFile& file, const CompressedImage& image,
                  const int_point_struct* offset, bool renderMem) {
    return file.Write([&](BufferedWriter& w) { image.WriteToFile(w, offset, renderMem); });
}

}  // namespace

TEST(CompressedImage, RandomPicturesRoundTripThroughTheAtlas) {
    std::mt19937 random(77);
    struct Case {
        int width;
        int height;
        bool halfRes;
        int startBlock;
    };
    const Case cases[] = {
        {16, 16, false, 0},  {40, 37, false, 61}, {100, 50, true, 5},
        {33, 64, true, 200}, {7, 3, false, 8000}, {160, 16, false, 8192 - 10},
    };
    for (const Case& c : cases) {
        const CompressedImagePixels source = RandomPicture(&random, c.width, c.height, c.halfRes);
        CompressedImage image;
        ASSERT_TRUE(CompressedImageEncoder::Encode(source, c.halfRes, false, &image));
        if (c.startBlock + image.GetNumBlocksExtant() > 8192) {
            continue;
        }
        AtlasPicture atlas;
        ASSERT_TRUE(atlas.Decode(&image, c.startBlock)) << c.width << "x" << c.height;
        const CompressedImagePixels back = atlas.Picture(image, c.startBlock, c.width, c.height);
        EXPECT_EQ(back.colour, source.colour) << c.width << "x" << c.height;
        EXPECT_EQ(back.lineShade, source.lineShade) << c.width << "x" << c.height;
        EXPECT_EQ(back.normal, source.normal) << c.width << "x" << c.height;
    }
}

TEST(CompressedImage, RecordRoundTripsInBothForms) {
    std::mt19937 random(5);
    const CompressedImagePixels source = RandomPicture(&random, 48, 40, true);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(source, true, true, &image));
    RecordFile file;

    const int_point_struct offset{-3, 12};
    const std::string held = Write(file, image, &offset, false);
    CompressedImage back;
    int_point_struct offsetBack{};
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(held), &offsetBack));
    EXPECT_EQ(offsetBack.x, -3);
    EXPECT_EQ(offsetBack.y, 12);
    EXPECT_TRUE(back.HasHalfResShading());
    EXPECT_TRUE(back.HasNoLighting());
    EXPECT_EQ(Write(file, back, &offset, false), held);

    // The art-memory form: streams back to back at the offset, decoded from there.
    int place = 100;
    image.SetRenderMemInfo(place);
    std::vector<uint8_t> art(static_cast<size_t>(place) + 1, 0);
    size_t at = 100;
    for (int i = 0; i < 3; ++i) {
        std::copy(image.GetStream(i).begin(), image.GetStream(i).end(), art.begin() + at);
        at += image.GetStream(i).size();
    }
    CompressedImage light;
    ASSERT_TRUE(light.ReadFromFile(*file.Reader(Write(file, image, nullptr, true)), nullptr));
    EXPECT_FALSE(light.HoldsStreams());
    EXPECT_EQ(light.GetRenderMemOffset(), 100);
    EXPECT_EQ(light.GetRenderMemTotalSize(), place - 100);
    AtlasPicture atlas;
    ASSERT_TRUE(atlas.Decode(&light, 3, art.data() + light.GetRenderMemOffset()));
    const CompressedImagePixels decoded = atlas.Picture(light, 3, 48, 40);
    EXPECT_EQ(decoded.colour, source.colour);
    EXPECT_EQ(decoded.lineShade, source.lineShade);
}

TEST(CompressedImage, DamagedRecordsAreRefused) {
    CompressedImagePixels p;
    p.width = p.height = 32;
    p.normal.assign(32 * 32, 0);
    p.lineShade.assign(32 * 32, 0);
    p.colour.assign(32 * 32, 0);
    p.colour[0] = 1;
    p.colour[32 * 20 + 20] = 2;
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(p, false, false, &image));
    ASSERT_EQ(image.GetNumBlocksExtant(), 2);
    RecordFile file;
    const std::string good = Write(file, image, nullptr, false);
    // Layout: 4 counts (8 bytes), flags, 1 bitmap byte, then three streams.
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongTotal = good;
    wrongTotal[0] = 5;
    std::string hugeShape = good;
    for (int i = 0; i < 6; ++i) {
        hugeShape[static_cast<size_t>(i)] = static_cast<char>(0xFF);
    }
    std::string wrongExtant = good;
    wrongExtant[6] = 3;
    std::string hugeStream = good;
    hugeStream[10] = hugeStream[11] = hugeStream[12] = static_cast<char>(0x7F);
    std::string negativeOffset = Write(file, image, nullptr, true);
    negativeOffset[10] = negativeOffset[11] = negativeOffset[12] = negativeOffset[13] =
        static_cast<char>(0xFF);
    const Case cases[] = {
        {"total is not width x height", wrongTotal},
        {"bitmap disagrees with the extant count", wrongExtant},
        {"65535 x 65535 blocks", hugeShape},
        {"stream longer than its blocks can need", hugeStream},
        {"negative art-memory offset", negativeOffset},
        {"short", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        CompressedImage back;
        EXPECT_FALSE(back.ReadFromFile(*file.Reader(c.bytes), nullptr)) << c.what;
        EXPECT_EQ(back.GetNumBlocksExtant(), 0) << c.what;
        EXPECT_FALSE(back.DoesBlockExist(0)) << c.what;
    }
}

TEST(CompressedImage, DecodersRebuildRowsAndStayInsideTheirBlocks) {
    // One block; the stream sets every row to a value of its own: row r = 16 * r + 1.
    std::vector<uint8_t> strip(256);
    for (int r = 0; r < 16; ++r) {
        std::fill(strip.begin() + r * 16, strip.begin() + r * 16 + 16,
                  static_cast<uint8_t>(16 * r + 1));
    }
    std::vector<uint8_t> stream;
    AtlasOptimizer::RLE1BPPEncode(strip.data(), 256, stream);
    const int start = 63;  // the last block of atlas row 0
    struct Case {
        const char* what;
        int row;
        int expected;
    } const plain[] = {{"row 0", 0, 1}, {"row 15", 15, 241}};
    std::vector<uint8_t> lanes(AtlasPicture::kRowBytes * 32, 0);
    uint8_t* lane = lanes.data();
    ASSERT_TRUE(CompressedImage::RLEDecodeAndRepackIntoBlocks3(
        stream.data(), static_cast<unsigned>(stream.size()), lane, 1, start, 64, 1));
    for (const Case& c : plain) {
        EXPECT_EQ(lanes[static_cast<size_t>(c.row) * AtlasPicture::kRowBytes + 63 * 64 + 4 * 3],
                  c.expected)
            << c.what;
    }
    // Nothing outside block 63 was touched.
    EXPECT_EQ(lanes[62 * 64], 0);
    EXPECT_EQ(lanes[static_cast<size_t>(16) * AtlasPicture::kRowBytes], 0);

    std::fill(lanes.begin(), lanes.end(), 0);
    ASSERT_TRUE(CompressedImage::RLEDecodeAndRepackIntoBlocks3HalfResShading(
        stream.data(), static_cast<unsigned>(stream.size()), lane, 1, start, 64, 1));
    const auto at = [&](int row) {
        return lanes[static_cast<size_t>(row) * AtlasPicture::kRowBytes + 63 * 64];
    };
    // Row 1 (17) keeps its line bits 0 and takes shade floor((1 + 1) / 2) from rows 0 (1) and
    // 2 (33: shade 1); row 15 stays as decoded.
    EXPECT_EQ(at(1), (17 & 0xE0) | ((1 + (33 & 0x1F)) / 2));
    EXPECT_EQ(at(15), 241);

    std::fill(lanes.begin(), lanes.end(), 0);
    ASSERT_TRUE(CompressedImage::RLEDecodeAndRepackIntoBlocks3ForNormals(
        stream.data(), static_cast<unsigned>(stream.size()), lane, 1, start, 64, 1));
    // Row 2 = 33 + row 0 (1); row 1 = nibble means of 1 and 34.
    EXPECT_EQ(at(2), 34);
    EXPECT_EQ(at(1), ((0 + 2) / 2) << 4 | ((1 + 2) / 2));

    // A stream cut short stops the decoder with a false result.
    EXPECT_FALSE(
        CompressedImage::RLEDecodeAndRepackIntoBlocks3(stream.data(), 3, lane, 1, start, 64, 1));
    // A strip that would pass the atlas's end is not decoded.
    EXPECT_FALSE(CompressedImage::RLEDecodeAndRepackIntoBlocks3(
        stream.data(), static_cast<unsigned>(stream.size()), lane, 2, 8191, 64, 1));
}

TEST(CompressedImage, PlacingInTheAtlas) {
    std::mt19937 random(9);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(RandomPicture(&random, 64, 48, false), false, false,
                                               &image));
    const int extant = image.GetNumBlocksExtant();
    ASSERT_GT(extant, 1);
    const uint8_t data[1] = {0};
    int queued = 0;
    const CompressedImage::QueueHook queue = [&](CompressedImage*, const uint8_t*) {
        ++queued;
        return true;
    };
    struct Case {
        const char* what;
        int used;
        bool placed;
    };
    const Case cases[] = {
        {"fits exactly", 8192 - extant, true},
        {"one block more", 8192 - extant + 1, false},
        {"empty atlas", 0, true},
    };
    for (const Case& c : cases) {
        CompressedImage::AtlasFrame atlas{7, c.used};
        queued = 0;
        EXPECT_EQ(image.AddToThreadQueue(&atlas, 8192, data, queue), c.placed) << c.what;
        EXPECT_EQ(image.GetAtlasStartBlock(), c.placed ? c.used : -1) << c.what;
        EXPECT_EQ(atlas.blocksUsed, c.used + (c.placed ? extant : 0)) << c.what;
        EXPECT_EQ(queued, c.placed ? 1 : 0) << c.what;
        // A second request in the same frame queues nothing and keeps the placement, even when
        // the atlas has filled up meanwhile.
        if (c.placed) {
            atlas.blocksUsed = 8192;
            EXPECT_TRUE(image.AddToThreadQueue(&atlas, 8192, data, queue)) << c.what;
            EXPECT_EQ(image.GetAtlasStartBlock(), c.used) << c.what;
            EXPECT_EQ(queued, 1) << c.what;
        }
        image.SetAtlasStartBlock(-1);
    }
    // A queue that refuses is reported, and the image is not left placed.
    CompressedImage::AtlasFrame atlas{8, 0};
    EXPECT_FALSE(image.AddToThreadQueue(&atlas, 8192, data,
                                        [](CompressedImage*, const uint8_t*) { return false; }));
    EXPECT_EQ(image.GetAtlasStartBlock(), -1);
    EXPECT_FALSE(image.AddToThreadQueue(&atlas, 8192, nullptr, queue)) << "no data";
}

TEST(CompressedImage, CopyFromPreviousFrameMovesTheDecodedBlocks) {
    std::mt19937 random(10);
    const CompressedImagePixels source = RandomPicture(&random, 80, 40, false);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(source, false, false, &image));
    AtlasPicture previous;
    ASSERT_TRUE(previous.Decode(&image, 2));
    AtlasPicture current;
    // The copy starts near the right edge so that its strip wraps to the next block row.
    const int used = 62;
    CompressedImage::AtlasFrame atlas{3, used};
    const uint8_t data[1] = {0};
    ASSERT_TRUE(image.CopyFromPreviousFrame(&atlas, 8192, data, previous.Bytes(),
                                            current.MutableBytes(), AtlasPicture::kWidthInBlocks));
    EXPECT_EQ(image.GetAtlasStartBlock(), used);
    EXPECT_EQ(image.GetLastQueuedFrame(), 3);
    const CompressedImagePixels back = current.Picture(image, used, 80, 40);
    EXPECT_EQ(back.colour, source.colour);
    EXPECT_EQ(back.normal, source.normal);
}

TEST(CompressedImage, BlockVerticesPointIntoTheAtlas) {
    // 2 x 2 blocks with the lower-left block empty: blocks 0, 1 (top) and 3 (bottom right).
    CompressedImagePixels p;
    p.width = p.height = 32;
    p.normal.assign(32 * 32, 0);
    p.lineShade.assign(32 * 32, 0);
    p.colour.assign(32 * 32, 0);
    p.colour[0] = p.colour[16] = p.colour[32 * 16 + 16] = 1;
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(p, false, false, &image));
    std::vector<CompressedImage::BlockVertex> vertices;
    ASSERT_TRUE(image.MakeBlockVertices(63, &vertices));
    ASSERT_EQ(vertices.size(), 18u);
    using V = std::vector<int>;
    const auto bytes = [&](size_t n) { return V(vertices[n].bytes, vertices[n].bytes + 8); };
    // Block 0 at atlas 63 (column 63, row 0): nothing below; right neighbour present.
    EXPECT_EQ(bytes(0), (V{0, 1, 63 | 0x80, 0, 0x80, 0, 1 + 1 + 0x80, 1 + 1}));
    EXPECT_EQ(bytes(5), (V{0, 1, 63, 0, 0, 0, 1 + 1 + 0x80, 1 + 1}));
    // Block 1 at atlas 64 (column 0, row 1): the block below (atlas 65) present.
    EXPECT_EQ(bytes(6), (V{1, 1, 0x80, 1, 1 + 1 + 0x80, 1 + 1, 0, 0}));
    // Block 3 in the bottom row: bytes 4 to 7 hold only the corner flags.
    EXPECT_EQ(bytes(12), (V{1, 0, 1 | 0x80, 1, 0x80, 0, 0, 0}));
    EXPECT_EQ(bytes(17), (V{1, 0, 1, 1, 0, 0, 0, 0}));

    EXPECT_FALSE(image.MakeBlockVertices(-1, &vertices)) << "not placed";
    EXPECT_TRUE(vertices.empty());
    EXPECT_FALSE(image.MakeBlockVertices(8192 - 2, &vertices)) << "past the atlas";
}
