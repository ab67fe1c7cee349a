#pragma once
// Folder tests and creation. Failures are printed and reported by the result, never fatal.

#include <string>

namespace Directory {

bool Exists(const std::string& path);
// mkdir with mode 0775; true when made or already there.
bool Create(const std::string& path);
// Creates every missing folder along `path` (mode 0750); true when no mkdir failed.
bool CreateAll(const std::string& path);

}  // namespace Directory
