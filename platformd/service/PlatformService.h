#pragma once
// The platform service: one event-driven process that the games reach over TCP (framed messages,
// platformd/wire/Frame.h) for lobbies, chat, users, stats and leaderboards, and the web side over
// HTTP (platformd/service/WebRoutes.h). Everything runs on the thread that calls Run, but the
// Storage it is given: that runs on a store thread of its own (StoreWorker), which commits many
// clients' writes together and hands the answers back, so lobbies and chat never wait on the disk
// and a write is acknowledged only once it is durable. Stop may be called from any thread.
// Lobbies live in memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platformd/service/ServiceLimits.h"

class Storage;

class PlatformService final {
public:
    struct Options {
        std::string listenAddress = "127.0.0.1";
        uint16_t port = 0;  // 0: any free port (Port() says which)
        ServiceLimits limits;
        // The web side (HTTP under "/v1"): -1 none, 0 any free port (HttpPort() says which).
        std::string httpAddress = "127.0.0.1";
        int32_t httpPort = -1;
        // Where the news feed files and pictures are; "" serves none.
        std::string newsDir;
        // Milliseconds for the rate limits; a steady clock when empty.
        std::function<int64_t()> clockMs;
    };

    PlatformService(Options options, std::unique_ptr<Storage> storage);
    ~PlatformService();
    PlatformService(const PlatformService&) = delete;
    PlatformService& operator=(const PlatformService&) = delete;

    // Binds the listening sockets; false (with `*error`) when an address cannot be used.
    bool Start(std::string* error);
    uint16_t Port() const;
    // 0 without a web side.
    uint16_t HttpPort() const;
    // Serves until Stop.
    void Run();
    void Stop();

    // Counters for tests and the load tool (read after Run returned, or from the service thread).
    size_t ConnectionCount() const;
    size_t LobbyCount() const;
    size_t ClosedForMalformed() const;
    // Refusals of one cause so far (the text the log names it with).
    size_t Refusals(const std::string& cause) const;
    // Store batches committed so far (any thread).
    size_t Commits() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};
