#include "platform/steam_api.h"

// TODO: identity, callback queue and remote storage come with the platform layer's core.
bool SteamAPI_Init() { return true; }
void SteamAPI_RunCallbacks() {}
void SteamAPI_Shutdown() {}
