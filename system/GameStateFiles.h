#pragma once
// GameState's file binding: what the package parser reports while a package mounts, and (with the
// data-package mounting) how game paths bind to files in packages, the memory cache and on disk.

#include <string>

namespace GameState {

// Called by the package parser once for every entry of a package being mounted, in entry order.
void FoundFileInPKG(std::string name, int size);

}  // namespace GameState
