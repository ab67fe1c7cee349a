#pragma once
// The project's own platform layer: the entry points the game calls on the platform client library,
// which this machine does not have. Identity, callbacks, remote storage and (later) networking,
// lobbies, stats and HTTP are provided here for real, on top of the operating system.

// Starts the platform layer; false when it cannot start (the game continues without it).
bool SteamAPI_Init();
// Delivers every queued callback and call result on the calling (main) thread.
void SteamAPI_RunCallbacks();
void SteamAPI_Shutdown();
