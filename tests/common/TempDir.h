#pragma once
// A fresh directory under the system temp folder, removed with everything in it at scope end.
// Header only and GoogleTest-free: benchmarks share it with the tests.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

class TempDir final {
public:
    TempDir() : TempDir(SystemTempFolder()) {}
    // Inside `parent` instead of the system temp folder (for example the install directory, where
    // File::GetSize finds files by their full path).
    explicit TempDir(const std::string& parent) {
        std::string pattern = parent + "/vantorelle-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        mPath = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    // path() + "/" + relative.
    std::string file(const std::string& relative) const { return mPath + "/" + relative; }
    // Writes `bytes` to `relative`, creating parent folders; returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const std::string full = file(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    // The whole content of `relative`, or "" when it cannot be read.
    std::string read(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    static std::string SystemTempFolder() {
        const char* base = std::getenv("TMPDIR");
        return base && *base ? base : "/tmp";
    }

    std::string mPath;
};
