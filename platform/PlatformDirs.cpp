#include "platform/PlatformDirs.h"

#include <SDL.h>

namespace {

std::string gUserDataDir;

std::string DefaultUserDataDir() {
    char* path = SDL_GetPrefPath("", "Vantorelle");
    std::string dir = path != nullptr ? path : "";
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir.empty() ? std::string(".") : dir;
}

}  // namespace

void PlatformSetUserDataDir(const std::string& dir) {
    gUserDataDir = dir;
}

std::string PlatformUserDataDir() {
    return gUserDataDir.empty() ? DefaultUserDataDir() : gUserDataDir;
}
