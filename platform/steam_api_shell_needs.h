#pragma once
// Platform entry points the game shell needs beyond steam_api.h.

#include <cstdint>

// Crash reporter set-up, armed first thing in main.
void SteamAPI_SetBreakpadAppID(uint32_t appId);
void SteamAPI_UseBreakpadCrashHandler(const char* version, const char* date, const char* time,
                                      bool fullMemoryDumps, void* context, void* callback);
// The signed-in platform user's 64-bit id; false when the platform's user interface is not
// available (then `id` is left untouched).
bool SteamAPI_GetLocalUserId(uint64_t* id);
