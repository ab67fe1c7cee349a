#pragma once
// Waits for a line of the game's run log without polling on a timer: blocks on file-change
// notifications of the folder the log is written to.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

#include "tests/common/TempDir.h"

// Blocks until `dir`'s "vantorelle.log" contains `text`; false when nothing in `dir` changes for
// `timeoutMs`.
inline bool WaitForLogLine(const TempDir& dir, const std::string& text, int timeoutMs) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.path().c_str(), IN_MODIFY | IN_CREATE) < 0) {
        if (watch >= 0) {
            close(watch);
        }
        return false;
    }
    bool found = false;
    while (!(found = dir.read("vantorelle.log").find(text) != std::string::npos)) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) {
            break;
        }
        char events[4096];
        if (read(watch, events, sizeof events) <= 0) {
            break;
        }
    }
    close(watch);
    return found;
}
