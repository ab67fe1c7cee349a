// Packing many small entries: the time should grow as n log n with the entry count.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "tools/gfs/GfsPacker.h"

namespace {

// Each iteration builds a packer from scratch, fills it with four-byte entries and writes it to
// the same temporary path, so naming and adding the entries is timed along with the write. The
// process id in the file name keeps concurrent runs apart.
void BM_PackEntries(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const std::string output = (std::filesystem::temp_directory_path() /
                                ("gfspack-bench-" + std::to_string(getpid()) + ".gfs"))
                                   .string();
    for (auto _ : state) {
        GfsPacker packer(4);
        // Names go in by descending number, so the packer never receives them already sorted.
        for (int i = entries - 1; i >= 0; --i) {
            packer.AddBytes("temp/chars/file" + std::to_string(i) + ".dat", "data");
        }
        std::string error;
        if (!packer.Write(output, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove(output);
    state.SetComplexityN(entries);
}
BENCHMARK(BM_PackEntries)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace
