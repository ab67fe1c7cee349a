// ChunkReader serves the many small typed reads of the record readers from its block buffer.
// Compare 4-byte typed reads of a file (plain and byte-swapped) with a memcpy of the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "system/ChunkReader.h"

namespace {

// Reads a 4 MiB temporary file to its end in 4-byte steps through ChunkReader, with mByteSwap off
// or on, and copies as many bytes in memory for comparison. TestFile writes the file on its first
// call and returns the same path from then on. Each pass opens the file with a new reader, so
// opening is part of the time.
constexpr size_t kFileBytes = 4 << 20;

const std::string& TestFile() {
    static const std::string path = [] {
        std::string name = "/tmp/chunk-reader-bench-XXXXXX";
        const int fd = mkstemp(name.data());
        FILE* file = fdopen(fd, "wb");
        const std::vector<uint8_t> bytes(kFileBytes, 0x5A);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return name;
    }();
    static const bool removedAtExit = [] {
        // Registered after path was constructed, so at exit it runs before path is destroyed.
        std::atexit([] { std::remove(path.c_str()); });
        return true;
    }();
    (void)removedAtExit;
    return path;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::vector<uint8_t> source(kFileBytes, 0x5A);
    std::vector<uint8_t> target(kFileBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kFileBytes);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_ChunkReaderTypedReads(benchmark::State& state) {
    const bool swap = state.range(0) != 0;
    for (auto _ : state) {
        ChunkReader reader;
        reader.mByteSwap = swap;
        reader.Open(TestFile());
        uint32_t value = 0;
        uint32_t sum = 0;
        // Ends at the first read that does not return 4, after 1048576 full ones. The sum may
        // wrap; it only keeps the values in use.
        while (reader.Read(&value, 4) == 4) {
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

}  // namespace

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_ChunkReaderTypedReads)->Arg(0)->Arg(1);
