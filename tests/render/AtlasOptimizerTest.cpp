/*
 * Checks the byte run-length coder and the worker threads that decode compressed pictures into a
 * tiled atlas. ArtSet encodes random pictures, passes them through their file records and joins
 * their streams into one art block. Workers runs the threads and gives the three lanes their
 * places in the locked atlas buffer. Pictures are then queued, and the results may be read only
 * after WaitForProcessingFinished returns. The thread state is static and shared by the tests, so
 * Workers stops the threads when it goes out of scope.
 */
#include "render/AtlasOptimizer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "render/PairedTiledSprite.h"
#include "render/RenderGroup.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"
#include "tests/render/RandomPicture.h"

using Bytes = std::vector<uint8_t>;

// The top bit of a control byte marks a repeat. The low seven bits hold the length minus 1 up to
// 0x7C (125 bytes); 0x7D, 0x7E and 0x7F announce one, two or three length bytes, highest first,
// holding the length itself. So 0x82 0x02 is three times 2, and 0xFD 126 3 is 126 times 3.
TEST(AtlasOptimizer, EncodesRunsAsDocumented) {
    struct Case {
        const char* what;
        Bytes in;
        Bytes out;
    };
    const Bytes longRun(256, 7);
    // Alternating 0 and 1 leaves no two equal neighbours, so the whole input has to become one
    // literal run.
    Bytes literals300;
    for (int i = 0; i < 300; ++i) {
        literals300.push_back(static_cast<uint8_t>(i % 2));
    }
    Bytes literals300Out(3 + literals300.size());
    // Literal with two length bytes: 0x012C is 300.
    literals300Out[0] = 0x7E;
    literals300Out[1] = 0x01;
    literals300Out[2] = 0x2C;
    std::copy(literals300.begin(), literals300.end(), literals300Out.begin() + 3);
    const Case cases[] = {
        {"one run between literals", {1, 2, 2, 2, 3}, {0x00, 0x01, 0x82, 0x02, 0x00, 0x03}},
        {"three equal bytes at the end stay literal", {5, 5, 5}, {0x02, 5, 5, 5}},
        {"run extends over all equal bytes", {9, 9, 9, 9, 9, 1}, {0x84, 9, 0x00, 1}},
        {"run of 256", Bytes(256, 7), {0xFE, 0x01, 0x00, 7}},
        {"run of 126 takes one length byte", Bytes(126, 3), {0xFD, 126, 3}},
        {"300 literals take two length bytes", literals300, literals300Out},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        const Bytes& in = c.in;
        const Bytes& expected = c.out;
        Bytes out;
        AtlasOptimizer::RLE1BPPEncode(in.data(), static_cast<unsigned>(in.size()), out);
        EXPECT_EQ(out, expected) << c.what;
        // The size is computed without encoding, so it must agree with the encoder to the byte.
        EXPECT_EQ(AtlasOptimizer::RLESize1BPP(in.data(), static_cast<unsigned>(in.size())),
                  out.size())
            << c.what;
    }
}

TEST(AtlasOptimizer, RunSizes) {
    // Pairs on both sides of the points where the header grows, at 126, 256 and 65536. A repeat of
    // 65536 takes 1 control byte, 3 length bytes and the value, 5 in all; the same length verbatim
    // takes 4 + 65536.
    const int lengths[] = {1, 125, 126, 255, 256, 65535, 65536};
    const int verbatim[] = {2, 126, 128, 257, 259, 65538, 65540};
    const int repeated[] = {2, 2, 3, 3, 4, 4, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(AtlasOptimizer::SizeOfVerbatimRun(lengths[i]), verbatim[i]) << lengths[i];
        EXPECT_EQ(AtlasOptimizer::SizeOfRepeatedRun(lengths[i]), repeated[i]) << lengths[i];
        Bytes run;
        AtlasOptimizer::WriteRepeatedRun(run, 1, lengths[i]);
        EXPECT_EQ(static_cast<int>(run.size()), repeated[i]) << lengths[i];
    }
}

TEST(AtlasOptimizer, DecodeRefusesMalformedOrOverlongInput) {
    struct Case {
        const char* what;
        Bytes in;
        int64_t result;
    };
    // The result is the number of bytes written, or -1 on failure. Long forms are accepted for
    // lengths that would fit a shorter one. 0x03 promises four literals but two follow, 0xFF needs
    // three length bytes, and 0xFF 01 00 00 asks for 65536 bytes where 256 are allowed.
    const Case cases[] = {
        {"literal of length 1 in the long form", {0x7D, 0x01, 9}, 1},
        {"repeat of 256", {0xFE, 0x01, 0x00, 4}, 256},
        {"long form of 0 writes nothing", {0x7E, 0x00, 0x00}, 0},
        {"literal bytes missing", {0x03, 1, 2}, -1},
        {"length bytes missing", {0xFF, 0x00}, -1},
        {"repeat value missing", {0x85}, -1},
        {"output too small", {0xFF, 0x01, 0x00, 0x00, 1}, -1},
    };
    for (const Case& c : cases) {
        // Larger than the 256 bytes the decoder is told about, so that out[256] acts as a guard:
        // it must keep 0xEE even when a repeat of 256 fills the output exactly.
        Bytes out(300, 0xEE);
        EXPECT_EQ(AtlasOptimizer::RLE1BPPDecode(c.in.data(), static_cast<unsigned>(c.in.size()),
                                                out.data(), 256),
                  c.result)
            << c.what;
        EXPECT_EQ(out[256], 0xEE) << c.what;
    }
}

TEST(AtlasOptimizer, RandomBytesRoundTrip) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        // Sizes go up to 69999, past the 65536 at which a run needs three length bytes.
        Bytes in(random() % 70000);
        // An alphabet of 1 makes the whole input a single run; up to 4 values give a mix of short
        // runs and literals.
        const int alphabet = 1 + static_cast<int>(random() % 4);
        for (uint8_t& b : in) {
            // Long runs come from a small alphabet and occasional stretches of one value.
            b = static_cast<uint8_t>(random() % static_cast<unsigned>(alphabet));
        }
        if (!in.empty() && round % 3 == 0) {
            // 42 lies outside the alphabet of 0 to 3, so the stretch ends exactly at the middle.
            std::fill(in.begin(), in.begin() + static_cast<long>(in.size() / 2), 42);
        }
        Bytes encoded;
        AtlasOptimizer::RLE1BPPEncode(in.data(), static_cast<unsigned>(in.size()), encoded);
        // Exactly the original size, so a decoder that produced too much would have to fail
        // instead of overrunning.
        Bytes back(in.size());
        ASSERT_EQ(
            AtlasOptimizer::RLE1BPPDecode(encoded.data(), static_cast<unsigned>(encoded.size()),
                                          back.data(), static_cast<unsigned>(back.size())),
            static_cast<int64_t>(in.size()));
        EXPECT_EQ(back, in) << "round " << round;
    }
}

TEST(AtlasOptimizer, ComponentsUnpackAndRepack) {
    Bytes data = {1, 2, 3, 4, 5, 6};
    // Two records of three components become three groups of two: 1 and 4, then 2 and 5, then 3
    // and 6. Unpacking is called without a scratch buffer here; repacking is given one as large as
    // the data.
    AtlasOptimizer::UnpackComponentsInPlace(data.data(), 2, 3, nullptr);
    EXPECT_EQ(data, (Bytes{1, 4, 2, 5, 3, 6}));
    Bytes scratch(6);
    AtlasOptimizer::RepackComponentsInPlace(data.data(), 2, 3, scratch.data());
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 5, 6}));
}

namespace {

// Pictures written as the character file stores them (records in the art-memory form, streams
// back to back in one art block) and read back, the way the game loads them.
struct ArtSet {
    explicit ArtSet(int count, uint32_t seed) {
        std::mt19937 random(seed);
        RecordFile file;
        int place = 0;
        std::vector<std::unique_ptr<CompressedImage>> written;
        for (int i = 0; i < count; ++i) {
            auto image = std::make_unique<CompressedImage>();
            // Every picture has blocks: an empty one is never placed.
            while (image->GetNumBlocksExtant() == 0) {
                const int width = 16 + static_cast<int>(random() % 80);
                const int height = 16 + static_cast<int>(random() % 80);
                const bool halfRes = random() % 2 == 0;
                // Stored before encoding and removed again if the picture turns out to have no
                // blocks, which keeps sources[i] matched to images[i].
                sources.push_back(RandomPicture(&random, width, height, halfRes));
                EXPECT_TRUE(
                    CompressedImageEncoder::Encode(sources.back(), halfRes, false, image.get()));
                if (image->GetNumBlocksExtant() == 0) {
                    sources.pop_back();
                }
            }
            // Places are assigned in the same order in which the streams are appended below.
            // Changing one order without the other would point the records at the wrong art.
            image->SetRenderMemInfo(place);
            for (int s = 0; s < 3; ++s) {
                // Copied because the encoded image is gone at the end of this round, while the
                // workers read from the art block later.
                art.insert(art.end(), image->GetStream(s).begin(), image->GetStream(s).end());
            }
            auto back = std::make_unique<CompressedImage>();
            const std::string record =
                file.Write([&](BufferedWriter& w) { image->WriteToFile(w, nullptr, true); });
            EXPECT_TRUE(back->ReadFromFile(*file.Reader(record), nullptr));
            images.push_back(std::move(back));
        }
    }
    std::vector<CompressedImagePixels> sources;
    std::vector<std::unique_ptr<CompressedImage>> images;
    std::vector<uint8_t> art;
};

// Ties the threads to a scope: they start with the object and have ended when it is gone, even if
// an ASSERT leaves the test early.
struct Workers {
    Workers() {
        AtlasOptimizer::StartImageCopyThreads();
        EXPECT_TRUE(atlas.InitBuffers(1024, 2048, 4));
    }
    ~Workers() {
        // Waits before stopping, so queued pictures are finished. This body runs before the atlas
        // member is destroyed, so no worker is still writing into its buffer.
        AtlasOptimizer::WaitForProcessingFinished();
        AtlasOptimizer::StopImageCopyThreads();
    }
    // Must precede the queueing of a frame's pictures, because the workers write through the
    // pointers set here.
    void StartFrame() {
        atlas.StartNewFrame();
        uint8_t* buffer = atlas.GetLockedMemWriteOnlyNoOverwrite();
        for (int lane = 0; lane < 3; ++lane) {
            // The lanes start at bytes 2, 1 and 0 of the buffer, so each writes its own byte
            // position and none overlaps another's start.
            AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas.GetWidthInBlocks());
        }
    }
    // Copies the whole buffer. Call it only after WaitForProcessingFinished, or it reads bytes the
    // workers are still writing.
    AtlasPicture Snapshot() const {
        AtlasPicture copy;
        const uint8_t* buffer =
            const_cast<PairedTiledSprite&>(atlas).GetLockedMemWriteOnlyNoOverwrite();
        std::copy(buffer, buffer + atlas.GetBufferBytes(), copy.MutableBytes());
        return copy;
    }
    PairedTiledSprite atlas;
};

}  // namespace

TEST(AtlasOptimizer, WorkersDecodeHundredsOfPicturesExactly) {
    // Declared before the workers, so the images and art outlive them: Workers is destroyed first
    // and waits for the queue.
    ArtSet set(300, 21);
    Workers w;
    // Below the queue limit of 98, so none is refused; 300 pictures make four frames.
    constexpr int kPerFrame = 75;
    for (size_t first = 0; first < set.images.size(); first += kPerFrame) {
        w.StartFrame();
        const size_t end = std::min(set.images.size(), first + kPerFrame);
        for (size_t i = first; i < end; ++i) {
            CompressedImage& image = *set.images[i];
            // Gives null if the streams do not fit in the art block, so it is checked before the
            // pointer is queued.
            const uint8_t* data = image.RenderMemData(set.art.data(), set.art.size());
            ASSERT_NE(data, nullptr) << i;
            ASSERT_TRUE(image.AddToThreadQueue(&w.atlas, 8192, data)) << i;
        }
        AtlasOptimizer::WaitForProcessingFinished();
        EXPECT_EQ(AtlasOptimizer::GetNumQueued(), 0);
        const AtlasPicture decoded = w.Snapshot();
        for (size_t i = first; i < end; ++i) {
            const CompressedImage& image = *set.images[i];
            const CompressedImagePixels& source = set.sources[i];
            // Located by the start block the picture received when queued, and cut to the source
            // size for an exact comparison.
            const CompressedImagePixels back =
                decoded.Picture(image, image.GetAtlasStartBlock(), source.width, source.height);
            EXPECT_EQ(back.colour, source.colour) << i;
            EXPECT_EQ(back.lineShade, source.lineShade) << i;
            EXPECT_EQ(back.normal, source.normal) << i;
            EXPECT_FALSE(image.IsDamaged()) << i;
        }
    }
}

TEST(AtlasOptimizer, QueueLimitsAndShutdown) {
    // One picture more than the queue takes.
    ArtSet set(AtlasOptimizer::kMaxQueued + 1, 22);
    {
        Workers w;
        // Waiting with nothing queued returns at once.
        AtlasOptimizer::WaitForProcessingFinished();
        w.StartFrame();
        // Workers may finish some pictures while this loop runs, yet the extra one must still be
        // refused, so a finished picture has to keep counting until the wait.
        for (int i = 0; i < AtlasOptimizer::kMaxQueued; ++i) {
            CompressedImage& image = *set.images[static_cast<size_t>(i)];
            ASSERT_TRUE(image.AddToThreadQueue(
                &w.atlas, 8192, image.RenderMemData(set.art.data(), set.art.size())));
        }
        // The 99th is refused and reported to its caller.
        CompressedImage& last = *set.images.back();
        EXPECT_FALSE(last.AddToThreadQueue(&w.atlas, 8192,
                                           last.RenderMemData(set.art.data(), set.art.size())));
        // A refusal leaves the picture unplaced, which is why it can be queued again after the
        // restart.
        EXPECT_EQ(last.GetAtlasStartBlock(), -1);
        // Queueing directly, without the picture's own method, is refused as well while the queue
        // is full.
        EXPECT_FALSE(AtlasOptimizer::AddImageForProcessing(&last, nullptr));
        EXPECT_FALSE(AtlasOptimizer::AddImageForProcessing(nullptr, nullptr));
        AtlasOptimizer::WaitForProcessingFinished();
        EXPECT_TRUE(AtlasOptimizer::AreThreadsRunning());
    }
    // Stopped with nothing queued, all three ended; a restart decodes again.
    EXPECT_FALSE(AtlasOptimizer::AreThreadsRunning());
    Workers again;
    again.StartFrame();
    // The picture refused above, so not placed in any frame yet.
    CompressedImage& image = *set.images.back();
    ASSERT_TRUE(image.AddToThreadQueue(&again.atlas, 8192,
                                       image.RenderMemData(set.art.data(), set.art.size())));
    AtlasOptimizer::WaitForProcessingFinished();
    const CompressedImagePixels& source = set.sources.back();
    // The only picture in a fresh frame, so it is expected at block 0.
    EXPECT_EQ(again.Snapshot().Picture(image, 0, source.width, source.height).colour,
              source.colour);
}

TEST(AtlasOptimizer, DamagedPicturesAreReportedAndNotDrawn) {
    ArtSet set(2, 23);
    Workers w;
    w.StartFrame();
    // Art memory cut short: the first picture's streams lie past its end.
    CompressedImage& outside = *set.images[1];
    // The size passed is this picture's own offset, so the art ends exactly where its streams
    // begin.
    EXPECT_EQ(
        outside.RenderMemData(set.art.data(), static_cast<size_t>(outside.GetRenderMemOffset())),
        nullptr);
    EXPECT_TRUE(outside.IsDamaged());
    // The damage mark lasts: the picture is now refused although the full art is offered.
    EXPECT_FALSE(outside.AddToThreadQueue(&w.atlas, 8192, set.art.data()));
    // Streams that end early (all zero bytes are one-byte literal runs, so each stream is read
    // as far as it goes, then stops short of the strip).
    CompressedImage& shortStreams = *set.images[0];
    // As long as the real streams together, so the workers stay inside it. A control byte 0x00 and
    // its one literal use two bytes to make one, so the output falls short. The buffer has to stay
    // alive until the wait below returns.
    const std::vector<uint8_t> zeros(static_cast<size_t>(shortStreams.GetRenderMemTotalSize()), 0);
    // Accepted, because the fault shows only when a worker decodes the streams; the mark can
    // therefore be tested only after the wait.
    ASSERT_TRUE(shortStreams.AddToThreadQueue(&w.atlas, 8192, zeros.data()));
    AtlasOptimizer::WaitForProcessingFinished();
    EXPECT_TRUE(shortStreams.IsDamaged());
    TiledSpriteRenderList_struct list(1, nullptr);
    RenderGroup group;
    CompressedImage::makeVertex_struct request;
    request.renderList = &list;
    request.renderGroup = &group;
    request.atlas = &w.atlas;
    // A damaged picture must leave nothing in the render group, even though it already has a place
    // in the atlas.
    EXPECT_FALSE(shortStreams.MakeVertexList(request));
    EXPECT_TRUE(group.renderables.empty());
}
