#pragma once
// The friends interface of the platform layer: the local persona. Internal to the platform library.

#include "platform/ISteamFriends.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalSteamFriends final : public ISteamFriends, public PlatformInterface {
public:
    explicit LocalSteamFriends(PlatformRuntime* runtime) : mRuntime(runtime) {}
    const char* GetPersonaName() override;

private:
    PlatformRuntime* mRuntime;
};
