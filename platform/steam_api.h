#pragma once
// The project's own platform layer: the entry points the game calls on the platform client library,
// which this machine does not have. It provides them for real on top of the operating system:
// identity from the settings VANTORELLE_USER_ID / VANTORELLE_USER_NAME or the operating-system
// user, callbacks queued and handed out on the main thread, remote storage in a directory of the
// user data folder, and a crash reporter. Interfaces are found by their version strings; each is
// null while the platform is not running (before SteamAPI_Init, after it failed, after
// SteamAPI_Shutdown), so every caller checks. Main thread only unless a function says otherwise.
// Tests drive and observe the layer through platform/PlatformTestApi.h.

#include "platform/ISteamClient.h"
#include "platform/ISteamFriends.h"
#include "platform/ISteamHTTP.h"
#include "platform/ISteamMatchmaking.h"
#include "platform/ISteamRemoteStorage.h"
#include "platform/ISteamUser.h"
#include "platform/ISteamUserStats.h"
#include "platform/ISteamUtils.h"
#include "platform/SteamCallback.h"
#include "platform/SteamCallbackTypes.h"
#include "platform/SteamTypes.h"

// Starts the platform layer; true when already running. False when it cannot start (the setting
// VANTORELLE_PLATFORM=off, or a test switch): the game then continues without it.
bool SteamAPI_Init();
// Delivers every callback and call result queued before this call, in order, on the calling (main)
// thread. Records queued while it runs wait for the next call. Nothing happens while not running.
void SteamAPI_RunCallbacks();
// Stops the layer: interfaces go away and undelivered records are dropped. Registrations stay.
void SteamAPI_Shutdown();
bool SteamAPI_IsSteamRunning();
// The running user session, 0 when not running.
HSteamUser SteamAPI_GetHSteamUser();
// The signed-in user's 64-bit id (SteamUser()->GetSteamID()); false, with `id` untouched, when the
// user interface is not available.
bool SteamAPI_GetLocalUserId(uint64_t* id);

// The crash reporter. The application id goes into every report. UseBreakpadCrashHandler arms
// handlers for fatal signals that write a text report (signal, version, build date and time,
// application id, stack) to "CrashReports/" in the user data folder, call `callback(context)`
// first when given, then let the signal end the process as before. Memory dumps are never written.
using PFNPreMinidumpCallback = void (*)(void* context);
void SteamAPI_SetBreakpadAppID(uint32 appId);
void SteamAPI_UseBreakpadCrashHandler(const char* version, const char* date, const char* time,
                                      bool fullMemoryDumps, void* context,
                                      PFNPreMinidumpCallback callback);

// The interface object registered under `version`, or null (not running, unknown version).
void* SteamInternal_CreateInterface(const char* version);
void* SteamInternal_FindOrCreateUserInterface(HSteamUser user, const char* version);

inline ISteamClient* SteamClient() {
    return static_cast<ISteamClient*>(SteamInternal_CreateInterface(STEAMCLIENT_INTERFACE_VERSION));
}
inline ISteamUser* SteamUser() {
    return static_cast<ISteamUser*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMUSER_INTERFACE_VERSION));
}
inline ISteamFriends* SteamFriends() {
    return static_cast<ISteamFriends*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMFRIENDS_INTERFACE_VERSION));
}
inline ISteamMatchmaking* SteamMatchmaking() {
    return static_cast<ISteamMatchmaking*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMMATCHMAKING_INTERFACE_VERSION));
}
inline ISteamUserStats* SteamUserStats() {
    return static_cast<ISteamUserStats*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMUSERSTATS_INTERFACE_VERSION));
}
inline ISteamHTTP* SteamHTTP() {
    return static_cast<ISteamHTTP*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMHTTP_INTERFACE_VERSION));
}
inline ISteamUtils* SteamUtils() {
    return static_cast<ISteamUtils*>(SteamInternal_CreateInterface(STEAMUTILS_INTERFACE_VERSION));
}
inline ISteamRemoteStorage* SteamRemoteStorage() {
    return static_cast<ISteamRemoteStorage*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMREMOTESTORAGE_INTERFACE_VERSION));
}
