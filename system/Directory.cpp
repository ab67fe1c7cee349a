/*
 * Tests for folders and creates them, singly or along a whole path. CreateAll walks the path from
 * left to right so that each parent exists before its child is tried.
 */
#include "system/Directory.h"

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <sys/stat.h>

namespace {
// False only when the folder was missing and could not be made.
bool EnsureFolder(const std::string& path) {
    struct stat info;
    // Anything found at the path counts as present; its type is not examined.
    if (stat(path.c_str(), &info) == 0) {
        return true;
    }
    if (mkdir(path.c_str(), 0750) != 0) {
        std::printf("Error creating dir %s ", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

namespace Directory {

bool Exists(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return false;
    }
    closedir(dir);
    return true;
}

bool Create(const std::string& path) {
    if (mkdir(path.c_str(), 0775) == 0 || errno == EEXIST) {
        return true;
    }
    std::printf("Failed to make directory at %s", path.c_str());
    return false;
}

bool CreateAll(const std::string& path) {
    bool ok = true;
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // For "a/b/c" this handles "a/" and "a/b/", and the last call below handles "a/b/c".
        // EnsureFolder stands left of && so that it still runs after an earlier failure.
        ok = EnsureFolder(path.substr(0, slash + 1)) && ok;
    }
    return EnsureFolder(path) && ok;
}

}  // namespace Directory
