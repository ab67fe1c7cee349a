// Runs the game the way scripts/run.sh starts it on a machine without a display, through
// scripts/launch.sh, and ends it the way Ctrl+C in a terminal does: SIGINT to the script's whole
// process group. The game must end through its normal shutdown while its display still exists,
// and the script must stop that display and leave nothing behind.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TempDir.h"
#include "tests/system/RunLogWait.h"

namespace {

// The script started in a process group of its own, as a shell starts a foreground job.
class LaunchScript final {
public:
    LaunchScript(const TempDir& install, const TempDir& temp) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            setpgid(0, 0);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(install.path().c_str()) != 0) {
                _exit(120);
            }
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_DATA_HOME", install.file("userdata").c_str(), 1);
            setenv("TMPDIR", temp.path().c_str(), 1);
            unsetenv("XDG_RUNTIME_DIR");
            const std::string script = std::string(VT_SOURCE_DIR) + "/scripts/launch.sh";
            execl("/bin/bash", "bash", script.c_str(), "./vantorelle", "-log",
                  static_cast<char*>(nullptr));
            _exit(121);
        }
        // Also set here, so the group exists before the test signals it.
        setpgid(mPid, mPid);
        close(fds[1]);
        mStderr = fds[0];
    }
    ~LaunchScript() {
        // A failed test still stops the game and the display: the script's own cleanup does it.
        if (mPid > 0 && !mReaped) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        if (mStderr >= 0) {
            close(mStderr);
        }
    }
    LaunchScript(const LaunchScript&) = delete;
    LaunchScript& operator=(const LaunchScript&) = delete;

    bool Started() const { return mPid > 0; }
    void InterruptGroup() { kill(-mPid, SIGINT); }

    // Reads standard error to its end, then reaps the script; -1 unless it exited normally.
    int Wait(std::string* standardError) {
        char buffer[512];
        ssize_t count = 0;
        while ((count = read(mStderr, buffer, sizeof buffer)) > 0) {
            standardError->append(buffer, static_cast<size_t>(count));
        }
        int status = 0;
        mReaped = waitpid(mPid, &status, 0) == mPid;
        return mReaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    int mStderr = -1;
    bool mReaped = false;
};

TEST(LaunchScript, InterruptToTheGroupEndsTheGameNormallyThenStopsItsDisplay) {
    // Processes the script leaves running become this process's children when it exits, so
    // leftovers show up as children here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempDir install;
    TempDir temp;
    std::filesystem::copy(std::string(VT_BINARY_DIR) + "/bin/vantorelle",
                          install.file("vantorelle"));
    std::filesystem::copy(std::string(VT_BINARY_DIR) + "/bin/data01", install.file("data01"));

    LaunchScript script(install, temp);
    ASSERT_TRUE(script.Started());
    ASSERT_TRUE(WaitForLogLine(install, "Game Initializated!", 60000))
        << install.read("vantorelle.log");
    script.InterruptGroup();

    std::string standardError;
    EXPECT_EQ(script.Wait(&standardError), 0) << standardError;
    EXPECT_NE(standardError.find("the game runs on the virtual display :"), std::string::npos)
        << standardError;
    for (const char* unwanted :
         {"X connection", "XIO", "fatal IO error", "XDG_RUNTIME_DIR is invalid"}) {
        EXPECT_EQ(standardError.find(unwanted), std::string::npos) << standardError;
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process outlived the script";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()))
        << "the display's or the runtime folder's files stayed behind";
    // The normal shutdown ran: the save files it loaded are on disk.
    bool saved = false;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(install.file("userdata/Vantorelle"))) {
        saved = saved || entry.path().filename() == "savedata.bin";
    }
    EXPECT_TRUE(saved);
}

}  // namespace
