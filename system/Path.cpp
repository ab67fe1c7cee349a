/*
 * Edits and splits path text and places relative paths under the working directory. The name
 * helpers split at "/" only, so text with backslashes has to pass through ConvertSlashes first.
 * Only IsRooted and Resolve look beyond their arguments, at the install and working directories.
 */
#include "system/Path.h"

#include <algorithm>

#include "system/DirHelper.h"
#include "system/GamePaths.h"
#include "system/StringUtil.h"

namespace Path {

void ConvertSlashes(char* text) {
    for (char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (*p == '\\') {
            *p = '/';
        }
    }
}

void ConvertSlashes(std::string* text) {
    std::replace(text->begin(), text->end(), '\\', '/');
}

void ConvertToForwardSlashes(std::string* text) {
    ConvertSlashes(text);
}

void TrimTrailingSlashes(std::string* text) {
    // The size check keeps a lone "/" intact; "a//" loses one slash and becomes "a/".
    if (text->size() >= 2 && (text->back() == '/' || text->back() == '\\')) {
        text->pop_back();
    }
}

std::string Combine(const std::vector<std::string>& components) {
    if (components.empty()) {
        return std::string();
    }
    std::string result = components.front();
    for (size_t i = 1; i < components.size(); ++i) {
        if (components[i].empty()) {
            continue;
        }
        // {"a", "", "b"} gives "a/b", while an empty first component still gets its separator:
        // {"", "b"} gives "/b".
        result += '/';
        result += components[i];
    }
    return result;
}

std::string GetFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileNameNoExtension(const std::string& path) {
    const std::string name = GetFileName(path);
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives "".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsRooted(const std::string& path) {
    const std::string base = StringUtil::ToLower(GamePaths::GetBaseDirPath());
    return StringUtil::ToLower(path).compare(0, base.size(), base) == 0;
}

std::string Resolve(const std::string& path) {
    if (IsRooted(path) || (!path.empty() && path[0] == '/')) {
        return path;
    }
    std::string base = DirHelper::GetWorkingDirectory();
    // A backslash also counts as the separator, so none is added after it.
    if (!base.empty() && base.back() != '/' && base.back() != '\\') {
        base += '/';
    }
    return base + path;
}

}  // namespace Path
