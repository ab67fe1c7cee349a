#pragma once
// The user interface of the platform layer: the identity chosen at SteamAPI_Init. Internal to the
// platform library.

#include "platform/ISteamUser.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalSteamUser final : public ISteamUser, public PlatformInterface {
public:
    explicit LocalSteamUser(PlatformRuntime* runtime) : mRuntime(runtime) {}
    // Always signed in: the local identity needs no server.
    bool BLoggedOn() override { return true; }
    CSteamID GetSteamID() override;

private:
    PlatformRuntime* mRuntime;
};
