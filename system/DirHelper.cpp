/*
 * Keeps the current folder as plain text in gCWD and edits that text instead of asking the system
 * to change directory. Constructing a DirHelper saves gCWD and splits the path into a folder and a
 * file part; ChangeToNewDir and ChangeToOldDir then switch there and back. Both go through
 * ChangeDirectory, which also normalizes the result. The base directory is a second piece of
 * shared state, used for paths that began with the base prefix.
 */
#include "system/DirHelper.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

#include "system/Error.h"
#include "system/GamePaths.h"
#include "system/Path.h"
#include "system/ZOutput.h"

std::string gCWD = GamePaths::GetBaseDirPath();
// Empty until SetBaseDir or SetBaseDirFromFileName runs; an empty value differs from an empty
// string.
std::optional<std::string> DirHelper::_baseDir;

namespace {

bool EndsWithSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

// Removes "<dir>/../" groups from the left, rescanning after each removal. A leading "/../"
// with nothing before it stops the folding.
void FoldParentDirs(std::string* path) {
    bool again = true;
    while (again) {
        again = false;
        size_t previous = std::string::npos;
        for (size_t i = 0; i < path->size(); ++i) {
            if ((*path)[i] != '/') {
                continue;
            }
            if (path->compare(i + 1, 3, "../") == 0) {
                if (previous == std::string::npos) {
                    return;
                }
                // Cuts the folder name together with the "../" after it. For "/a/b/../c/",
                // previous is 2 and i is 4, so 5 characters from index 3 go and "/a/c/" remains.
                path->erase(previous + 1, i + 3 - previous);
                again = true;
                break;
            }
            previous = i;
        }
    }
}

// The working directory, or "" when it is too long to be saved.
std::string SavedCopyOfCwd() {
    return gCWD.size() <= DirHelper::kMaxSavedDir ? gCWD : "";
}

}  // namespace

DirHelper::DirHelper(const char* path) {
    if (path == nullptr || *path == '\0') {
        ZExitFunc(-1, "Error - path to %s is invalid\n", path ? path : "(null)");
    }
    saved_dir = SavedCopyOfCwd();
    std::string rest = path;
    if (rest.compare(0, 6, "!base/") == 0 || rest.compare(0, 6, "!base\\") == 0) {
        rest.erase(0, 6);
        from_base = true;
    }
    // The folder part keeps its closing separator: "!base/maps/a.txt" gives "maps/" and "a.txt".
    // Without a separator dir_part stays unset, so ChangeToNewDir has no folder of its own to
    // enter.
    const size_t separator = rest.find_last_of("/\\");
    if (separator == std::string::npos) {
        file_part = rest;
    } else {
        dir_part = rest.substr(0, separator + 1);
        file_part = rest.substr(separator + 1);
    }
}

void DirHelper::ChangeToNewDir() {
    // The base must come first, because dir_part is normally relative and is appended to whatever
    // gCWD holds by then. With no base directory set, the folder is taken under the current gCWD
    // instead.
    if (from_base && _baseDir) {
        ChangeDirectory(*_baseDir, true);
    }
    if (dir_part) {
        ChangeDirectory(*dir_part, false);
    }
}

void DirHelper::ChangeToOldDir() {
    ChangeDirectory(saved_dir, true);
}

void DirHelper::SetBaseDirFromFileName() {
    ChangeToNewDir();
    // The base is read between the two switches, while gCWD is the folder of this path; afterwards
    // the caller's folder is back in place.
    _baseDir = SavedCopyOfCwd();
    ChangeToOldDir();
}

std::string DirHelper::GetAbsoluteFileNameAsNewStr() {
    ChangeToNewDir();
    std::string result = SavedCopyOfCwd();
    if (!EndsWithSeparator(result)) {
        result += '/';
    }
    result += file_part;
    ChangeToOldDir();
    ZOutputFunc("Abs name: %s\n", result.c_str());
    return result;
}

void DirHelper::ChangeDirectory(const std::string& path, bool absolute) {
    std::string trimmed = path;
    if (EndsWithSeparator(trimmed)) {
        trimmed.pop_back();
    }
    if (Path::IsRooted(trimmed)) {
        gCWD = trimmed;
    } else if (absolute) {
        gCWD = path;
    } else if (trimmed.size() > 1 && trimmed.compare(0, 2, "..") == 0) {
        // Appending relies on gCWD ending with "/". From "/a/b/", the path "../" is trimmed to
        // "..", giving "/a/b/..", then "/a/b/../" once the separator is added, and folding leaves
        // "/a/".
        gCWD += trimmed;
    } else {
        size_t start = 0;
        if (start < trimmed.size() && trimmed[start] == '.') {
            ++start;
        }
        if (start < trimmed.size() && (trimmed[start] == '/' || trimmed[start] == '\\')) {
            ++start;
        }
        gCWD += trimmed.substr(start);
    }
    if (!EndsWithSeparator(gCWD)) {
        gCWD += '/';
    }
    Path::ConvertSlashes(&gCWD);
    // Folding must come last: it looks only for '/', and it recognizes a final ".." only when the
    // separator added above follows it.
    FoldParentDirs(&gCWD);
}

int DirHelper::GetWorkingDirectory(char* buffer, size_t size) {
    if (gCWD.size() > size) {
        return -1;
    }
    std::memcpy(buffer, gCWD.c_str(), gCWD.size() + 1);
    return 0;
}

std::string DirHelper::GetWorkingDirectory() {
    return gCWD;
}

void DirHelper::SetBaseDir(const std::string& path) {
    _baseDir = path;
}

bool DirHelper::CreateDirectoryUnderBase(const std::string& name) {
    if (!_baseDir) {
        return false;
    }
    // True from this method means that a base directory was set. The result of mkdir is not part
    // of the answer, so a folder that already exists gives true as well.
    mkdir((*_baseDir + "/" + name).c_str(), 0750);
    return true;
}
