// Decoding compressed sprite images into the atlas: the fight decodes every new picture on
// screen each frame. Throughput counts the atlas bytes of pixels produced (4 per pixel, the three
// streams together), against memcpy of the same number of bytes in the same run.

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/CompressedImage.h"
#include "render/CompressedImageEncoder.h"

namespace {

constexpr int kAtlasWidth = 64;

// A fighter-sized picture: flat runs of colour and shade with some noise, like drawn art.
CompressedImagePixels Picture(int width, int height) {
    std::mt19937 random(3);
    CompressedImagePixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside =
                (x - width / 2) * (x - width / 2) * 4 + (y - height / 2) * (y - height / 2) <
                width * width;
            const bool noise = random() % 8 == 0;
            p.colour.push_back(inside ? static_cast<uint8_t>(1 + (x / 12 + y / 20) % 6) : 0);
            p.lineShade.push_back(inside ? static_cast<uint8_t>(noise ? random() : 16 + y % 8) : 0);
            p.normal.push_back(inside ? static_cast<uint8_t>(noise ? random() : 0x88) : 0);
        }
    }
    return p;
}

struct Fixture {
    Fixture() : atlas(static_cast<size_t>(kAtlasWidth) * 16 * 4 * 128 * 16) {
        CompressedImageEncoder::Encode(Picture(256, 320), true, false, &image);
        image.SetAtlasStartBlock(0);
    }
    CompressedImage image;
    std::vector<uint8_t> atlas;
};

void BM_DecodeAllStreams(benchmark::State& state) {
    Fixture f;
    uint8_t* lanes[3] = {&f.atlas[2], &f.atlas[1], &f.atlas[0]};
    for (auto _ : state) {
        f.image.UnRLEToTexture(lanes, kAtlasWidth, nullptr, -1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * f.image.GetNumBlocksExtant() * 256 * 4);
}
BENCHMARK(BM_DecodeAllStreams);

void BM_MemcpySameBytes(benchmark::State& state) {
    Fixture f;
    const size_t bytes = static_cast<size_t>(f.image.GetNumBlocksExtant()) * 256 * 4;
    std::vector<uint8_t> source(bytes, 1);
    for (auto _ : state) {
        std::memcpy(f.atlas.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace
