#pragma once
// GameState's file binding. At start-up the data packages of <update path>/data01/ are mounted in
// their fixed order (three of them only after their signature check) and small UI and options
// files are copied into a memory cache. Afterwards a game path is looked up in the memory cache
// (any letter case), then in the packages (exact name, the latest-mounted package first), then,
// for replay files only, in the replay folder. Packages stay open and mounted until the process
// ends. Main thread only.

#include <cstdint>
#include <string>

#include "morvane/boost_fwd.h"

namespace mv {
class binary_reader;
class input_file;
namespace gfs {
class fs;
}
}  // namespace mv

namespace GameState {

// Where a game file's bytes lie on disk; disk_path empty and size 0 when absent.
struct physical_file {
    std::string game_path;
    std::string disk_path;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// Mounts the data packages in their fixed order, then fills the memory cache. A missing required
// package ends the process with exit code 1 and "Package %s.gfs not found.", one that fails its
// signature check with "Package %s.gfs not verfied.".
void mount_all_packages();
// At least one package has been added to the package file system.
bool ArePackagesMounted();
bool HasArtGalleryPackage();
bool HasVOPackage();
// The largest entry of the music package.
uint32_t GetLargestMusicFileSize();

// Called by the package parser once for every entry of a package being mounted, in entry order:
// tracks the largest entry and picks the entries of the memory cache.
void FoundFileInPKG(std::string name, int size);
// A heap block of `size` bytes freed with its last owner; empty when none is available.
boost::shared_ptr<void> MemCacheAlloc(int size);

// The game file, or null when it is found nowhere.
boost::shared_ptr<mv::input_file> bind_file(const std::string& gamePath);
// A reader at the game file's first byte, or null.
boost::shared_ptr<mv::binary_reader> read_file(const std::string& gamePath);
physical_file bind_physical_file(const std::string& gamePath);

// The process-wide package file system (made on first use).
mv::gfs::fs& packages();
// Package access statistics are not collected.
void write_package_stats();
// Drops every mounted package, the memory cache and what mounting recorded, so tests can mount
// several install trees in one process.
void ForgetMountedPackages();

}  // namespace GameState
