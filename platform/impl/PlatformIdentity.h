#pragma once
// The user of this process: a 64-bit user id and a persona name. Internal to the platform library.
//
// VANTORELLE_USER_ID: a decimal number; 1..4294967295 is the account number of an individual user
// of the public universe, a larger number is taken as the whole 64-bit id (it must be a valid id).
// Without it (or when it is unusable) the account number is the operating-system uid + 1.
// VANTORELLE_USER_NAME: the persona name; without it the login name, else "Player".

#include <string>
#include <vector>

#include "platform/SteamTypes.h"

class PlatformIdentity final {
public:
    // Reads the settings; a setting that cannot be used adds a line to `*warnings`.
    static PlatformIdentity FromEnvironment(std::vector<std::string>* warnings);
    // Parses a VANTORELLE_USER_ID value; false for anything but a valid id.
    static bool ParseUserId(const char* text, CSteamID* id);
    static CSteamID IdForAccount(uint32 accountId);

    CSteamID SteamId() const { return mSteamId; }
    const std::string& PersonaName() const { return mPersonaName; }

private:
    CSteamID mSteamId;
    std::string mPersonaName;
};
