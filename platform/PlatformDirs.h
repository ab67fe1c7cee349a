#pragma once
// Where the platform layer keeps the user's files: "<user data dir>/Cloud" for remote storage and
// "<user data dir>/CrashReports" for crash reports. The shell names its user data directory at
// start-up, before SteamAPI_Init; until then the layer uses SDL's preference path for
// "Vantorelle" (the current directory when there is none). Main thread only.

#include <string>

// "" goes back to the default.
void PlatformSetUserDataDir(const std::string& dir);
std::string PlatformUserDataDir();
