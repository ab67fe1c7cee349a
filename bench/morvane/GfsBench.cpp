// Package parsing and lookup with 10 000 entries.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <boost/function.hpp>

#include "morvane/gfs.h"
#include "tests/morvane/TestPackage.h"

namespace {

// Times a file system mounted from one in-memory package: mounting it, finding names it holds and
// failing to find one it lacks. The package and the hit lookups take their names from the same
// function, so the two agree. The lookup cases mount before their loop, while the parse case makes
// a new file system in every iteration.
constexpr int kEntries = 10000;

// The whole of i in the file name keeps names distinct, while i % 97 spreads them over 97 folders:
// 100 gives temp/chars/char3/file100.dat.
std::string EntryName(int i) {
    return "temp/chars/char" + std::to_string(i % 97) + "/file" + std::to_string(i) + ".dat";
}

// A package of kEntries small entries, held in memory so the file system is measured, not disk.
boost::shared_ptr<mv::input_file> PackageFile() {
    static const boost::shared_ptr<mv::input_file> file = [] {
        TestPackage package;
        for (int i = 0; i < kEntries; ++i) {
            package.entries.push_back({EntryName(i), std::string(i % 64, 'x'), 16});
        }
        return MemoryFile(package.Build());
    }();
    return file;
}

void BM_GfsParseAndMount(benchmark::State& state) {
    const auto file = PackageFile();
    for (auto _ : state) {
        auto file_system = mv::gfs::new_file_system();
        mv::gfs::add_package(*file_system, file, mv::gfs::open_callback());
        benchmark::DoNotOptimize(file_system.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntries);
}
BENCHMARK(BM_GfsParseAndMount)->Unit(benchmark::kMillisecond);

void BM_GfsLookupHit(benchmark::State& state) {
    auto file_system = mv::gfs::new_file_system();
    mv::gfs::add_package(*file_system, PackageFile(), mv::gfs::open_callback());
    std::vector<std::string> names;
    // Steps of 7 from 0 to 9996 give 1429 names, built here to keep string building out of the
    // timing.
    for (int i = 0; i < kEntries; i += 7) {
        names.push_back(EntryName(i));
    }
    size_t next = 0;
    for (auto _ : state) {
        auto entry = file_system->bind_file(names[next].c_str());
        benchmark::DoNotOptimize(entry.get());
        next = next + 1 == names.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GfsLookupHit);

void BM_GfsLookupMissAcrossPackages(benchmark::State& state) {
    auto file_system = mv::gfs::new_file_system();
    for (int i = 0; i < 4; ++i) {
        mv::gfs::add_package(*file_system, PackageFile(), mv::gfs::open_callback());
    }
    for (auto _ : state) {
        // Entry 5 lies in char5, so the folder exists and only the file name fails to match.
        auto entry = file_system->bind_file("temp/chars/char5/missing.dat");
        benchmark::DoNotOptimize(entry.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GfsLookupMissAcrossPackages);

}  // namespace
