/*
 * Mounts the game's packages and finds game files by path, whether they lie in the memory cache,
 * in a package or in the replay folder. mount_all_packages adds the packages in table order; while
 * each is being added, the engine host reports its entries to FoundFileInPKG, which notes the
 * largest size and the names of small files worth caching. Once all are mounted, FillMemoryCache
 * loads those names into memory. The bind and read functions share one lookup, bind_file_. The
 * state is global and without locks, and ForgetMountedPackages resets it.
 */
#include "system/GameStateFiles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/gfs.h"
#include "morvane/input_file.h"
#include "morvane/input_file_cache.h"
#include "morvane/name.h"
#include "system/BetaUtil.h"
#include "system/Error.h"
#include "system/File/FileIO.h"
#include "system/File/HeldInputFile.h"
#include "system/GameState.h"
#include "system/LogManager.h"
#include "system/PermissionMgr.h"
#include "system/VFS.h"
#include "system/ZOutput.h"
#include "ui/views/manager/Localizer.h"

namespace GameState {
namespace {

// Inclusive limit: a UI ini of 10000 bytes is cached, one of 10001 is not.
constexpr int kMaxCachedIniBytes = 10000;
constexpr int kMaxCachedOptionsBytes = 99999;
constexpr char kReplayPrefix[] = "/Replays/round_";

struct packaging_system {
    boost::shared_ptr<mv::gfs::fs> file_system = mv::gfs::new_file_system();
};

// Built on first use, so packages() also works when called during the static initialisation of
// another source file.
packaging_system& the_packaging_system() {
    static packaging_system system;
    return system;
}

// Names waiting to be cached; filled while packages mount and emptied by FillMemoryCache.
std::vector<std::string> MemCachedFileNames;
// Empty until the first FillMemoryCache and again after ForgetMountedPackages; lookups then skip
// the cache.
boost::shared_ptr<mv::input_file_cache> MemCachedFiles;
// Despite the name, it also counts the localization option files.
int64_t totalIniFileSize = 0;
// Serves as a running maximum over every reported entry while mounting. It holds the music figure
// only once mount_all_packages has finished.
int32_t largestMusicFileSize = 0;
bool bHasArtGalleryPackage = false;
bool bHasVOPackage = false;

struct PackageRow {
    const char* name;
    // Adds "-win" to the file name, so {"ui", true} mounts "ui-win.gfs".
    bool platformSuffix;
    // A required package that is missing or fails its check ends the program; an optional one is
    // passed over.
    bool required;
    // Asks for the signature check, and also tells the file system to treat the package as signed.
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

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the ending.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An open stream that closes with its last holder; empty when `path` does not open.
boost::shared_ptr<FILE> OpenShared(const std::string& path) {
    FILE* file = fs_open(path.c_str(), "rb");
    // The null case is split off because a shared_ptr runs its custom deleter even on a null
    // pointer, and fclose must not get one.
    return file != nullptr ? boost::shared_ptr<FILE>(file, &std::fclose)
                           : boost::shared_ptr<FILE>();
}

// The package is read through the very handle its signature was checked on.
bool mount_package(const std::string& base, bool optional, bool verify) {
    std::string opened;
    boost::shared_ptr<FILE> file;
    // With the beta allowed but not active, the "-retail" file is tried first and the plain name
    // is the fallback. `opened` ends up naming the file last tried, which the check and the log
    // messages then use.
    if (BetaUtil::IsBetaAllowed() && !BetaUtil::sBetaMode) {
        opened = base + "-retail.gfs";
        file = OpenShared(opened);
    }
    if (!file) {
        opened = base + ".gfs";
        file = OpenShared(opened);
    }
    const boost::shared_ptr<mv::input_file> package = held_input_file(file, opened);
    if (!package) {
        if (optional) {
            return false;
        }
        // The code below uses the package without testing it again, so this call must not return.
        ZExitFunc(1, "Package %s.gfs not found.", base.c_str());
    }
    if (verify && !thePermissionMgr.VerifyOpenFile(file.get(), opened)) {
        if (optional) {
            return false;
        }
        ZExitFunc(1, "Package %s.gfs not verfied.", base.c_str());
    }
    gLogManager.Log("Mounting pkg %s", base.c_str());
    // An unsigned package may not replace what a signed one holds: such entries are left out.
    mv::gfs::add_package(
        packages(), package, mv::gfs::open_callback(), verify,
        [&opened](const std::string& name, const mv::input_file& signedPackage) {
            // `opened` is captured by reference, so this callback may only run while mount_package
            // is still active.
            const std::string holder = file_name(signedPackage);
            gLogManager.Log(
                "Package %s: entry %s refused; it would hide the entry of the signed "
                "package %s",
                opened.c_str(), name.c_str(), holder.c_str());
            ZOutputFunc(
                "Package %s: entry %s refused; it would hide the entry of the signed "
                "package %s\n",
                opened.c_str(), name.c_str(), holder.c_str());
        });
    return true;
}

// "/Replays/round_" + digits + ".rnd" or ".ini": only then can the path name a replay file, and
// the digits keep the file inside the replay folder.
bool IsReplayPath(const std::string& path, std::string* fileName) {
    // Leaves out the terminating zero, giving 15. "/Replays/round_12.rnd" has 21 characters, so
    // positions 15 and 16 must be digits, and the result is "round_12.rnd". "/Replays/round_.rnd"
    // has 19, not more than 15 + 4, and is refused for having no digits.
    const size_t prefix = sizeof kReplayPrefix - 1;
    if (path.compare(0, prefix, kReplayPrefix) != 0 ||
        !(EndsWith(path, ".rnd") || EndsWith(path, ".ini")) || path.size() <= prefix + 4) {
        return false;
    }
    for (size_t i = prefix; i < path.size() - 4; ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(path[i]))) {
            return false;
        }
    }
    *fileName = path.substr(sizeof "/Replays/" - 1);
    return true;
}

// Looks in the cache first, then in the packages, then in the replay folder, and returns empty if
// none has the file. `fromPackage` becomes true only on the package route, so a cache hit reports
// false.
boost::shared_ptr<mv::input_file> bind_file_(const std::string& path, bool* fromPackage) {
    *fromPackage = false;
    if (MemCachedFiles) {
        if (boost::shared_ptr<mv::input_file> cached =
                mv::open_cached_file(*MemCachedFiles, mv::name(path))) {
            ZOutputFunc("FOUND MEM CACHED FILE %s\n", path.c_str());
            return cached;
        }
    }
    if (boost::shared_ptr<mv::input_file> entry = mv::gfs::bind_file(packages(), path.c_str())) {
        *fromPackage = true;
        return entry;
    }
    std::string replayName;
    const std::string folder = GetReplaySaveFolderLocation();
    // An empty folder name turns replay lookup off.
    if (!folder.empty() && IsReplayPath(path, &replayName)) {
        // Joined without a separator, so the folder name has to end with one.
        const std::string full = folder + replayName;
        ZOutputFunc("Replay file requested, opening %s\n", full.c_str());
        return qz_input_file(full);
    }
    return boost::shared_ptr<mv::input_file>();
}

// Has to run after the last mount: a name noted from an early package may be hidden by a later
// one, and only now does the lookup give the entry that wins.
void FillMemoryCache() {
    // Starts from a new cache, so the lookups below cannot return content cached by an earlier
    // mount.
    MemCachedFiles = mv::create_input_file_cache(&MemCacheAlloc);
    for (const std::string& name : MemCachedFileNames) {
        bool fromPackage = false;
        const boost::shared_ptr<mv::input_file> file = bind_file_(name, &fromPackage);
        if (!file) {
            ZOutputFunc("UNABLE to add file to cache: %s\n", name.c_str());
            // A file that cannot be bound is just left out of the cache; the rest are still
            // loaded.
            continue;
        }
        ZOutputFunc("Adding file to cache:  %s\n", name.c_str());
        const int size = static_cast<int>(file->size());
        const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
        mv::cache_file(*MemCachedFiles, mv::name(name), *reader, size);
    }
    MemCachedFileNames.clear();
}

}  // namespace

void mount_all_packages() {
    const std::string folder = theVFS.GetGameUpdatePath() + "/data01/";
    int32_t musicSize = 0;
    for (const PackageRow& row : kPackages) {
        const std::string name = row.name;
        const std::string base = folder + name + (row.platformSuffix ? "-win" : "");
        // The table says "required" while mount_package takes "optional", hence the negation.
        const bool mounted = mount_package(base, !row.required, row.verify);
        if (name == "ui-artgallery") {
            bHasArtGalleryPackage = mounted;
            gLogManager.Log(mounted ? "We have the art gallery!"
                                    : "We don't have the art gallery. :^(");
        } else if (name == "story_vo-win") {
            bHasVOPackage = mounted;
            gLogManager.Log(mounted ? "We have story voices!" : "We don't have story voices. :^(");
        } else if (name == "characters") {
            // Clears the maximum just before the "music" row, so that only music entries count. A
            // row placed between the two would add its own sizes to the figure.
            largestMusicFileSize = 0;
        } else if (name == "music") {
            // Saved here because the packages that follow keep raising the maximum. If music peaks
            // at 40 MB and sprites at 60 MB, the variable reads 60 MB at the end, and the
            // "sprites" row puts 40 MB back. That row therefore has to stay last.
            musicSize = largestMusicFileSize;
        } else if (name == "sprites") {
            largestMusicFileSize = musicSize;
            gLogManager.Log("Largest music file: %d", largestMusicFileSize);
        }
    }
    FillMemoryCache();
}

bool ArePackagesMounted() {
    // Judged by the size of the file system, not by a flag, so it is already true during mounting
    // once something has been added.
    return mv::gfs::file_system_size(packages()) != 0;
}
bool HasArtGalleryPackage() {
    return bHasArtGalleryPackage;
}
bool HasVOPackage() {
    return bHasVOPackage;
}
uint32_t GetLargestMusicFileSize() {
    // The cast loses nothing: the value starts at 0 and is only ever replaced by a larger one or
    // reset to 0.
    return static_cast<uint32_t>(largestMusicFileSize);
}

void FoundFileInPKG(std::string name, int size) {
    // Comes before the name filters, so entries of every kind count. A negative size can never
    // pass, as the maximum is at least 0.
    if (size > largestMusicFileSize) {
        largestMusicFileSize = size;
    }
    // A negative size is an entry beyond 2 GiB, never a small file.
    if (size < 0) {
        return;
    }
    const bool uiIni = Contains(name, ".ini") && Contains(name, "UI/Common") &&
                       !Contains(name, "Credits") && size <= kMaxCachedIniBytes;
    // Takes only the option file of the current locale, with slashes around the locale so that it
    // must be a whole folder name. The locale is read while mounting, so it has to be set by then;
    // changing it later does not alter what was cached.
    const bool options = !uiIni && Contains(name, "localization") &&
                         Contains(name, "Options.lua") &&
                         Contains(name, ("/" + Localizer::GetLocale() + "/").c_str()) &&
                         size <= kMaxCachedOptionsBytes;
    if (!uiIni && !options) {
        return;
    }
    totalIniFileSize += size;
    MemCachedFileNames.push_back(name);
    ZOutputFunc("Found file for mem cache %s, size %d, total size %lld, num files %d\n",
                name.c_str(), size, static_cast<long long>(totalIniFileSize),
                static_cast<int>(MemCachedFileNames.size()));
}

// Returns empty for a negative size or when memory runs out.
boost::shared_ptr<void> MemCacheAlloc(int size) {
    // malloc(0) may return null, which would look like a failure, so an empty file gets one byte.
    void* block = size >= 0 ? std::malloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
    if (block == nullptr) {
        return boost::shared_ptr<void>();
    }
    return boost::shared_ptr<void>(block, &std::free);
}

boost::shared_ptr<mv::input_file> bind_file(const std::string& gamePath) {
    bool fromPackage = false;
    return bind_file_(gamePath, &fromPackage);
}

boost::shared_ptr<mv::binary_reader> read_file(const std::string& gamePath) {
    const boost::shared_ptr<mv::input_file> file = bind_file(gamePath);
    return file ? file->open_read(0) : boost::shared_ptr<mv::binary_reader>();
}

// Tells where a file's bytes lie on disk. If nothing is found, only game_path is filled in and the
// other fields keep their defaults.
physical_file bind_physical_file(const std::string& gamePath) {
    physical_file result;
    result.game_path = gamePath;
    bool fromPackage = false;
    const boost::shared_ptr<mv::input_file> file = bind_file_(gamePath, &fromPackage);
    if (!file) {
        return result;
    }
    result.size = file->size();
    if (!fromPackage) {
        result.disk_path = file_name(*file);
        return result;
    }
    // The first lookup gives only a readable file, so the entry is looked up again by the same
    // path to learn its package and position. It relies on the packages not having changed in
    // between.
    const boost::shared_ptr<mv::gfs::pkg_file> entry =
        mv::gfs::bind_pkg_file(packages(), gamePath.c_str());
    // The path names the package, while size stays that of the entry: 500 bytes at offset 2000
    // start at byte 2000 of the package file.
    result.disk_path = file_name(*mv::gfs::package_file(*entry));
    result.offset = mv::gfs::offset_within_package(*entry);
    return result;
}

// The reference must not be kept across ForgetMountedPackages, which replaces the object behind
// it.
mv::gfs::fs& packages() {
    return *the_packaging_system().file_system;
}

void write_package_stats() {}

// Clears everything that mounting builds up, so that mount_all_packages can start again without
// stale names, sizes or package flags.
void ForgetMountedPackages() {
    the_packaging_system().file_system = mv::gfs::new_file_system();
    MemCachedFileNames.clear();
    MemCachedFiles.reset();
    totalIniFileSize = 0;
    largestMusicFileSize = 0;
    bHasArtGalleryPackage = false;
    bHasVOPackage = false;
}

}  // namespace GameState
