#pragma once
// The user's presence on the platform: the persona name (setting VANTORELLE_USER_NAME, else the
// operating-system login name). The overlay reports its state through GameOverlayActivated_t.

#include "platform/SteamTypes.h"

constexpr const char* STEAMFRIENDS_INTERFACE_VERSION = "SteamFriends017";

class ISteamFriends {
public:
    // The local user's display name, UTF-8; valid until SteamAPI_Shutdown.
    virtual const char* GetPersonaName() = 0;

protected:
    ~ISteamFriends() = default;
};
