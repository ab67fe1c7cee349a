#pragma once
// A real platform service for a test: build/bin/platformd started as a child process on a
// loopback port it picks at run time, its database in a temp folder, stopped (SIGTERM) at scope
// end. The port is read from its "platformd: listening on HOST:PORT" line; waiting is on that
// line with a generous deadline. And a platform session of one user against it, with a pump that
// waits on the service's socket between callback runs.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/PlatformDirs.h"
#include "platform/PlatformTestApi.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/ServiceClient.h"
#include "platform/steam_api.h"
#include "tests/common/TempDir.h"

class PlatformServiceProcess final {
public:
    PlatformServiceProcess() {
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string dir = length > 0 ? std::string(self, static_cast<size_t>(length)) : "";
        dir = dir.substr(0, dir.rfind('/'));
        const std::string binary = dir + "/platformd";
        int out[2];
        if (pipe(out) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Tests seat many players at once, all from loopback: one address, many new ids. A
            // test's game may wait its turn (on a pipe, say) for longer than a player would: its
            // connection, signed in or not yet, is kept meanwhile. And it may search as fast as
            // answers come back while another game sets up, then join: no rate refuses that.
            execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--http", "off",
                  "--data", mData.path().c_str(), "--limit",
                  "new-users-per-address-per-minute=100000", "--limit",
                  "sign-ins-per-address-per-minute=100000", "--limit", "sign-in-timeout-ms=3600000",
                  "--limit", "idle-timeout-ms=3600000", "--limit", "requests-per-second=1000000",
                  "--limit", "request-burst=1000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string seen;
        const std::string marker = "listening on 127.0.0.1:";
        for (int waited = 0;
             waited < 30000 && seen.find('\n', seen.find(marker)) == std::string::npos;) {
            pollfd fd{out[0], POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) {
                waited += 100;
                continue;
            }
            char buffer[256];
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            seen.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        const size_t at = seen.find(marker);
        if (at == std::string::npos) {
            ADD_FAILURE() << binary << " did not start: '" << seen << "'";
            return;
        }
        mPort = static_cast<uint16_t>(std::atoi(seen.c_str() + at + marker.size()));
    }
    ~PlatformServiceProcess() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            int status = 0;
            waitpid(mPid, &status, 0);
        }
    }
    PlatformServiceProcess(const PlatformServiceProcess&) = delete;
    PlatformServiceProcess& operator=(const PlatformServiceProcess&) = delete;

    uint16_t Port() const { return mPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    TempDir mData;
    pid_t mPid = -1;
    uint16_t mPort = 0;
};

// The process's platform layer signed in as one user against `address`, for the scope. The
// user's folder (with the secret the service binds to the id) is `userDir`, so a later session
// in the same folder is the same user again.
class PlatformSession final {
public:
    PlatformSession(const std::string& address, uint32_t account, const char* name,
                    const std::string& userDir) {
        setenv("VANTORELLE_PLATFORM", address.c_str(), 1);
        setenv("VANTORELLE_USER_ID", std::to_string(account).c_str(), 1);
        setenv("VANTORELLE_USER_NAME", name, 1);
        PlatformTest::Reset();
        PlatformSetUserDataDir(userDir);
        PlatformTest::SetRemoteStorageRoot(userDir);
        EXPECT_TRUE(SteamAPI_Init());
    }
    ~PlatformSession() {
        PlatformTest::Reset();
        PlatformSetUserDataDir("");
        unsetenv("VANTORELLE_PLATFORM");
        unsetenv("VANTORELLE_USER_ID");
        unsetenv("VANTORELLE_USER_NAME");
    }
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

    // Runs the callbacks until `done` holds, waiting on the service's socket in between; false
    // after a generous deadline.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 20000; ++round) {
            SteamAPI_RunCallbacks();
            if (done()) {
                return true;
            }
            if (ServiceClient* service = PlatformRuntime::Get().Service()) {
                service->Wait(1);
            }
        }
        return false;
    }
};

// Frames at the game's rate (16 ms) until `done`, waiting on the service's socket between them:
// what counts in frames and milliseconds in the game counts the same here. False after two
// minutes of frames.
inline bool PacedFrames(const std::function<bool()>& done) {
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60 * 120; ++frame) {
        SteamAPI_RunCallbacks();
        if (done()) {
            return true;
        }
        next += std::chrono::milliseconds(16);
        for (auto now = std::chrono::steady_clock::now(); now < next;
             now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
            if (ServiceClient* service = PlatformRuntime::Get().Service()) {
                service->Wait(static_cast<int>(left.count()) + 1);
            } else {
                break;
            }
        }
    }
    return false;
}
