#pragma once
// Tests of one build share one user folder, so the game's run log is one file for every test
// process that ctest runs at once. A test that empties the log and then reads what it wrote holds
// this lock for that whole stretch; the lock goes with the holder's process, even on a crash.
// Header only and GoogleTest-free.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "system/GamePaths.h"

class RunLogLock final {
public:
    RunLogLock() {
        const std::string log = GamePaths::GetLogFilePath();
        std::filesystem::create_directories(std::filesystem::path(log).parent_path());
        mFile = open((log + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFile < 0 || flock(mFile, LOCK_EX) != 0) {
            throw std::runtime_error("cannot lock the run log " + log);
        }
    }
    ~RunLogLock() { close(mFile); }
    RunLogLock(const RunLogLock&) = delete;
    RunLogLock& operator=(const RunLogLock&) = delete;

private:
    int mFile = -1;
};
