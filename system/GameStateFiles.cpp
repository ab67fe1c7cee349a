#include "system/GameStateFiles.h"

#include <cstdio>

#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "system/BetaUtil.h"
#include "system/Error.h"
#include "system/File/FileIO.h"
#include "system/GamePaths.h"
#include "system/LogManager.h"

namespace GameState {
namespace {

bool gHasArtGalleryPackage = false;
bool gHasVOPackage = false;

struct PackageRow {
    const char* name;
    bool platformSuffix;
    bool required;
    bool verify;
};

// Mounted strictly in this order: a later package hides same-named entries of earlier ones.
constexpr PackageRow kPackages[] = {
    {"dev", false, true, true},
    {"ui", false, true, true},
    {"ui", true, true, false},
    {"ui-storyart", false, true, false},
    {"ui-artgallery", false, false, false},
    {"story_vo-win", false, false, false},
    {"story_vo_jp", true, false, false},
    {"characters_jp", true, false, false},
    {"characters-art", false, true, false},
    {"characters-art-pt", false, true, false},
    {"characters-ruvur", false, true, true},
    {"characters", true, true, false},
    {"music", true, true, false},
    {"levels", false, true, false},
    {"levels-textures", false, true, false},
    {"levels-textures2d", false, false, false},
    {"sprites", false, true, false},
};

bool FileOpens(const std::string& path) {
    FILE* file = fs_open_impl(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// TODO: open the package, check its signature when `verify` and add it to the package file
// system once the engine library's package parser exists; today a present package is found
// but not mounted.
bool mount_package(const std::string& base, bool optional, bool /*verify*/) {
    std::string opened;
    if (BetaUtil::IsBetaAllowed() && !BetaUtil::sBetaMode && FileOpens(base + "-retail.gfs")) {
        opened = base + "-retail.gfs";
    } else if (FileOpens(base + ".gfs")) {
        opened = base + ".gfs";
    }
    if (opened.empty()) {
        if (optional) {
            return false;
        }
        ZExitFunc(1, "Package %s.gfs not found.", base.c_str());
    }
    gLogManager.Log("Mounting pkg %s", base.c_str());
    return true;
}

}  // namespace

void mount_all_packages() {
    // TODO: the install directory stands in for the content directories' game-update path.
    const std::string folder = GamePaths::GetBaseDirPath() + "/data01/";
    for (const PackageRow& row : kPackages) {
        const std::string base = folder + row.name + (row.platformSuffix ? "-win" : "");
        const bool mounted = mount_package(base, !row.required, row.verify);
        if (row.name == std::string("ui-artgallery")) {
            gHasArtGalleryPackage = mounted;
            gLogManager.Log(mounted ? "We have the art gallery!"
                                    : "We don't have the art gallery. :^(");
        } else if (row.name == std::string("story_vo-win")) {
            gHasVOPackage = mounted;
            gLogManager.Log(mounted ? "We have story voices!" : "We don't have story voices. :^(");
        }
    }
}

bool ArePackagesMounted() {
    return false;
}
bool HasArtGalleryPackage() {
    return gHasArtGalleryPackage;
}
bool HasVOPackage() {
    return gHasVOPackage;
}

// TODO: track the largest music entry and pick memory-cache entries with the package mounting.
void FoundFileInPKG(std::string /*name*/, int /*size*/) {}

// TODO: look the path up in the memory cache, the packages and the replay folder once the package
// mounting fills them; until then a game path names a loose file.
boost::shared_ptr<mv::input_file> bind_file(const std::string& gamePath) {
    FILE* probe = fs_open(gamePath.c_str(), "rb");
    if (probe == nullptr) {
        return nullptr;
    }
    std::fclose(probe);
    return mv::file_input_file(gamePath, "rb");
}

// TODO: look the path up in the memory cache, the packages and the replay folder once they
// exist; until then nothing is bound.
physical_file bind_physical_file(const std::string& gamePath) {
    physical_file result;
    result.game_path = gamePath;
    return result;
}

}  // namespace GameState
