#pragma once
// The signed-in user of this process. The id comes from the setting VANTORELLE_USER_ID, else from
// the operating-system user; it stays the same for the whole run.

#include "platform/SteamTypes.h"

constexpr const char* STEAMUSER_INTERFACE_VERSION = "SteamUser021";

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual CSteamID GetSteamID() = 0;

protected:
    ~ISteamUser() = default;
};
