/*
 * Replaces a file in one step: the new content goes to a temporary file beside the target, is
 * flushed to disk and is then renamed over it. Write and Copy differ only in the function that
 * fills the temporary file. Until the rename the old target is untouched, and a failure before or
 * at that point removes the temporary file and reports errno if the caller asked for it.
 */
#include "system/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop carries on from where it stopped; a
        // call interrupted by a signal is repeated.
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
    // Keeping the temporary file in the target's directory keeps the rename within one file
    // system. mkostemps overwrites the six X characters in place, so `temporary` then holds the
    // real name.
    std::string temporary = path + ".XXXXXX" + kTemporarySuffix;
    const int fd =
        mkostemps(&temporary[0], static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC);
    if (fd < 0) {
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        return false;
    }
    // The replacement keeps the mode of the file it replaces: a file the player made read-only
    // stays read-only.
    struct stat existing;
    // mkostemps creates the file with mode 0600, so a target that does not exist yet needs 0644
    // set explicitly.
    const bool keepMode = stat(path.c_str(), &existing) == 0;
    // fsync before the rename: otherwise a power loss could leave the renamed file empty.
    bool ok =
        fill(fd) && fchmod(fd, keepMode ? (existing.st_mode & 07777) : 0644) == 0 && fsync(fd) == 0;
    // Saved at once, because close and remove below can change errno.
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

bool AtomicFile::IsTemporaryName(const std::string& name) {
    const size_t suffix = std::strlen(kTemporarySuffix);
    // "<target>." + six characters + suffix
    return name.size() > 7 + suffix &&
           name.compare(name.size() - suffix, suffix, kTemporarySuffix) == 0 &&
           name[name.size() - suffix - 7] == '.';
}

bool AtomicFile::Write(const std::string& path, const void* bytes, size_t size, int* errorNumber) {
    return WriteThroughTemporary(
        path,
        [bytes, size](int fd) {
            return WriteAll(fd, static_cast<const unsigned char*>(bytes), size);
        },
        errorNumber);
}

bool AtomicFile::Copy(const std::string& source, const std::string& target, int* errorNumber) {
    // The source is opened first, so a missing one fails before a temporary file is made.
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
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
        errorNumber);
    close(in);
    return ok;
}
