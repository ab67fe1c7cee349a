// Uploading the decompression atlas (1024 x 2048, 4 bytes per pixel) to its GPU texture once per
// drawn fight frame: a full atlas against one with a single block row in use. Needs an X display
// (run under Xvfb). Counts atlas bytes uploaded per second; the time per frame is the figure.

#include <algorithm>
#include <cstdint>

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include "bench/render/GLBenchWorld.h"
#include "render/PairedTiledSprite.h"

namespace {

void BM_AtlasCopyDirtyToGPU(benchmark::State& state) {
    if (!TheWorld().ready) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    PairedTiledSprite atlas;
    if (!atlas.Init(1024, 2048, 4, 1)) {
        state.SkipWithError("atlas not made");
        return;
    }
    const int blocks = static_cast<int>(state.range(0));
    for (auto _ : state) {
        atlas.StartNewFrame();
        atlas.blocksUsed = blocks;
        atlas.CopyDirtyToGPU();
        glFinish();
    }
    // The block rows in use are what is uploaded.
    const int64_t rows = std::min<int64_t>((blocks + 63) / 64 * 16, 2048);
    state.SetBytesProcessed(state.iterations() * rows * 1024 * 4);
}
// Full (8192 blocks) and nearly empty (one block).
BENCHMARK(BM_AtlasCopyDirtyToGPU)->Arg(8192)->Arg(1)->UseRealTime();

}  // namespace
