#pragma once
// The platform client itself: the hook through which the layer reports its warnings.

#include "platform/SteamTypes.h"

constexpr const char* STEAMCLIENT_INTERFACE_VERSION = "SteamClient020";

// Receives every warning of the platform layer: severity 0 message, 1 warning; the text has no
// line break. Called on the thread that met the problem.
using SteamAPIWarningMessageHook_t = void (*)(int severity, const char* text);

class ISteamClient {
public:
    // Replaces the warning hook; null restores the default (standard error).
    virtual void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) = 0;

protected:
    ~ISteamClient() = default;
};
