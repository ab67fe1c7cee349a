#include "platform/steam_api_shell_needs.h"

// TODO: minimal entry points until the platform layer's identity and crash reporter take them
// over: no crash reporter is armed and no user is known.
void SteamAPI_SetBreakpadAppID(uint32_t /*appId*/) {}

void SteamAPI_UseBreakpadCrashHandler(const char* /*version*/, const char* /*date*/,
                                      const char* /*time*/, bool /*fullMemoryDumps*/,
                                      void* /*context*/, void* /*callback*/) {}

bool SteamAPI_GetLocalUserId(uint64_t* /*id*/) {
    return false;
}
