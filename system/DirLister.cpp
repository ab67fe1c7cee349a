/*
 * Lists one folder by joining its name to the emulated working directory and filtering the
 * entries, first by name ending and then by a selection callback. The callback sits in a static
 * member, so constructing a lister changes the selection for all of them. ListDir may swap it for
 * one call and puts the old one back before it returns.
 */
#include "system/DirLister.h"

#include <dirent.h>

#include "system/DirHelper.h"
#include "system/ZOutput.h"

DirLister::SelectFunc DirLister::_selectFunc = nullptr;

DirLister::DirLister() {
    _selectFunc = nullptr;
}

DirLister::DirLister(SelectFunc select) {
    _selectFunc = select;
}

bool DirLister::hasEnding(const std::string& text, const std::string& ending) {
    return text.size() > ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

int DirLister::ListDir(const char* folder, const char* ending, std::vector<std::string>* out,
                       int /*flag*/, SelectFunc callback) {
    const std::string cwd = DirHelper::GetWorkingDirectory();
    const std::string full = cwd + folder;
    ZOutputFunc("dirName = %s\n", folder);
    ZOutputFunc("cwd = %s\n", cwd.c_str());
    DIR* dir = opendir(full.c_str());
    if (dir == nullptr) {
        ZOutputFunc("Failed to open dir %s\n", full.c_str());
        return 0;
    }
    const SelectFunc previous = _selectFunc;
    if (callback != nullptr) {
        _selectFunc = callback;
    }
    for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        const std::string path = std::string(folder) + "/" + entry->d_name;
        // The ending is tested on the bare name, while the callback below receives the folder and
        // name joined.
        if (ending != nullptr && !hasEnding(entry->d_name, ending)) {
            continue;
        }
        if (_selectFunc != nullptr && _selectFunc(path.c_str()) == 0) {
            continue;
        }
        out->push_back(path);
        ZOutputFunc("SelectFunc accepted %s\n", path.c_str());
    }
    closedir(dir);
    _selectFunc = previous;
    return static_cast<int>(out->size());
}
