#pragma once
// The content directories: the install directory plus every folder under its "Packages" folder
// whose manifest "pkg.txt" is accepted, kept sorted by content version, highest first. Loose-file
// paths are resolved against them (the first directory holding the file wins), and every stdio
// open of the game goes through FOpen. Only relative paths that stay inside a directory are
// searched; absolute paths and paths climbing out with ".." are used as they are. One global,
// theVFS. Main thread only.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ProgressionSeedStore;

class VFS final {
public:
    struct Package {
        int32_t content_version = -9999;
        int32_t format_version = 9999;
        int32_t enabled = 1;
        std::string path = "uninit";
    };

    // The list becomes the install directory alone.
    void Initialize();
    // The same with another install directory (tests lay out their own).
    void Initialize(const std::string& installDir);
    // Adds the accepted content directories under "Packages" and sorts the list.
    void KickoffContentEnum();
    void FindPackages() { KickoffContentEnum(); }
    void ExplorePackagesDirectory(const std::string& dir);
    // Reads `package`'s manifest into it; true when its format version is at most 1.
    bool HandleManifestFile(Package* package);

    // The first content directory's copy of a relative path, else the path unchanged.
    std::string GetRealPath(const std::string& path) const;
    FILE* FOpen(const char* path, const char* mode) const;
    // 0 when the file does not open.
    int64_t GetFileSize(const std::string& path) const;
    // dir + "/" + name of every plain file ending in `ending` in any content directory's `dir`,
    // higher versions first, each name once.
    void ListDir(const std::string& dir, const std::string& ending,
                 std::vector<std::string>* out) const;
    // Applies the seed file of the first content directory whose "ProgressionInit.txt" verifies
    // and opens; always true.
    bool HandleProgressInitFiles(ProgressionSeedStore* store) const;

    const std::string& GetGameDataPath() const { return data_root; }
    const std::string& GetGameUpdatePath() const { return update_root; }
    int32_t GetCurrentContentVersion() const;
    const std::vector<Package>& ContentDirs() const { return content_dirs; }
    // The text key of the last notice handed to the system message box (shows nothing here).
    const std::string& LastNotice() const { return mLastNotice; }

    void Tick() {}
    void Terminate() {}

private:
    void Sort();

    std::vector<Package> content_dirs;
    std::string data_root;
    std::string update_root;
    std::string mLastNotice;
};

extern VFS theVFS;

// The program's content format version: manifests above it are too new.
int GetEXEVersion();
