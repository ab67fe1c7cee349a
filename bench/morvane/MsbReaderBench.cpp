// msb archive reading speed against memcpy of the same bytes in the same run.

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "morvane/archive_read.h"
#include "morvane/archive_write.h"
#include "morvane/binary_writer.h"
#include "morvane/iterator_reader.h"
#include "morvane/msb_reader.h"
#include "morvane/msb_writer.h"

namespace {

// Times the decoding of an msb stream held in memory in three ways: a float array in one call, the
// same floats one by one, and 4096 mixed records. The streams are written once through
// StringWriter and kept in function-local statics. Each pass puts a new iterator_reader and
// msb_reader over the same bytes, so it starts at the first one. Reads must follow the order,
// types and counts of the writes.
constexpr size_t kFloats = 1 << 18;  // 1 MiB of encoded floats

class StringWriter final : public mv::binary_writer {
public:
    size_t write(const void* buffer, size_t n) override {
        bytes.append(static_cast<const char*>(buffer), n);
        return n;
    }
    // Nothing is left to do: write has already put the bytes in the string.
    void flush() override {}
    std::string bytes;
};

const std::string& FloatBytes() {
    static const std::string bytes = [] {
        StringWriter out;
        mv::msb_writer ar(out);
        for (size_t i = 0; i < kFloats; ++i) {
            // Steps of a quarter are exact in float over this range; the last value is 262143 *
            // 0.25 = 65535.75.
            ar.write(static_cast<float>(i) * 0.25f);
        }
        return out.bytes;
    }();
    return bytes;
}

// Mesh-like records: a name, a matrix and a short float vector each.
const std::string& RecordBytes() {
    static const std::string bytes = [] {
        StringWriter out;
        mv::msb_writer ar(out);
        mv::float44 matrix{};
        const std::vector<float> weights(12, 0.5f);
        for (int i = 0; i < 4096; ++i) {
            // Names grow from 7 characters for joint_0 to 10 for joint_4095, so the reader meets
            // different lengths.
            mv::write(ar, "joint_" + std::to_string(i));
            mv::write(ar, matrix);
            mv::write(ar, weights);
        }
        return out.bytes;
    }();
    return bytes;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    const std::string& bytes = FloatBytes();
    std::vector<float> out(kFloats);
    for (auto _ : state) {
        // The length is that of the stream, while out has room for kFloats * 4 = 1048576 bytes, so
        // the encoding may not take more than four bytes per float.
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyBaseline);

void BM_MsbReadFloatArray(benchmark::State& state) {
    const std::string& bytes = FloatBytes();
    std::vector<float> out(kFloats);
    for (auto _ : state) {
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        mv::msb_reader ar(source);
        ar.read_array(out.data(), kFloats);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MsbReadFloatArray);

void BM_MsbReadFloatScalars(benchmark::State& state) {
    const std::string& bytes = FloatBytes();
    std::vector<float> out(kFloats);
    for (auto _ : state) {
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        mv::msb_reader ar(source);
        for (float& f : out) {
            ar.read(f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MsbReadFloatScalars);

void BM_MsbReadRecords(benchmark::State& state) {
    const std::string& bytes = RecordBytes();
    // Kept outside the loop so that name and weights can reuse their storage from record to
    // record.
    std::string name;
    mv::float44 matrix;
    std::vector<float> weights;
    for (auto _ : state) {
        mv::iterator_reader<const char*> source(bytes.data(), bytes.size());
        mv::msb_reader ar(source);
        // The count has to match RecordBytes; a larger one would read past the last record.
        for (int i = 0; i < 4096; ++i) {
            mv::read(ar, name);
            mv::read(ar, matrix);
            mv::read(ar, weights);
        }
        benchmark::DoNotOptimize(weights.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MsbReadRecords);

}  // namespace
