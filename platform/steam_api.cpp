#include "platform/steam_api.h"

#include "platform/PlatformOverlay.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/CrashHandler.h"
#include "platform/impl/PlatformRuntime.h"

bool SteamAPI_Init() {
    return PlatformRuntime::Get().Init();
}

void SteamAPI_RunCallbacks() {
    PlatformOverlay::PollKeyboard();
    PlatformRuntime::Get().RunCallbacks();
}

void SteamAPI_Shutdown() {
    PlatformOverlay::Reset();
    PlatformRuntime::Get().Shutdown();
}

bool SteamAPI_IsSteamRunning() {
    return PlatformRuntime::Get().IsRunning();
}

HSteamUser SteamAPI_GetHSteamUser() {
    return PlatformRuntime::Get().IsRunning() ? 1 : 0;
}

bool SteamAPI_GetLocalUserId(uint64_t* id) {
    ISteamUser* user = SteamUser();
    if (user == nullptr) {
        return false;
    }
    *id = user->GetSteamID().ConvertToUint64();
    return true;
}

void SteamAPI_SetBreakpadAppID(uint32 appId) {
    CrashHandler::SetAppId(appId);
}

void SteamAPI_UseBreakpadCrashHandler(const char* version, const char* date, const char* time,
                                      bool /*fullMemoryDumps*/, void* context,
                                      PFNPreMinidumpCallback callback) {
    CrashHandler::Arm(PlatformRuntime::Get().CrashReportDir(), version, date, time, context,
                      callback);
}

void* SteamInternal_CreateInterface(const char* version) {
    return PlatformRuntime::Get().FindInterface(version);
}

void* SteamInternal_FindOrCreateUserInterface(HSteamUser user, const char* version) {
    return user == SteamAPI_GetHSteamUser() ? PlatformRuntime::Get().FindInterface(version)
                                            : nullptr;
}

void SteamAPI_RegisterCallback(CCallbackBase* target, int callbackId) {
    CallbackDispatcher::Get().RegisterCallback(target, callbackId);
}

void SteamAPI_UnregisterCallback(CCallbackBase* target) {
    CallbackDispatcher::Get().UnregisterCallback(target);
}

void SteamAPI_RegisterCallResult(CCallbackBase* target, SteamAPICall_t call) {
    CallbackDispatcher::Get().RegisterCallResult(target, call);
}

void SteamAPI_UnregisterCallResult(CCallbackBase* target, SteamAPICall_t call) {
    CallbackDispatcher::Get().UnregisterCallResult(target, call);
}
