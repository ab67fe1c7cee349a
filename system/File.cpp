/*
 * Answers questions about files on disk by opening them, after Path::Resolve has turned the given
 * path into a full one. No stream stays open after a call.
 */
#include "system/File.h"

#include <cstdio>

#include "system/Path.h"

namespace File {

int32_t GetSize(const std::string& path) {
    std::string full = Path::Resolve(path);
    Path::ConvertSlashes(&full);
    FILE* file = std::fopen(full.c_str(), "rb");
    if (file == nullptr) {
        std::printf("VFS::Trying to find size of non-existent file! %s\n", full.c_str());
        return 0;
    }
    long size = 0;
    // A failed seek leaves size at 0, and a failed ftell gives -1, which the range test below also
    // turns into 0.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    std::fclose(file);
    // Sizes past the signed 32-bit range are reported as absent rather than wrapped.
    return (size < 0 || size > INT32_MAX) ? 0 : static_cast<int32_t>(size);
}

bool Exists(const std::string& path) {
    // Existence here means that the file opens for reading, so one without read permission counts
    // as absent.
    FILE* file = std::fopen(Path::Resolve(path).c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool GetLastWriteTime(const std::string& /*path*/, time_t* /*time*/) {
    return false;
}

}  // namespace File
