#pragma once
// The client interface of the platform layer. Internal to the platform library.

#include "platform/ISteamClient.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalSteamClient final : public ISteamClient, public PlatformInterface {
public:
    explicit LocalSteamClient(PlatformRuntime* runtime) : mRuntime(runtime) {}
    void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) override;

private:
    PlatformRuntime* mRuntime;
};
