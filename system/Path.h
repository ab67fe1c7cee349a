#pragma once
// Path text helpers. Paths use "/" inside the game; "\\" from data is converted on the way in.

#include <string>
#include <vector>

namespace Path {

// Every "\\" becomes "/", in place.
void ConvertSlashes(char* text);
void ConvertSlashes(std::string* text);
void ConvertToForwardSlashes(std::string* text);
// Removes one trailing "/" or "\\" when the text has at least two characters.
void TrimTrailingSlashes(std::string* text);
// The components joined with "/"; an empty list gives "". Components after the first are
// expected to be non-empty; an empty one is skipped rather than doubling the separator.
std::string Combine(const std::vector<std::string>& components);
// The text after the last "/" (the whole text without one; "" when it ends with "/").
std::string GetFileName(const std::string& path);
// GetFileName up to, not including, its last dot.
std::string GetFileNameNoExtension(const std::string& path);
// The path begins with the install directory, compared without letter case.
bool IsRooted(const std::string& path);
// A path as the game opens it on disk: kept when rooted or absolute (beginning with "/"), else
// taken under the emulated working directory (DirHelper), with one "/" between the two.
std::string Resolve(const std::string& path);

}  // namespace Path
