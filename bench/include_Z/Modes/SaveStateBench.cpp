// Savestates: the rollback session takes one for every simulated frame, so sealing (the content
// checksum) and the plain copies must stay small next to a frame. Measures the checksum per byte
// (alone, and fused with a copy, against memcpy) and a whole take of a fight-sized plain block
// with the sound channels' state.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Modes/Fletcher32.h"
#include "include_Z/Modes/SaveState.h"
#include "include_Z/Modes/SoundSaveStatePart.h"

namespace {

struct FightBlock {
    int32_t values[512];
};

void BM_Fletcher32(benchmark::State& state) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        Fletcher32 sum;
        sum.Add(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(sum.Result());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Fletcher32)->Arg(4 << 10)->Arg(256 << 10);

// The sum of bytes copied in the same pass, as a savestate copies its fight objects, against
// memcpy of the same bytes.
void BM_Fletcher32CopyAndSum(benchmark::State& state) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        Fletcher32 sum;
        sum.AddCopy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(sum.Result());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Fletcher32CopyAndSum)->Arg(4 << 10)->Arg(256 << 10);

// Each summing loop on the same bytes while copying them, in the same run: 0 the plain loop,
// 1 AVX2, 2 AVX-512 (a loop the processor lacks is skipped).
void BM_Fletcher32CopyAndSumLoop(benchmark::State& state) {
    const auto loop = static_cast<Fletcher32::Loop>(state.range(0));
    if (!Fletcher32::HasLoop(loop)) {
        state.SkipWithError("the processor lacks this loop");
        return;
    }
    const Fletcher32::Loop previous = Fletcher32::UseLoop(loop);
    const std::vector<uint8_t> bytes(static_cast<size_t>(state.range(1)), 0x5A);
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        Fletcher32 sum;
        sum.AddCopy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(sum.Result());
        benchmark::ClobberMemory();
    }
    Fletcher32::UseLoop(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(BM_Fletcher32CopyAndSumLoop)->ArgsProduct({{0, 1, 2}, {4 << 10, 256 << 10}});

// A savestate's pieces as the objects give them: 1220-byte blocks copied to a place 8 bytes into
// a cache line (the argument: 0 aligned, 8 as the objects lie), 100 of them in one call.
void BM_Fletcher32CopiesOfBlocks(benchmark::State& state) {
    constexpr size_t kBlock = 1220;
    constexpr size_t kStride = 1376;
    constexpr size_t kCount = 100;
    const size_t offset = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> bytes(kStride * kCount + 64, 0x5A);
    std::vector<uint8_t> copy(kStride * kCount + 128);
    uint8_t* base = copy.data() + (64 - reinterpret_cast<uintptr_t>(copy.data()) % 64) + offset;
    std::vector<Fletcher32::CopyPiece> pieces;
    for (size_t i = 0; i < kCount; ++i) {
        pieces.push_back({base + i * kStride, bytes.data() + 8 + i * kStride, kBlock});
    }
    for (auto _ : state) {
        Fletcher32 sum;
        sum.AddCopies(pieces.data(), pieces.size());
        benchmark::DoNotOptimize(sum.Result());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBlock * kCount));
}
BENCHMARK(BM_Fletcher32CopiesOfBlocks)->Arg(0)->Arg(8);

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MemcpyBaseline)->Arg(4 << 10)->Arg(256 << 10);

void BM_TakeSaveState(benchmark::State& state) {
    FightBlock block{};
    for (int i = 0; i < 512; ++i) {
        block.values[i] = i * 31;
    }
    for (auto _ : state) {
        auto saved = std::make_unique<SaveState>();
        saved->PutPlain(block);
        SoundSaveStatePart::TakeInto(saved.get());
        saved->Seal();
        benchmark::DoNotOptimize(saved->Checksum());
    }
}
BENCHMARK(BM_TakeSaveState);

}  // namespace
