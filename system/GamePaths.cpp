/*
 * Builds the directory strings once, in the static inside Paths(), and the getters return
 * references into it. The save, replay and log paths derive from the user directory, the icon path
 * from the base directory.
 */
#include "system/GamePaths.h"

#include <SDL.h>

#include "system/Path.h"

namespace {

struct PathSet {
    std::string base;
    std::string user;
    std::string save;
    std::string replay;
    std::string log;
    std::string icon;
};

// Takes ownership of the string SDL allocated and frees it after copying; null gives an empty
// result. Trimming lets callers append "/Name" without doubling the separator.
std::string TakeSdlPath(char* path) {
    std::string result = path ? path : "";
    SDL_free(path);
    Path::TrimTrailingSlashes(&result);
    return result;
}

const PathSet& Paths() {
    static const PathSet paths = [] {
        PathSet p;
        p.base = TakeSdlPath(SDL_GetBasePath());
        p.user = TakeSdlPath(SDL_GetPrefPath("", "Vantorelle"));
        // Without a preference folder (no home directory) the user data stays beside the game
        // rather than landing in the filesystem root.
        if (p.user.empty()) {
            p.user = p.base.empty() ? std::string(".") : p.base;
        }
        // Joined only after the fallback above, so save data and replays follow whichever user
        // directory was chosen.
        p.save = p.user + "/SaveData";
        p.replay = p.user + "/Replays";
        p.log = p.save + "/vantorelle.log";
        p.icon = p.base + "/Icon.bmp";
        return p;
    }();
    return paths;
}

}  // namespace

namespace GamePaths {

const std::string& GetBaseDirPath() {
    return Paths().base;
}
const std::string& GetUserDirPath() {
    return Paths().user;
}
const std::string& GetSaveDirPath() {
    return Paths().save;
}
const std::string& GetReplayDirPath() {
    return Paths().replay;
}
const std::string& GetLogFilePath() {
    return Paths().log;
}
const std::string& GetIconFilePath() {
    return Paths().icon;
}

}  // namespace GamePaths
