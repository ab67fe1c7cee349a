#pragma once
// A fresh directory under the system temp folder, removed with everything in it at scope end.

#include <string>

class TempDir final {
public:
    TempDir();
    // Inside `parent` instead of the system temp folder (for example the install directory, where
    // File::GetSize finds files by their full path).
    explicit TempDir(const std::string& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    // path() + "/" + relative.
    std::string file(const std::string& relative) const;
    // Writes `bytes` to `relative`, creating parent folders; returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    // The whole content of `relative`, or "" when it cannot be read.
    std::string read(const std::string& relative) const;

private:
    std::string mPath;
};
