// Package mounting at start-up, signature check included, against the raw SHA-256 of the same
// bytes in the same run. The install tree uses a key of the build's size (q 320 bits, p 4096
// bits; making it takes a few seconds before the first benchmark) and lies in the system temp
// folder, so after the first pass both benchmarks read from the page cache.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <tomcrypt.h>

#include "system/GameStateEngineHost.h"
#include "system/GameStateFiles.h"
#include "system/PermissionMgr.h"
#include "system/VFS.h"
#include "tests/system/InstallTree.h"

namespace {

constexpr size_t kEntryBytes = 256 * 1024;
// dev, ui and characters-ruvur: the packages whose signature is checked.
constexpr int kCheckedEntries[] = {8, 24, 16};
constexpr const char* kCheckedPackages[] = {"dev", "ui", "characters-ruvur"};
constexpr int kSmallEntriesPerPackage = 500;

class BenchInstall {
public:
    BenchInstall() : mRoot(MakeRoot()), mTree(mRoot, 40, 512) {
        for (int p = 0; p < 3; ++p) {
            for (int i = 0; i < kCheckedEntries[p]; ++i) {
                mTree.Put(kCheckedPackages[p], "temp/big/" + std::to_string(i) + ".bin",
                          std::string(kEntryBytes, static_cast<char>('a' + i % 26)));
            }
        }
        for (const std::string& name : InstallTree::PackageNames()) {
            for (int i = 0; i < kSmallEntriesPerPackage; ++i) {
                mTree.Put(name, "temp/" + name + "/file" + std::to_string(i) + ".ini",
                          std::string(64 + i % 64, 'x'));
            }
        }
        mTree.Write();
        for (const char* name : kCheckedPackages) {
            mCheckedBytes += std::filesystem::file_size(mTree.PackagePath(name));
        }
    }
    ~BenchInstall() {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    const InstallTree& tree() const { return mTree; }
    const std::string& root() const { return mRoot; }
    int64_t checkedBytes() const { return static_cast<int64_t>(mCheckedBytes); }

private:
    static std::string MakeRoot() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/vantorelle-bench-mount-XXXXXX";
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }

    std::string mRoot;
    InstallTree mTree;
    uint64_t mCheckedBytes = 0;
};

BenchInstall& Install() {
    static BenchInstall install;
    return install;
}

void BM_Sha256OfCheckedPackagesBaseline(benchmark::State& state) {
    const BenchInstall& install = Install();
    register_hash(&sha256_desc);
    const int sha = find_hash("sha256");
    for (auto _ : state) {
        for (const char* name : kCheckedPackages) {
            unsigned char digest[32];
            unsigned long length = sizeof digest;
            hash_file(sha, install.tree().PackagePath(name).c_str(), digest, &length);
            benchmark::DoNotOptimize(digest);
        }
    }
    state.SetBytesProcessed(state.iterations() * install.checkedBytes());
}
BENCHMARK(BM_Sha256OfCheckedPackagesBaseline)->Unit(benchmark::kMillisecond);

void BM_MountAllPackages(benchmark::State& state) {
    const BenchInstall& install = Install();
    thePermissionMgr.InitHashes(install.tree().Signatures());
    theVFS.Initialize(install.root());
    GameStateEngineHost::Install();
    for (auto _ : state) {
        GameState::ForgetMountedPackages();
        GameState::mount_all_packages();
    }
    state.SetBytesProcessed(state.iterations() * install.checkedBytes());
}
BENCHMARK(BM_MountAllPackages)->Unit(benchmark::kMillisecond);

}  // namespace
