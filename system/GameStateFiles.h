#pragma once
// GameState's file binding: mounting the data packages at start-up, what the package parser
// reports while a package mounts, and where a game path's bytes lie on disk.

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

namespace mv {
class input_file;
}

namespace GameState {

// Where a game file's bytes lie on disk; disk_path empty and size 0 when absent.
struct physical_file {
    std::string game_path;
    std::string disk_path;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// Mounts the data packages of <install dir>/data01/ in their fixed order. A missing required
// package ends the process with exit code 1 and "Package %s.gfs not found.".
void mount_all_packages();
// At least one package has been added to the package file system.
bool ArePackagesMounted();
bool HasArtGalleryPackage();
bool HasVOPackage();

// Called by the package parser once for every entry of a package being mounted, in entry order.
void FoundFileInPKG(std::string name, int size);

// The file a game path names, or null when it is not found.
boost::shared_ptr<mv::input_file> bind_file(const std::string& gamePath);
physical_file bind_physical_file(const std::string& gamePath);

}  // namespace GameState
