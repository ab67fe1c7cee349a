#pragma once
// A text file inside the install directory, where the game's whole-file text readers look for
// data; removed at scope end.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "system/GamePaths.h"

class InstallDirFile final {
public:
    explicit InstallDirFile(const std::string& text)
        : mPath(GamePaths::GetBaseDirPath() + "/character-test-" + std::to_string(getpid()) + "-" +
                std::to_string(sCounter++) + ".txt") {
        std::ofstream(mPath, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~InstallDirFile() { std::remove(mPath.c_str()); }
    InstallDirFile(const InstallDirFile&) = delete;
    InstallDirFile& operator=(const InstallDirFile&) = delete;

    const std::string& path() const { return mPath; }

private:
    static inline int sCounter = 0;
    std::string mPath;
};
