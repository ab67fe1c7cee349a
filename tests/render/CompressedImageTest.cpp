/*
 * Follows a compressed image through its whole life: encoding, storing and reading its record,
 * decoding into an atlas, placement for the worker threads, copying from the previous frame and
 * building vertices. Most tests encode a known picture and read it back through AtlasPicture, so
 * encoder and decoder are checked against each other. The atlas holds 64 x 128 = 8192 blocks, and
 * an image occupies one unbroken run of block numbers that wraps at the right edge. A start block
 * of -1 means not placed, and refused requests must leave the image that way.
 */
#include "render/CompressedImage.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/AtlasOptimizer.h"
#include "render/CompressedImageEncoder.h"
#include "render/PairedTiledSprite.h"
#include "render/RenderGroup.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"
#include "tests/render/RandomPicture.h"

namespace {

// The records pass through a BufferedWriter, so tests can compare or damage the resulting bytes.
// In each test here, reading takes an offset pointer just when the record was written with one.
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
    // The start blocks test the strip's position: 61 makes a picture of more than three blocks
    // wrap to the next block row, and 8192 - 10 lets ten blocks end exactly at the atlas's last
    // one. 7 x 3 is a picture smaller than a block.
    const Case cases[] = {
        {16, 16, false, 0},  {40, 37, false, 61}, {100, 50, true, 5},
        {33, 64, true, 200}, {7, 3, false, 8000}, {160, 16, false, 8192 - 10},
    };
    for (const Case& c : cases) {
        // The picture generator gets the same half-resolution flag as the encoder, because the
        // comparison below is exact on all three planes.
        const CompressedImagePixels source = RandomPicture(&random, c.width, c.height, c.halfRes);
        CompressedImage image;
        ASSERT_TRUE(CompressedImageEncoder::Encode(source, c.halfRes, false, &image));
        // The end is exclusive: 8182 + 10 = 8192 still fits.
        if (c.startBlock + image.GetNumBlocksExtant() > 8192) {
            continue;
        }
        // A new atlas for each case keeps blocks of an earlier one out of the comparison.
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

    // A negative component shows that the offset keeps its sign in the record.
    const int_point_struct offset{-3, 12};
    const std::string held = Write(file, image, &offset, false);
    CompressedImage back;
    int_point_struct offsetBack{};
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(held), &offsetBack));
    EXPECT_EQ(offsetBack.x, -3);
    EXPECT_EQ(offsetBack.y, 12);
    EXPECT_TRUE(back.HasHalfResShading());
    EXPECT_TRUE(back.HasNoLighting());
    // Writing the image again must give identical bytes, which also covers fields without a check
    // of their own.
    EXPECT_EQ(Write(file, back, &offset, false), held);

    // The art-memory form: streams back to back at the offset, decoded from there.
    int place = 100;
    // SetRenderMemInfo takes place by reference. It records 100 as the image's offset and moves
    // place past the streams, ready for a next image; the size of art and the total checked below
    // depend on that.
    image.SetRenderMemInfo(place);
    std::vector<uint8_t> art(static_cast<size_t>(place) + 1, 0);
    size_t at = 100;
    for (int i = 0; i < 3; ++i) {
        // The order 0, 1, 2 without gaps matters: the record keeps only one offset into the art
        // block for all three streams.
        std::copy(image.GetStream(i).begin(), image.GetStream(i).end(), art.begin() + at);
        at += image.GetStream(i).size();
    }
    CompressedImage light;
    ASSERT_TRUE(light.ReadFromFile(*file.Reader(Write(file, image, nullptr, true)), nullptr));
    EXPECT_FALSE(light.HoldsStreams());
    EXPECT_EQ(light.GetRenderMemOffset(), 100);
    EXPECT_EQ(light.GetRenderMemTotalSize(), place - 100);
    AtlasPicture atlas;
    // The pointer passed is already moved to the image's own offset, not the start of the art
    // block.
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
    // Pixel (0, 0) lies in block 0 and pixel (20, 20) in block 3, so two of the four blocks exist.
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
    // Each damaged record changes one thing in a good one. Bytes 0 to 5 hold the total and the two
    // side lengths, 6 and 7 the extant count, 8 the flags and 9 the bitmap, so byte 10 begins what
    // follows.
    std::string wrongTotal = good;
    wrongTotal[0] = 5;
    std::string hugeShape = good;
    for (int i = 0; i < 6; ++i) {
        hugeShape[static_cast<size_t>(i)] = static_cast<char>(0xFF);
    }
    std::string wrongExtant = good;
    // The bitmap still marks two blocks.
    wrongExtant[6] = 3;
    std::string hugeStream = good;
    // These bytes belong to the first stream's length, which becomes far larger than two blocks
    // could need. It must be refused without trusting it for an allocation or a read.
    hugeStream[10] = hugeStream[11] = hugeStream[12] = static_cast<char>(0x7F);
    // In the art-memory form the offset stands at byte 10 in place of the streams. Four bytes of
    // 0xFF read as -1.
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
        // A refused record must leave no trace of the counts or bitmap read before the damage was
        // noticed.
        EXPECT_EQ(back.GetNumBlocksExtant(), 0) << c.what;
        EXPECT_FALSE(back.DoesBlockExist(0)) << c.what;
    }
}

TEST(CompressedImage, DecodersRebuildRowsAndStayInsideTheirBlocks) {
    // One block; the stream sets every row to a value of its own: row r = 16 * r + 1.
    std::vector<uint8_t> strip(256);
    // The rows are 1, 17, 33 and so on up to 241, so a value found in the output tells which row
    // it came from.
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
    // Two block rows of atlas: the second is there only so that a write past the first can be
    // noticed.
    std::vector<uint8_t> lanes(AtlasPicture::kRowBytes * 32, 0);
    uint8_t* lane = lanes.data();
    ASSERT_TRUE(CompressedImage::RLEDecodeAndRepackIntoBlocks3(
        stream.data(), static_cast<unsigned>(stream.size()), lane, 1, start, 64, 1));
    for (const Case& c : plain) {
        // Block 63 begins 63 * 16 pixels * 4 bytes = 63 * 64 bytes into the row; 4 * 3 then moves
        // to its fourth pixel.
        EXPECT_EQ(lanes[static_cast<size_t>(c.row) * AtlasPicture::kRowBytes + 63 * 64 + 4 * 3],
                  c.expected)
            << c.what;
    }
    // Nothing outside block 63 was touched.
    EXPECT_EQ(lanes[62 * 64], 0);
    EXPECT_EQ(lanes[static_cast<size_t>(16) * AtlasPicture::kRowBytes], 0);

    // The buffer is cleared before each decoder, so that no check can pass on bytes left by the
    // one before.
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

// The image workers for one test; the atlas decodes without a GL context.
struct WorkersAndAtlas {
    // The atlas member is constructed before this body runs and destroyed after the destructor's
    // body, so its buffers exist for as long as the workers run.
    WorkersAndAtlas() {
        AtlasOptimizer::StartImageCopyThreads();
        EXPECT_TRUE(atlas.InitBuffers(1024, 2048, 4));
    }
    ~WorkersAndAtlas() {
        // Waiting comes before stopping so that queued images are finished while their data and
        // the buffers are still there.
        AtlasOptimizer::WaitForProcessingFinished();
        AtlasOptimizer::StopImageCopyThreads();
    }
    // A new atlas frame whose buffer the workers write.
    void StartFrame() {
        atlas.StartNewFrame();
        // The buffer has to be fetched after StartNewFrame, since a new frame writes to a
        // different buffer than the one before. The lanes then point to bytes 2, 1 and 0 of the
        // first pixel, as in AtlasPicture::Decode.
        uint8_t* buffer = atlas.GetLockedMemWriteOnlyNoOverwrite();
        for (int lane = 0; lane < 3; ++lane) {
            AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas.GetWidthInBlocks());
        }
    }
    PairedTiledSprite atlas;
};

TEST(CompressedImage, PlacingInTheAtlas) {
    std::mt19937 random(9);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(RandomPicture(&random, 64, 48, false), false, false,
                                               &image));
    const int extant = image.GetNumBlocksExtant();
    ASSERT_GT(extant, 1);
    WorkersAndAtlas w;
    // The three streams are joined in order, the layout that an image expects of data handed in
    // from outside.
    const std::vector<uint8_t> streams = [&] {
        std::vector<uint8_t> all;
        for (int i = 0; i < 3; ++i) {
            all.insert(all.end(), image.GetStream(i).begin(), image.GetStream(i).end());
        }
        return all;
    }();
    struct Case {
        const char* what;
        int used;
        bool placed;
    };
    // The limit is inclusive: with 12 blocks, 8180 used blocks leave exactly enough room and 8181
    // one too few. A refusal must leave blocksUsed and the queue as they were.
    const Case cases[] = {
        {"fits exactly", 8192 - extant, true},
        {"one block more", 8192 - extant + 1, false},
        {"empty atlas", 0, true},
    };
    for (const Case& c : cases) {
        w.StartFrame();
        w.atlas.blocksUsed = c.used;
        EXPECT_EQ(image.AddToThreadQueue(&w.atlas, 8192, streams.data()), c.placed) << c.what;
        EXPECT_EQ(image.GetAtlasStartBlock(), c.placed ? c.used : -1) << c.what;
        EXPECT_EQ(w.atlas.blocksUsed, c.used + (c.placed ? extant : 0)) << c.what;
        // The count is checked while workers may already be busy, so it must not fall as they
        // finish; it has to be back at 0 for the next case.
        EXPECT_EQ(AtlasOptimizer::GetNumQueued(), c.placed ? 1 : 0) << c.what;
        // A second request in the same frame queues nothing and keeps the placement, even when
        // the atlas has filled up meanwhile.
        if (c.placed) {
            w.atlas.blocksUsed = 8192;
            EXPECT_TRUE(image.AddToThreadQueue(&w.atlas, 8192, streams.data())) << c.what;
            EXPECT_EQ(image.GetAtlasStartBlock(), c.used) << c.what;
            EXPECT_EQ(AtlasOptimizer::GetNumQueued(), 1) << c.what;
        }
        // The workers write the buffer from their own threads, so reading it is only allowed after
        // this wait.
        AtlasOptimizer::WaitForProcessingFinished();
        // The worker decoded the picture where it was placed.
        if (c.placed) {
            AtlasPicture decoded;
            std::copy(w.atlas.GetLockedMemWriteOnlyNoOverwrite(),
                      w.atlas.GetLockedMemWriteOnlyNoOverwrite() + w.atlas.GetBufferBytes(),
                      decoded.MutableBytes());
            const CompressedImagePixels back = decoded.Picture(image, c.used, 64, 48);
            // The reference decodes the image's own streams on this thread, which separates faults
            // of queueing and threading from those of the decoder.
            AtlasPicture reference;
            ASSERT_TRUE(reference.Decode(&image, c.used));
            EXPECT_EQ(back.colour, reference.Picture(image, c.used, 64, 48).colour) << c.what;
            image.SetAtlasStartBlock(c.used);
        }
    }
    // Missing data is refused even though the image was placed in this same frame.
    EXPECT_FALSE(image.AddToThreadQueue(&w.atlas, 8192, nullptr)) << "no data";

    // A full work queue is reported, and the refused image is not left placed.
    w.StartFrame();
    // Unplaced images: the workers take them and write nothing.
    std::vector<CompressedImage> others(AtlasOptimizer::kMaxQueued);
    for (CompressedImage& other : others) {
        ASSERT_TRUE(AtlasOptimizer::AddImageForProcessing(&other, nullptr));
    }
    ASSERT_EQ(AtlasOptimizer::GetNumQueued(), AtlasOptimizer::kMaxQueued);
    EXPECT_FALSE(image.AddToThreadQueue(&w.atlas, 8192, streams.data()));
    EXPECT_EQ(image.GetAtlasStartBlock(), -1);
    // This wait is needed although the destructor of w waits as well: others and streams were
    // declared after w and are destroyed before it, while workers could still be using them.
    AtlasOptimizer::WaitForProcessingFinished();
}

TEST(CompressedImage, CopyFromPreviousFrameMovesTheDecodedBlocks) {
    std::mt19937 random(10);
    const CompressedImagePixels source = RandomPicture(&random, 80, 40, false);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(source, false, false, &image));
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.InitBuffers(1024, 2048, 4));
    // Decoded into the previous frame's buffer at block 2.
    image.SetAtlasStartBlock(2);
    uint8_t* previous = atlas.GetLockedMemWriteOnlyNoOverwrite();
    uint8_t* lanes[3] = {previous + 2, previous + 1, previous};
    ASSERT_TRUE(image.UnRLEToTexture(lanes, 64, nullptr, -1));
    atlas.StartNewFrame();
    ASSERT_EQ(atlas.GetPreviousFrameLockedMemReadOnly(), previous);
    // The copy starts near the right edge so that its strip wraps to the next block row.
    const int used = 62;
    atlas.blocksUsed = used;
    // One placeholder byte is enough, because the picture comes from the previous buffer and not
    // from this data.
    const uint8_t data[1] = {0};
    ASSERT_TRUE(image.CopyFromPreviousFrame(&atlas, 8192, data));
    EXPECT_EQ(image.GetAtlasStartBlock(), used);
    // The copy counts as this frame's placement, just as queueing would.
    EXPECT_EQ(image.GetLastQueuedFrame(), atlas.GetFrameCounter());
    EXPECT_EQ(atlas.blocksUsed, used + image.GetNumBlocksExtant());
    AtlasPicture current;
    std::copy(atlas.GetLockedMemWriteOnlyNoOverwrite(),
              atlas.GetLockedMemWriteOnlyNoOverwrite() + atlas.GetBufferBytes(),
              current.MutableBytes());
    const CompressedImagePixels back = current.Picture(image, used, 80, 40);
    EXPECT_EQ(back.colour, source.colour);
    EXPECT_EQ(back.normal, source.normal);

    // No room, or no earlier placement to copy from: refused and unplaced.
    atlas.blocksUsed = 8192 - 1;
    EXPECT_FALSE(image.CopyFromPreviousFrame(&atlas, 8192, data));
    EXPECT_EQ(image.GetAtlasStartBlock(), -1);
    // Now there is room again, so the refusal can only come from the start block that the failed
    // call above left at -1.
    atlas.blocksUsed = 0;
    EXPECT_FALSE(image.CopyFromPreviousFrame(&atlas, 8192, data)) << "start block -1";
}

TEST(CompressedImage, BlockVerticesPointIntoTheAtlas) {
    // 2 x 2 blocks with the lower-left block empty: blocks 0, 1 (top) and 3 (bottom right).
    CompressedImagePixels p;
    p.width = p.height = 32;
    p.normal.assign(32 * 32, 0);
    p.lineShade.assign(32 * 32, 0);
    p.colour.assign(32 * 32, 0);
    // The pixels are (0, 0), (16, 0) and (16, 16), one for each block that should exist.
    p.colour[0] = p.colour[16] = p.colour[32 * 16 + 16] = 1;
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(p, false, false, &image));
    std::vector<CompressedImage::BlockVertex> vertices;
    ASSERT_TRUE(image.MakeBlockVertices(63, &vertices));
    // Three present blocks with six vertices each; the empty block gets none.
    ASSERT_EQ(vertices.size(), 18u);
    using V = std::vector<int>;
    // Bytes 0 and 1 are the block's column and its row counted from the bottom, 2 and 3 its atlas
    // column and row. The following pairs locate neighbouring blocks, with column and row each
    // raised by 1 so that 0 can mean absent. Columns reach 64 at most, which leaves the top bit,
    // 0x80, free for flags.
    const auto bytes = [&](size_t n) { return V(vertices[n].bytes, vertices[n].bytes + 8); };
    // Block 0 at atlas 63 (column 63, row 0): nothing below; right neighbour present.
    EXPECT_EQ(bytes(0), (V{0, 1, 63 | 0x80, 0, 0x80, 0, 1 + 1 + 0x80, 1 + 1}));
    EXPECT_EQ(bytes(5), (V{0, 1, 63, 0, 0, 0, 1 + 1 + 0x80, 1 + 1}));
    // Block 1 at atlas 64 (column 0, row 1): the block below (atlas 65) present.
    EXPECT_EQ(bytes(6), (V{1, 1, 0x80, 1, 1 + 1 + 0x80, 1 + 1, 0, 0}));
    // Block 3 in the bottom row: bytes 4 to 7 hold only the corner flags.
    EXPECT_EQ(bytes(12), (V{1, 0, 1 | 0x80, 1, 0x80, 0, 0, 0}));
    // The last vertex of the same quad differs from the first only in the 0x80 flags.
    EXPECT_EQ(bytes(17), (V{1, 0, 1, 1, 0, 0, 0, 0}));

    // A refusal also empties the output, so vertices of an earlier call cannot be drawn by
    // mistake.
    EXPECT_FALSE(image.MakeBlockVertices(-1, &vertices)) << "not placed";
    EXPECT_TRUE(vertices.empty());
    // Three blocks from 8190 would end at 8193.
    EXPECT_FALSE(image.MakeBlockVertices(8192 - 2, &vertices)) << "past the atlas";
}

TEST(CompressedImage, MakeVertexListFillsTheNextSprite) {
    // 3 x 2 blocks, all present.
    CompressedImagePixels p;
    p.width = 48;
    p.height = 32;
    p.normal.assign(48 * 32, 0x88);
    p.lineShade.assign(48 * 32, 0);
    p.colour.assign(48 * 32, 1);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(p, false, false, &image));
    PairedTiledSprite atlas;
    ASSERT_TRUE(atlas.InitBuffers(1024, 2048, 4));
    // Two sprites: the refused call below uses up the first, so the accepted one fills sprites[1].
    TiledSpriteRenderList_struct list(2, nullptr);
    RenderGroup group;
    CompressedImage::makeVertex_struct request;
    request.renderList = &list;
    request.renderGroup = &group;
    request.atlas = &atlas;
    request.posX = 100;
    request.posY = 200;
    request.pivotX = 120;
    request.pivotY = 150;
    request.xScale = 2.0f;
    request.yScale = 0.5f;
    request.mirrored = true;
    request.artRotation = 90.0f;
    request.alpha = 0.25f;

    // Not placed in this frame: nothing is drawn and the sprite is used up.
    EXPECT_FALSE(image.MakeVertexList(request));
    // A start block given by the request draws from there.
    request.startBlockOverride = 10;
    ASSERT_TRUE(image.MakeVertexList(request));
    TiledSprite& s = *list.sprites[1];
    EXPECT_EQ(group.renderables.front(), &s.GetRenderable());
    EXPECT_FLOAT_EQ(s.position.x, 100);
    // posY is the picture's top edge, but the sprite is placed by its bottom edge: two rows of 16
    // pixels at scale 0.5 are 16 units, giving 184.
    EXPECT_FLOAT_EQ(s.position.y, 200 - 2 * 16 * 0.5f);
    EXPECT_FLOAT_EQ(s.pivot.x, 20);
    // The request's pivot is in the same space as its position, while the sprite's is relative to
    // the sprite: 120 - 100 = 20 and 150 - 184 = -34.
    EXPECT_FLOAT_EQ(s.pivot.y, 150 - 184);
    EXPECT_NEAR(s.rotation, -1.5707964f, 1e-6) << "mirrored turns the other way";
    // Mirroring is a negative x scale; the height scale keeps its sign.
    EXPECT_FLOAT_EQ(s.scale.x, -2.0f);
    EXPECT_FLOAT_EQ(s.scale.y, 0.5f);
    EXPECT_FLOAT_EQ(s.spriteAlpha, 0.25f);
    EXPECT_EQ(s.blockWidth, 3);
    EXPECT_EQ(s.blockHeight, 2);
    EXPECT_EQ(s.extraDiffuseTextures[0], request.atlasTexture);
    // The list is used up.
    EXPECT_FALSE(image.MakeVertexList(request));

    // A refused placement (-1) never builds vertices, even in its own frame.
    TiledSpriteRenderList_struct more(1, nullptr);
    request.renderList = &more;
    // An override of -1 stands for no override, so the image's own start block decides, and that
    // is -1 too.
    request.startBlockOverride = -1;
    image.SetAtlasStartBlock(-1);
    EXPECT_FALSE(image.MakeVertexList(request));
}

TEST(CompressedImage, BeamStretch) {
    CompressedImagePixels p;
    p.width = 16 * 5;
    p.height = 16 * 4;
    p.normal.assign(static_cast<size_t>(p.width * p.height), 0);
    p.lineShade = p.normal;
    p.colour.assign(static_cast<size_t>(p.width * p.height), 1);
    CompressedImage image;
    ASSERT_TRUE(CompressedImageEncoder::Encode(p, false, false, &image));
    struct Case {
        float value, anchor, pivotX, pivotY;
        float amount;
        int block;
    };
    // Small values stretch across the 5 columns, while values beyond 5000 in either direction
    // stretch along the 4 rows, with 5000 taken off and the amount returned as negative: 5010
    // gives -10. Fractions are dropped, so 30.7 gives 30. With anchor 0 the sign picks the middle
    // block: 5 / 2 = 2 for positive, 5 - 2 = 3 for negative. With anchor 8 the pivot on the
    // stretched axis decides: -40 gives block 3 and -24 block 2; 99 stands on the other axis.
    const Case cases[] = {
        {0, 5, 1, 1, 0, 0},           {30.7f, 0, 0, 0, 30, 5 / 2}, {-30, 0, 0, 0, 30, 5 - 2},
        {-5010, 0, 0, 0, -10, 4 - 2}, {5010, 0, 0, 0, -10, 4 / 2}, {30, 8, -40, 99, 30, 3},
        {5010, 8, 99, -24, -10, 2},
    };
    for (const Case& c : cases) {
        CompressedImage::makeVertex_struct request;
        request.stretchValue = c.value;
        request.stretchAnchor = c.anchor;
        // Starting at -1, which no case expects, shows that both results are written even for a
        // stretch of 0.
        float amount = -1;
        int32_t block = -1;
        image.BeamStretch(request, c.pivotX, c.pivotY, &amount, &block);
        EXPECT_EQ(amount, c.amount) << c.value << " anchor " << c.anchor;
        EXPECT_EQ(block, c.block) << c.value << " anchor " << c.anchor;
    }
}
