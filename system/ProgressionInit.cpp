#include "system/ProgressionInit.h"

#include <cstdio>

#include "system/File/UniqueFile.h"
#include "system/LogManager.h"
#include "system/PermissionMgr.h"
#include "system/ProgressionSeedStore.h"
#include "system/ZOutput.h"

bool InitializeProgressionUnlocks(const std::string& path, ProgressionSeedStore* store) {
    // The file is read through the handle its signature was checked on.
    const UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        ZOutputFunc("Progression Helper - couldn't open %s\n", path.c_str());
        return false;
    }
    if (!thePermissionMgr.VerifyOpenFile(file.get(), path)) {
        gLogManager.Log(
            "%s failed its signature check; skipped, progression keeps what the "
            "save holds",
            path.c_str());
        ZOutputFunc("Progression Helper - couldn't open %s\n", path.c_str());
        return false;
    }
    std::rewind(file.get());
    ZOutputFunc("Progression Helper - Loading %s\n", path.c_str());
    char key[256];
    char value[256];
    // A key runs to the next whitespace, so "key=" never matches the " = " of the format.
    while (std::fscanf(file.get(), "%255s = %255s\n", key, value) == 2) {
        ZOutputFunc("%s %s\n", key, value);
        if (store->Get(key).empty()) {
            store->Set(key, value);
        }
    }
    store->Save();
    return true;
}
