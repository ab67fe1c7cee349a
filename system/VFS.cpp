/*
 * Resolves game paths against a list of content directories, sorted so that the highest content
 * version is searched first. Initialize starts the list with the install directory, and
 * KickoffContentEnum adds the enabled packages whose manifests are accepted, then sorts again.
 * Opening, sizing, listing and progression loading all walk that shared list, so a newer package
 * overrides files of older ones. Initialize must come before KickoffContentEnum, which searches
 * below data_root.
 */
#include "system/VFS.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "system/File/FileIO.h"
#include "system/File/UniqueFile.h"
#include "system/GamePaths.h"
#include "system/ProgressionInit.h"
#include "system/ZOutput.h"

VFS theVFS;

namespace {

constexpr int kExeVersion = 1;
constexpr size_t kManifestBytes = 4096;

// unique_ptr skips its deleter for a null pointer, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
// The directory iterator of one level: closed on every way out.
using RDirIter = std::unique_ptr<DIR, DirCloser>;

// Before Initialize the roots are empty and match nothing.
bool StartsWithLonger(const std::string& path, const std::string& root) {
    return !root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0;
}

// Only relative paths whose components never climb ("..") are looked for in the content
// directories, so an outside path can never reach beyond them.
bool SearchablePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') {
        return false;
    }
    size_t start = 0;
    // Checks one component at a time, with both slash kinds as separators: "data/../x" is refused
    // at its second component, while "a..b" passes because only an exact ".." counts. The last
    // component sets start to size + 1, which ends the loop.
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? path.size() : end;
        if (path.compare(start, stop - start, "..") == 0) {
            return false;
        }
        start = stop + 1;
    }
    return true;
}

// Up to three decimal numbers separated by whitespace; numbers missing or out of range stop the
// reading and keep their initial values.
void ReadManifestNumbers(const std::string& text, int32_t* const* fields, size_t count) {
    const char* cursor = text.c_str();
    for (size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // number.
        errno = 0;
        const long value = std::strtol(cursor, &end, 10);
        // An unmoved end pointer means no digits were found. "3 1 x" sets the first two fields and
        // stops at the third. The 32-bit bounds matter where long is 64 bits wide.
        if (end == cursor || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
            return;
        }
        *fields[i] = static_cast<int32_t>(value);
        cursor = end;
    }
}

}  // namespace

int GetEXEVersion() {
    return kExeVersion;
}

// Highest version first, the order that GetRealPath and GetCurrentContentVersion rely on. The sort
// is stable, so directories of equal version keep the order they were added in, and the install
// directory stays ahead of version 1 packages.
void VFS::Sort() {
    std::stable_sort(
        content_dirs.begin(), content_dirs.end(),
        [](const Package& a, const Package& b) { return a.content_version > b.content_version; });
}

void VFS::Initialize() {
    Initialize(GamePaths::GetBaseDirPath());
}

// Drops all earlier directories, packages included, so packages have to be enumerated again
// afterwards. The install directory enters as version 1, so packages of version 2 and up are
// searched before it.
void VFS::Initialize(const std::string& installDir) {
    content_dirs.clear();
    update_root = installDir;
    data_root = installDir;
    Package install;
    install.content_version = 1;
    install.format_version = 0;
    install.enabled = 1;
    install.path = data_root;
    content_dirs.push_back(install);
    Sort();
}

void VFS::KickoffContentEnum() {
    ExplorePackagesDirectory(data_root);
    ZOutputFunc("Finished content enumeration!\n");
    // Packages were appended in directory order, which says nothing about their versions.
    Sort();
}

void VFS::ExplorePackagesDirectory(const std::string& dir) {
    const std::string packages = dir + "/" + "Packages";
    ZOutputFunc("DirIter::Start - %s \n", packages.c_str());
    const RDirIter iter(opendir(packages.c_str()));
    if (!iter) {
        ZOutputFunc("Invalid Directory! %s\n", packages.c_str());
        return;
    }
    while (const dirent* entry = readdir(iter.get())) {
        const std::string name = entry->d_name;
        if (entry->d_type != DT_DIR || name == "." || name == "..") {
            continue;
        }
        Package package;
        package.path = packages + "/" + name;
        if (!HandleManifestFile(&package)) {
            continue;
        }
        ZOutputFunc("Adding HostPackage: - %s \n", package.path.c_str());
        // A disabled package still has its manifest read and accepted; it is only kept out of the
        // search list.
        if (package.enabled != 0) {
            content_dirs.push_back(package);
        }
    }
}

bool VFS::HandleManifestFile(Package* package) {
    const std::string manifest = package->path + "/" + "pkg.txt";
    const UniqueFile file(std::fopen(manifest.c_str(), "r"));
    if (!file) {
        ZOutputFunc("VFS::Couldn't open manifest file - %s\n", manifest.c_str());
        return false;
    }
    ZOutputFunc("VFS - Reading manifest file %s\n", manifest.c_str());
    std::string text(kManifestBytes, '\0');
    // Shrinks the buffer to the bytes actually read, which leaves an empty string for an empty
    // manifest; anything past kManifestBytes is not read.
    text.resize(std::fread(&text[0], 1, text.size(), file.get()));
    int32_t* const fields[] = {&package->content_version, &package->format_version,
                               &package->enabled};
    ReadManifestNumbers(text, fields, 3);
    // The format version decides whether this program can read the package, and the content
    // version only its search order. A manifest of "5 1 1" passes; "5 2 1" is refused and leaves
    // the notice.
    if (package->format_version <= kExeVersion) {
        ZOutputFunc("Adding Package: - %s \n", package->path.c_str());
        return true;
    }
    ZOutputFunc("Package - %s - Is too NEW! Update your EXE! \n", package->path.c_str());
    // The system message box shows nothing on this platform, so the notice's key is only
    // remembered for the caller.
    mLastNotice = "dlc_too_new_msg_text";
    return false;
}

// Paths already below a root come back unchanged, without a check that the file exists. Others are
// tried in each content directory, and the first that opens wins. When nothing matches, the
// original path is returned, so a caller learns of the miss only when its own open fails.
std::string VFS::GetRealPath(const std::string& path) const {
    if (StartsWithLonger(path, data_root) || StartsWithLonger(path, update_root)) {
        return path;
    }
    if (SearchablePath(path)) {
        for (const Package& dir : content_dirs) {
            const std::string combined = dir.path + "/" + path;
            if (FILE* file = std::fopen(combined.c_str(), "rb")) {
                std::fclose(file);
                return combined;
            }
        }
    }
    ZOutputFunc("VFS: %s not found!\n", path.c_str());
    return path;
}

FILE* VFS::FOpen(const char* path, const char* mode) const {
    return fs_open_impl(GetRealPath(path).c_str(), mode);
}

int64_t VFS::GetFileSize(const std::string& path) const {
    const UniqueFile file(std::fopen(GetRealPath(path).c_str(), "rb"));
    if (!file) {
        ZOutputFunc("VFS::Trying to find size of non-existent file! %s\n", path.c_str());
        // A missing file and an empty one both give 0.
        return 0;
    }
    std::fseek(file.get(), 0, SEEK_END);
    const long end = std::ftell(file.get());
    return end > 0 ? end : 0;
}

// Collects the names ending in `ending` from all content directories, skipping subdirectories.
// Entries are relative to the content directory, so a file present in two packages is listed once,
// and GetRealPath later picks the copy from the first directory that has it. An empty `ending`
// matches every name.
void VFS::ListDir(const std::string& dir, const std::string& ending,
                  std::vector<std::string>* out) const {
    out->clear();
    for (const Package& package : content_dirs) {
        const std::string folder = package.path + "/" + dir;
        const RDirIter iter(opendir(folder.c_str()));
        if (!iter) {
            ZOutputFunc("Invalid Directory! %s\n", folder.c_str());
            continue;
        }
        while (const dirent* entry = readdir(iter.get())) {
            const std::string name = entry->d_name;
            if (entry->d_type == DT_DIR || name.size() < ending.size() ||
                name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
                continue;
            }
            const std::string listed = dir + "/" + name;
            if (std::find(out->begin(), out->end(), listed) == out->end()) {
                out->push_back(listed);
            }
        }
    }
}

// Stops at the first directory, newest first, whose file is accepted, so the files are not merged.
// The result is true even when no directory had one.
bool VFS::HandleProgressInitFiles(ProgressionSeedStore* store) const {
    ZOutputFunc("Attempting load of ProgressionInit\n");
    for (const Package& dir : content_dirs) {
        if (InitializeProgressionUnlocks(dir.path + "/" + "ProgressionInit.txt", store)) {
            break;
        }
    }
    return true;
}

int32_t VFS::GetCurrentContentVersion() const {
    if (content_dirs.empty()) {
        return 0;
    }
    // The list is sorted, so the front holds the highest version. With only the install directory
    // at version 1 the result is 3; the test before adding keeps a version near INT32_MAX from
    // overflowing.
    const int32_t highest = content_dirs.front().content_version;
    return highest > INT32_MAX - 2 ? INT32_MAX : highest + 2;
}
