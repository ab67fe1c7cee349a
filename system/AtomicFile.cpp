#include "system/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Runs `fill` on a fresh temporary file and, when it succeeded, moves the file over `path`.
bool WriteThroughTemporary(const std::string& path, const std::function<bool(int fd)>& fill,
                           int* errorNumber) {
    const std::string temporary = AtomicFile::TemporaryPath(path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        return false;
    }
    // The replacement keeps the mode of the file it replaces: a file the player made read-only
    // stays read-only.
    struct stat existing;
    const bool keepMode = stat(path.c_str(), &existing) == 0;
    // fsync before the rename: otherwise a power loss could leave the renamed file empty.
    bool ok =
        fill(fd) && (!keepMode || fchmod(fd, existing.st_mode & 07777) == 0) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        if (errorNumber != nullptr) {
            *errorNumber = error;
        }
    }
    return ok;
}

}  // namespace

std::string AtomicFile::TemporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool AtomicFile::Write(const std::string& path, const void* bytes, size_t size, int* errorNumber) {
    return WriteThroughTemporary(
        path,
        [bytes, size](int fd) {
            return WriteAll(fd, static_cast<const unsigned char*>(bytes), size);
        },
        errorNumber);
}

bool AtomicFile::Copy(const std::string& source, const std::string& target) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    const bool ok = WriteThroughTemporary(
        target,
        [in](int out) {
            unsigned char block[4096];
            for (;;) {
                const ssize_t count = read(in, block, sizeof block);
                if (count == 0) {
                    return true;
                }
                if (count < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    return false;
                }
                if (!WriteAll(out, block, static_cast<size_t>(count))) {
                    return false;
                }
            }
        },
        nullptr);
    close(in);
    return ok;
}
