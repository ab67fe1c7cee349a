#pragma once
// Folder listing under the emulated working directory, with an optional selection callback
// shared by all listers.

#include <string>
#include <vector>

class DirLister final {
public:
    // Non-zero accepts the path.
    using SelectFunc = int (*)(const char* path);

    DirLister();
    explicit DirLister(SelectFunc select);

    // Appends folder + "/" + name for every accepted entry ("." and ".." included) to `out`;
    // returns the size of `out`. With `ending`, names must be longer than it and end with it.
    // `callback`, when given, replaces the shared selection for this call. `flag` is unused.
    int ListDir(const char* folder, const char* ending, std::vector<std::string>* out, int flag,
                SelectFunc callback);

    static bool hasEnding(const std::string& text, const std::string& ending);

private:
    static SelectFunc _selectFunc;
};
