/*
 * Scoped change of directory: the constructor notes the old directory before it switches, and the
 * destructor goes back there.
 */
#pragma once
// Makes `path` the process's working directory for the object's lifetime.

#include <unistd.h>

#include <climits>
#include <string>

class WorkingDirectory final {
public:
    explicit WorkingDirectory(const std::string& path) {
        char previous[PATH_MAX];
        if (getcwd(previous, sizeof previous) != nullptr) {
            mPrevious = previous;
        }
        mChanged = chdir(path.c_str()) == 0;
    }
    ~WorkingDirectory() {
        // Goes back only if the switch succeeded and getcwd gave a path to return to.
        if (mChanged && !mPrevious.empty()) {
            (void)chdir(mPrevious.c_str());
        }
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    bool Changed() const { return mChanged; }

private:
    std::string mPrevious;
    bool mChanged = false;
};
