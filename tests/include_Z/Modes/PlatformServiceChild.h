#pragma once
// platformd (build/bin/platformd) as a child process of a test on a free loopback port, and a
// pump of the platform's callbacks with a generous deadline. No GoogleTest here.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/steam_api.h"

// platformd as a child process, listening on a free loopback port.
class PlatformService final {
public:
    explicit PlatformService(const std::string& dataDir) {
        const std::filesystem::path bin =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "platformd";
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execl(bin.c_str(), "platformd", "--listen", "127.0.0.1:0", "--http", "off", "--data",
                  dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Its first line names the port: "platformd: listening on 127.0.0.1:<port>".
        FILE* out = fdopen(fds[0], "r");
        char line[256];
        unsigned port = 0;
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr &&
            std::sscanf(line, "platformd: listening on 127.0.0.1:%u", &port) == 1) {
            mAddress = "127.0.0.1:" + std::to_string(port);
        }
        mOut = out;
    }
    ~PlatformService() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        if (mOut != nullptr) {
            std::fclose(mOut);
        }
    }
    PlatformService(const PlatformService&) = delete;
    PlatformService& operator=(const PlatformService&) = delete;
    const std::string& Address() const { return mAddress; }

private:
    pid_t mPid = -1;
    FILE* mOut = nullptr;
    std::string mAddress;
};

// Runs the platform's callbacks until `done`, for at most a generous minute.
template <class Done>
inline bool PumpUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        SteamAPI_RunCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
