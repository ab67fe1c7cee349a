#pragma once
// Shared pieces of the fuzz targets: a check that stops the run when a reader breaks its own
// contract (the fuzzer records the input), a scratch file for readers that take a path, and a
// whole-file read for writers that produce one.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/DirHelper.h"

// A broken promise of the code under test: report it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (false)

namespace fuzz {

// The platform user whose save files the save-file target decodes (the seed writer encrypts for
// the same one).
constexpr uint64_t kSaveUserId = 76561197960287930ull;

// One file per process under the temp directory, rewritten for every input and removed at exit.
// Without a TMPDIR it lives in memory (/dev/shm) where there is such a folder: rewriting a file on
// a disk file system for every input cost a fifth of a run's time.
class ScratchFile final {
public:
    explicit ScratchFile(const char* tag) {
        // The shell resolves file paths against its own working directory; as in the command-line
        // tools, the root makes absolute paths resolve to themselves.
        DirHelper::ChangeDirectory("/", true);
        const char* dir = std::getenv("TMPDIR");
        std::string folder = dir != nullptr && *dir != '\0' ? dir : "";
        if (folder.empty()) {
            folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        }
        mPath = folder + "/vt_fuzz_" + tag + "_" + std::to_string(static_cast<long>(getpid()));
    }
    ~ScratchFile() { std::remove(mPath.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents; false when it cannot be written.
    bool Write(const uint8_t* data, size_t size) const {
        std::FILE* file = std::fopen(mPath.c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// The whole file, or what could be read of it.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t block[4096];
        for (size_t got = 0; (got = std::fread(block, 1, sizeof block, file)) != 0;) {
            bytes.insert(bytes.end(), block, block + got);
        }
        std::fclose(file);
    }
    return bytes;
}

}  // namespace fuzz
