// Reading WAV data into waves (header parse, format checks and the copy of the samples), against
// a plain copy of the same sample bytes into a new buffer. The sound layer decodes nothing, so the
// ratio shows what parsing and checking cost on top of the copy.

#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "morvane/sfx/wave.h"
#include "tests/morvane/impl/riff/WavBuilder.h"

namespace {

constexpr size_t kDataBytes = size_t(4) << 20;

const std::string& PcmFile() {
    static const std::string file = wavtest::PcmWav(2, 44100, 16, wavtest::Pattern(kDataBytes));
    return file;
}

const std::string& AdpcmFile() {
    static const std::string file =
        wavtest::Riff("WAVE", {wavtest::AdpcmFmt(2, 44100, 1024, 1012),
                               wavtest::Chunk("data", wavtest::AdpcmData(2, 1024, kDataBytes))});
    return file;
}

void ReadWave(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        const boost::shared_ptr<const mv::sfx::wave> w =
            mv::sfx::create_wave_wav(file.data(), file.size());
        benchmark::DoNotOptimize(w->data().get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataBytes));
}

void BM_SfxWavPcm(benchmark::State& state) {
    ReadWave(state, PcmFile());
}
BENCHMARK(BM_SfxWavPcm);

void BM_SfxWavAdpcm(benchmark::State& state) {
    ReadWave(state, AdpcmFile());
}
BENCHMARK(BM_SfxWavAdpcm);

// Baseline: the same bytes copied into a freshly allocated buffer.
void BM_SfxWavMemcpyBaseline(benchmark::State& state) {
    const std::string& file = PcmFile();
    const char* samples = file.data() + file.size() - kDataBytes;
    for (auto _ : state) {
        std::unique_ptr<char[]> copy(new char[kDataBytes]);
        std::memcpy(copy.get(), samples, kDataBytes);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataBytes));
}
BENCHMARK(BM_SfxWavMemcpyBaseline);

}  // namespace
