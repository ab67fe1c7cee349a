#pragma once
// The emulated working directory. The process never changes its real working directory; gCWD
// stands in for it (File::GetSize resolves relative paths against it, stage loading switches it
// around reading a stage). A DirHelper is scoped: construct on a path, ChangeToNewDir, work,
// ChangeToOldDir. Paths starting "!base/" are taken under the base directory (install dir +
// "/data/", set at start-up). Main thread only.

#include <optional>
#include <string>

// Starts as the install directory; after any change it always ends with "/".
extern std::string gCWD;

class DirHelper final {
public:
    // A null or empty path is a fatal error (exit code -1).
    explicit DirHelper(const char* path);

    void ChangeToNewDir();
    void ChangeToOldDir();
    // Makes the folder part of this path (under gCWD) the base directory.
    void SetBaseDirFromFileName();
    // gCWD after ChangeToNewDir, "/" and the file part.
    std::string GetAbsoluteFileNameAsNewStr();

    static void ChangeDirectory(const std::string& path, bool absolute);
    // Copies gCWD into `buffer` (which holds size + 1 characters); -1 when gCWD is longer.
    static int GetWorkingDirectory(char* buffer, size_t size);
    static std::string GetWorkingDirectory();
    static void SetBaseDir(const std::string& path);
    static const std::optional<std::string>& GetBaseDir() { return _baseDir; }
    static bool CreateDirectoryUnderBase(const std::string& name);

    static constexpr size_t kMaxSavedDir = 500;

private:
    std::string saved_dir;
    std::optional<std::string> dir_part;
    std::string file_part;
    bool from_base = false;

    static std::optional<std::string> _baseDir;
};
