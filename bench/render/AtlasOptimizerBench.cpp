// Refilling the decompression atlas for one fight frame: 98 fighter-sized pictures (96 x 160,
// drawn-art-like runs) placed and decoded by the three image workers, with the main thread
// helping while it waits, against the same pictures decoded on the main thread alone. Both count
// the atlas bytes of pixels produced (4 per pixel).

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/AtlasOptimizer.h"
#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"
#include "render/PairedTiledSprite.h"

namespace {

// Decodes one frame's worth of generated pictures into the atlas buffer, either through the
// AtlasOptimizer queue and its threads or by direct UnRLEToTexture calls. StartFrame has to come
// first in every pass, as it fetches the buffer and sets the lane pointers that the decoding
// writes through. The pictures are then packed one behind the other by a running block count.
constexpr int kPictures = AtlasOptimizer::kMaxQueued;

CompressedImagePixels Fighter(std::mt19937* random, int width, int height) {
    CompressedImagePixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            // An ellipse with half axes of 48 and 96 for a width of 96; at a height of 160 dy
            // reaches only 80, so its top and bottom are cut off.
            const bool inside = dx * dx * 4 + dy * dy < width * width;
            const bool noise = (*random)() % 8 == 0;
            p.colour.push_back(inside ? static_cast<uint8_t>(1 + (x / 12 + y / 20) % 6) : 0);
            p.lineShade.push_back(inside ? static_cast<uint8_t>(noise ? (*random)() : 16 + y % 8)
                                         : 0);
            p.normal.push_back(inside ? static_cast<uint8_t>(noise ? (*random)() : 0x88) : 0);
        }
    }
    return p;
}

struct Frame {
    Frame() {
        // The fixed seed gives both benchmarks the same pictures, and so the same block total.
        std::mt19937 random(5);
        for (int i = 0; i < kPictures; ++i) {
            images.push_back(std::make_unique<CompressedImage>());
            CompressedImageEncoder::Encode(Fighter(&random, 96, 160), i % 2 == 0, false,
                                           images.back().get());
            blocks += images.back()->GetNumBlocksExtant();
        }
        // 1024 x 2048 pixels make 64 * 128 = 8192 blocks of 256 pixels; 98 pictures of 60 blocks
        // would take 5880.
        atlas.InitBuffers(1024, 2048, 4);
    }
    void StartFrame() {
        atlas.StartNewFrame();
        uint8_t* buffer = atlas.GetLockedMemWriteOnlyNoOverwrite();
        for (int lane = 0; lane < 3; ++lane) {
            // Each lane starts on its own byte of the 4-byte pixel, at offsets 2, 1 and 0, which
            // keeps the threads' writes apart.
            lanes[lane] = buffer + 2 - lane;
            AtlasOptimizer::SetThreadsInfo(lane, lanes[lane], atlas.GetWidthInBlocks());
        }
    }
    std::vector<std::unique_ptr<CompressedImage>> images;
    PairedTiledSprite atlas;
    uint8_t* lanes[3] = {};
    int64_t blocks = 0;
};

void BM_AtlasRefillThreeWorkers(benchmark::State& state) {
    Frame f;
    AtlasOptimizer::StartImageCopyThreads();
    for (auto _ : state) {
        f.StartFrame();
        int used = 0;
        for (const std::unique_ptr<CompressedImage>& image : f.images) {
            // Placed as AddToThreadQueue does; the held streams are decoded (null data).
            image->SetAtlasStartBlock(used);
            used += image->GetNumBlocksExtant();
            // Queued only after its start block is set, as a worker may begin on it at once.
            AtlasOptimizer::AddImageForProcessing(image.get(), nullptr);
        }
        AtlasOptimizer::WaitForProcessingFinished();
        benchmark::ClobberMemory();
    }
    // The threads are stopped while f still exists, since they were given pointers into its atlas.
    AtlasOptimizer::StopImageCopyThreads();
    state.SetBytesProcessed(state.iterations() * f.blocks * 256 * 4);
}
// Wall time, because the main thread's CPU time leaves out the work of the other threads.
BENCHMARK(BM_AtlasRefillThreeWorkers)->UseRealTime();

void BM_AtlasRefillMainThreadOnly(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        f.StartFrame();
        int used = 0;
        for (const std::unique_ptr<CompressedImage>& image : f.images) {
            image->SetAtlasStartBlock(used);
            used += image->GetNumBlocksExtant();
            // This one call decodes all three streams.
            image->UnRLEToTexture(f.lanes, f.atlas.GetWidthInBlocks(), nullptr, -1);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.blocks * 256 * 4);
}
BENCHMARK(BM_AtlasRefillMainThreadOnly)->UseRealTime();

}  // namespace
