#pragma once
// One writer per save folder: a process that writes saves holds an advisory lock (flock) on the
// folder for its whole run, so a second game process started on the same folder learns of the
// first and runs without writing saves instead of racing it for the same files. Main thread only.

#include <string>

namespace SaveFolderLock {

// Takes the lock on `folder` for this process, or answers whether this process already took it;
// false when another process holds it. Taking it removes the temporary files that interrupted
// writes left in the folder (no other writer can be using them then). A folder that cannot be
// opened counts as not held by anyone else.
bool Take(const std::string& folder);

}  // namespace SaveFolderLock
