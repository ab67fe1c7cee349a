#pragma once
// The sample content the build unpacks beside the executables (build/content/packages/<package>/),
// for tests and benchmarks that load the game's own data without mounting packages: a game path
// binds to the first package folder that holds the file.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "morvane/file_streams.h"
#include "morvane/input_file.h"

class ContentFolders final {
public:
    // The package folders under the build's content folder, found from the running executable
    // (build/bin/<exe>); none when the content was not built.
    ContentFolders() {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path packages =
            exe.parent_path().parent_path() / "content" / "packages";
        for (const auto& entry : std::filesystem::directory_iterator(packages, error)) {
            mRoots.push_back(entry.path().string());
        }
    }

    bool Found() const { return !mRoots.empty(); }
    // The file's full path, or "" when no package folder holds `gamePath`.
    std::string PathOf(const std::string& gamePath) const {
        for (const std::string& root : mRoots) {
            const std::string path = root + "/" + gamePath;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) {
                return path;
            }
        }
        return std::string();
    }
    // The file opened for reading; none when no package folder holds it.
    boost::shared_ptr<mv::input_file> Bind(const std::string& gamePath) const {
        const std::string path = PathOf(gamePath);
        return path.empty() ? boost::shared_ptr<mv::input_file>() : mv::file_input_file(path, "rb");
    }

private:
    std::vector<std::string> mRoots;
};
