#pragma once
// platformd (build/bin/platformd) as a child process of a test on a free loopback port (the online
// tests' PlatformServiceProcess), and a pump of the platform's callbacks with a generous deadline.

#include <chrono>
#include <thread>

#include "platform/steam_api.h"
#include "tests/system/Network/PlatformServiceProcess.h"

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
