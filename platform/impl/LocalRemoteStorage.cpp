#include "platform/impl/LocalRemoteStorage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "platform/impl/PlatformRuntime.h"

namespace {

bool StatRegular(const std::string& path, struct stat* status) {
    return !path.empty() && ::stat(path.c_str(), status) == 0 && S_ISREG(status->st_mode);
}

}  // namespace

bool LocalRemoteStorage::IsValidName(const char* name) {
    if (name == nullptr || *name == '\0' || *name == '.') {
        return false;
    }
    const size_t length = std::strlen(name);
    if (length > kMaxNameBytes) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::string LocalRemoteStorage::PathOf(const char* name) const {
    return IsValidName(name) ? mRuntime->RemoteStorageDir() + "/" + name : std::string();
}

bool LocalRemoteStorage::FileWrite(const char* name, const void* data, int32 bytes) {
    const std::string path = PathOf(name);
    if (path.empty() || bytes < 0 || bytes > kMaxFileBytes || (data == nullptr && bytes > 0)) {
        mRuntime->Warn("remote storage: FileWrite refused a name or size");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(mRuntime->RemoteStorageDir(), error);
    // Written aside and renamed over the old file, so a failed write never leaves half a file.
    const std::string partial = mRuntime->RemoteStorageDir() + "/." + name + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        mRuntime->Warn(
            ("remote storage: cannot create " + partial + ": " + std::strerror(errno)).c_str());
        return false;
    }
    // An empty file may come with no data at all, and fwrite must not be handed a null pointer.
    const bool written = (bytes == 0 || std::fwrite(data, 1, static_cast<size_t>(bytes), file) ==
                                            static_cast<size_t>(bytes)) &&
                         std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        mRuntime->Warn(
            ("remote storage: cannot write " + path + ": " + std::strerror(errno)).c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

int32 LocalRemoteStorage::FileRead(const char* name, void* data, int32 bytes) {
    const std::string path = PathOf(name);
    if (path.empty() || bytes <= 0 || data == nullptr) {
        return 0;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    const size_t read = std::fread(data, 1, static_cast<size_t>(bytes), file);
    std::fclose(file);
    return static_cast<int32>(read);
}

bool LocalRemoteStorage::FileExists(const char* name) {
    struct stat status {};
    return StatRegular(PathOf(name), &status);
}

bool LocalRemoteStorage::FileDelete(const char* name) {
    const std::string path = PathOf(name);
    return !path.empty() && std::remove(path.c_str()) == 0;
}

int32 LocalRemoteStorage::GetFileSize(const char* name) {
    struct stat status {};
    if (!StatRegular(PathOf(name), &status) || status.st_size > kMaxFileBytes) {
        return 0;
    }
    return static_cast<int32>(status.st_size);
}

int64 LocalRemoteStorage::GetFileTimestamp(const char* name) {
    struct stat status {};
    return StatRegular(PathOf(name), &status) ? static_cast<int64>(status.st_mtime) : 0;
}

int32 LocalRemoteStorage::GetFileCount() {
    DIR* dir = ::opendir(mRuntime->RemoteStorageDir().c_str());
    if (dir == nullptr) {
        return 0;
    }
    int32 count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsValidName(entry->d_name) && FileExists(entry->d_name)) {
            ++count;
        }
    }
    ::closedir(dir);
    return count;
}

bool LocalRemoteStorage::IsCloudEnabledForAccount() {
    return mRuntime->CloudEnabledForAccount();
}

bool LocalRemoteStorage::SetFileTimestamp(const char* name, int64 seconds) {
    struct stat status {};
    const std::string path = PathOf(name);
    if (!StatRegular(path, &status)) {
        return false;
    }
    utimbuf times{};
    times.actime = static_cast<time_t>(seconds);
    times.modtime = static_cast<time_t>(seconds);
    return ::utime(path.c_str(), &times) == 0;
}
