#pragma once
// Starts the real game executable as a child process in a chosen install directory, with its
// standard error captured and its user data kept inside that directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class GameProcess final {
public:
    enum class Video {
        Display,  // the display of the tests, or SDL's offscreen driver (still OpenGL) without one
        Dummy,    // SDL's dummy video driver, no display at all
        None,     // no display and no driver asked for, as a player starting it on a bare machine
    };

    // With `withDisplay` false it runs on SDL's dummy drivers with no display at all.
    GameProcess(const std::string& installDir, const std::string& argument, bool withDisplay)
        : GameProcess(installDir, argument, withDisplay ? Video::Display : Video::Dummy) {}

    // Copies the built executable into `installDir` and starts it there with `argument`. With
    // Video::None, `display` (when given) becomes DISPLAY, for a display that cannot be reached.
    GameProcess(const std::string& installDir, const std::string& argument, Video video,
                const char* display = nullptr) {
        const std::string built = std::string(VT_BINARY_DIR) + "/bin/vantorelle";
        const std::string game = installDir + "/vantorelle";
        std::filesystem::copy_file(built, game);
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(installDir.c_str()) != 0) {
                _exit(120);
            }
            const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
            if (video == Video::Display && !hasDisplay) {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            }
            if (video != Video::Display) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            }
            if (video == Video::Dummy) {
                setenv("SDL_VIDEODRIVER", "dummy", 1);
            }
            if (video == Video::None && display != nullptr) {
                setenv("DISPLAY", display, 1);
            }
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_DATA_HOME", (installDir + "/userdata").c_str(), 1);
            execl(game.c_str(), game.c_str(), argument.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
        close(fds[1]);
        mStderr = fds[0];
    }
    ~GameProcess() {
        if (mPid > 0 && !mReaped) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mStderr >= 0) {
            close(mStderr);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return mPid > 0; }
    void Interrupt() { kill(mPid, SIGINT); }

    // Reads standard error to its end, then reaps the process; -1 unless it exited normally.
    int Wait(std::string* standardError) {
        char buffer[512];
        ssize_t count = 0;
        while ((count = read(mStderr, buffer, sizeof buffer)) > 0) {
            standardError->append(buffer, static_cast<size_t>(count));
        }
        int status = 0;
        const bool reaped = waitpid(mPid, &status, 0) == mPid;
        mReaped = reaped;
        return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid = -1;
    int mStderr = -1;
    bool mReaped = false;
};
