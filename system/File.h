#pragma once
// File queries on disk. Relative paths are taken under the emulated working directory
// (Path::Resolve).

#include <cstdint>
#include <ctime>
#include <string>

namespace File {

// Size in bytes, or 0 (with a line on standard output) when the file does not open.
int32_t GetSize(const std::string& path);
bool Exists(const std::string& path);
// Always false; `time` is left untouched.
bool GetLastWriteTime(const std::string& path, time_t* time);

}  // namespace File
