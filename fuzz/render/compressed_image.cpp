// One compressed-image record over arbitrary bytes, taken through the game's whole atlas path.
// Byte 0 picks the ChunkReader's buffer size and (high bits) how full the atlas already is; the
// record follows, and the bytes after it are the character's art memory. What reads is placed in
// the atlas and decoded by the image workers, copied into the next frame, and turned into block
// quads. A damaged record or art block must be refused, never read or written out of bounds.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "render/AtlasOptimizer.h"
#include "render/CompressedImage.h"
#include "render/PairedTiledSprite.h"
#include "system/ChunkReader.h"

namespace {

constexpr uint32_t kBufferSizes[] = {1, 7, 64, 65536};

PairedTiledSprite& Atlas() {
    static PairedTiledSprite* atlas = [] {
        static PairedTiledSprite made;
        made.InitBuffers(1024, 2048, 4);
        AtlasOptimizer::StartImageCopyThreads();
        return &made;
    }();
    return *atlas;
}

void StartFrame(PairedTiledSprite* atlas) {
    atlas->StartNewFrame();
    uint8_t* buffer = atlas->GetLockedMemWriteOnlyNoOverwrite();
    for (int lane = 0; lane < 3; ++lane) {
        AtlasOptimizer::SetThreadsInfo(lane, buffer + 2 - lane, atlas->GetWidthInBlocks());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    PairedTiledSprite& atlas = Atlas();
    const uint32_t bufferSize = kBufferSizes[data[0] % 4];
    mv::iterator_reader<const char*> memory(reinterpret_cast<const char*>(data + 1), size - 1);
    ChunkReader reader(bufferSize);
    reader.Open(boost::shared_ptr<mv::binary_reader>(&memory, [](mv::binary_reader*) {}));
    CompressedImage image;
    try {
        if (!image.ReadFromFile(reader, nullptr)) {
            return 0;
        }
    } catch (const mv::x_exception&) {
        return 0;
    }
    const size_t used = static_cast<size_t>(reader.GetPosition());
    const uint8_t* art = data + 1 + (used < size - 1 ? used : size - 1);
    const size_t artSize = size - 1 - (used < size - 1 ? used : size - 1);
    std::vector<uint8_t> held;
    const uint8_t* streams = nullptr;
    if (image.HoldsStreams()) {
        for (int s = 0; s < 3; ++s) {
            held.insert(held.end(), image.GetStream(s).begin(), image.GetStream(s).end());
        }
        streams = held.data();
    } else {
        streams = image.RenderMemData(art, artSize);
    }

    StartFrame(&atlas);
    atlas.blocksUsed = (data[0] >> 2) * 128;
    const bool placed = image.AddToThreadQueue(&atlas, 8192, streams);
    AtlasOptimizer::WaitForProcessingFinished();
    std::vector<CompressedImage::BlockVertex> vertices;
    if (placed) {
        FUZZ_CHECK(image.GetAtlasStartBlock() >= 0);
        FUZZ_CHECK(image.GetAtlasStartBlock() + image.GetNumBlocksExtant() <= 8192);
        image.MakeBlockVertices(image.GetAtlasStartBlock(), &vertices);
        StartFrame(&atlas);
        atlas.blocksUsed = 8192 - image.GetNumBlocksExtant();
        image.CopyFromPreviousFrame(&atlas, 8192, streams);
    }
    image.MakeBlockVertices(-1, &vertices);
    FUZZ_CHECK(vertices.empty());
    return 0;
}
