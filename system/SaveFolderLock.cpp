/*
 * Takes a non-blocking exclusive flock on a save folder and records the outcome in a process-wide
 * map, so later calls for the same path answer from the record. The lock lasts as long as its
 * descriptor, which is why a successful Take leaves it open.
 */
#include "system/SaveFolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "system/AtomicFile.h"

namespace SaveFolderLock {
namespace {

struct Held {
    int fd = -1;  // -1: another process held it when this one asked
    dev_t device = 0;
    ino_t inode = 0;
};

std::map<std::string, Held>& Locks() {
    static std::map<std::string, Held> locks;
    return locks;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (AtomicFile::IsTemporaryName(name)) {
            std::remove((folder + "/" + name).c_str());
        }
    }
    closedir(dir);
}

}  // namespace

bool Take(const std::string& folder) {
    struct stat now;
    if (stat(folder.c_str(), &now) != 0) {
        return true;
    }
    auto& locks = Locks();
    const auto known = locks.find(folder);
    // The same folder as before (not one made again under the same name): the answer stands.
    if (known != locks.end() && known->second.device == now.st_dev &&
        known->second.inode == now.st_ino) {
        return known->second.fd >= 0;
    }
    // The path now names another folder, so the old descriptor is closed, which gives up its lock,
    // and the lock is tried afresh.
    if (known != locks.end()) {
        if (known->second.fd >= 0) {
            close(known->second.fd);
        }
        locks.erase(known);
    }
    // Close-on-exec keeps a launched program from inheriting the descriptor and holding the lock
    // after this process ends.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    Held held;
    held.device = now.st_dev;
    held.inode = now.st_ino;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK) {
            return true;  // a file system without locks: nothing to coordinate with
        }
        // Recorded with fd -1, so the refusal stands for later calls even if the other process
        // exits.
        locks[folder] = held;
        return false;
    }
    held.fd = fd;
    locks[folder] = held;
    RemoveStaleTemporaries(folder);
    return true;
}

}  // namespace SaveFolderLock
