// Match loading of the two sample characters (definitions with their sounds, art, palettes, the
// sample stage) against reading the same bytes in the same run. The files are the build's sample
// content as it goes into the packages (build/content/packages/<package>/...), found from the
// benchmark's own place in build/bin; both benchmarks read them from the page cache after the
// first pass.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/shared_ptr.hpp>

#include "include_Z/Scene/Scene.h"
#include "morvane/binary_reader.h"
#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "tests/common/ContentFolders.h"
#include "tests/include_Z/Scene/SampleMatchSlots.h"

namespace {

// Binds game paths to the sample content's package folders and notes every file bound.
class ContentFiles final : public ShellDataHooks {
public:
    ContentFiles() = default;
    ContentFiles(const ContentFiles&) = delete;
    ContentFiles& operator=(const ContentFiles&) = delete;

    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const std::string path = mContent.PathOf(gamePath);
        if (path.empty()) {
            return boost::shared_ptr<mv::input_file>();
        }
        if (mRecording) {
            mBound.push_back(path);
        }
        return mv::file_input_file(path, "rb");
    }

    bool Found() const { return mContent.Found(); }
    void Record(bool on) { mRecording = on; }
    const std::vector<std::string>& Bound() const { return mBound; }

private:
    ContentFolders mContent;
    std::vector<std::string> mBound;
    bool mRecording = false;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

void LoadSampleMatch(Scene* scene) {
    FillSampleMatchSlots(*scene);
    scene->LoadMatchFromSlots(true);
}

void BM_LoadSampleMatch(benchmark::State& state) {
    ContentFiles files;
    if (!files.Found()) {
        state.SkipWithError("no sample content next to the benchmark (build the data first)");
        return;
    }
    Scene scene;
    scene.mWorlds.LoadWorldNames();
    scene.mWorlds.SetWorldIndex(0);
    for (auto _ : state) {
        LoadSampleMatch(&scene);
        benchmark::DoNotOptimize(scene.GetPlayerByNum(3));
        scene.CleanupFightObjects();
    }
}
BENCHMARK(BM_LoadSampleMatch)->Unit(benchmark::kMillisecond);

// Every byte of the files one match load binds, read whole.
void BM_ReadSampleMatchBytesBaseline(benchmark::State& state) {
    ContentFiles files;
    if (!files.Found()) {
        state.SkipWithError("no sample content next to the benchmark (build the data first)");
        return;
    }
    {
        Scene scene;
        scene.mWorlds.LoadWorldNames();
        scene.mWorlds.SetWorldIndex(0);
        files.Record(true);
        LoadSampleMatch(&scene);
        files.Record(false);
        scene.CleanupFightObjects();
    }
    std::vector<uint8_t> buffer;
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : files.Bound()) {
            const boost::shared_ptr<mv::input_file> file = mv::file_input_file(path, "rb");
            buffer.resize(static_cast<size_t>(file->size()));
            mv::read_bytes(*file->open_read(0), buffer.data(), buffer.size());
            bytes += static_cast<int64_t>(buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(files.Bound().size());
}
BENCHMARK(BM_ReadSampleMatchBytesBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
