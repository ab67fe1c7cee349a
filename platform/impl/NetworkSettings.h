#pragma once
// Where this process's networking binds and which users it can reach, plus its clock. Settings
// survive SteamAPI_Shutdown and SteamAPI_Init; the networking interface reads them when it opens
// its socket. The bind address comes from VANTORELLE_NET_BIND (default 127.0.0.1, so nothing
// listens beyond this machine unless the user says so) and the port from VANTORELLE_NET_PORT
// (default 0: any free port). Main thread only. Internal to the platform library.

#include <cstdint>
#include <map>

#include "platform/impl/WireAddress.h"

class NetworkSettings final {
public:
    using ClockFn = uint32_t (*)();

    static NetworkSettings& Get();
    // A VANTORELLE_NET_PORT value: a decimal number up to 65535 and nothing else; false (port
    // unchanged) otherwise.
    static bool ParsePort(const char* text, uint16_t* port);

    void Reset();
    void SetLocal(uint32_t bind_ip, uint16_t port);
    uint32_t BindIp() const { return mBindIp; }
    uint16_t Port() const { return mPort; }
    void SetPeer(uint64_t user, const WireAddress& address) { mPeers[user] = address; }
    const std::map<uint64_t, WireAddress>& Peers() const { return mPeers; }

    // Milliseconds, wrapping; a steady clock unless a test replaced it.
    uint32_t NowMs() const;
    static uint32_t Now() { return Get().NowMs(); }
    void SetClock(ClockFn clock) { mClock = clock; }

private:
    NetworkSettings();
    void ReadEnvironment();

    uint32_t mBindIp = 0;
    uint16_t mPort = 0;
    std::map<uint64_t, WireAddress> mPeers;
    ClockFn mClock = nullptr;
};
