#include "platform/PlatformTestApi.h"

#include "platform/ISteamRemoteStorage.h"
#include "platform/SteamCallbackTypes.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/LocalRemoteStorage.h"
#include "platform/impl/LocaleSource.h"
#include "platform/impl/PlatformRuntime.h"

namespace PlatformTest {

void Reset() {
    PlatformRuntime& runtime = PlatformRuntime::Get();
    runtime.Shutdown();
    runtime.SetInitFails(false);
    runtime.SetRemoteStorageRoot("");
    runtime.SetCloudEnabledForAccount(true);
    runtime.SetCrashReportDir("");
    runtime.SetWarningHook(nullptr);
    LocaleSource::ClearOverride();
}

void SetInitFails(bool fails) {
    PlatformRuntime::Get().SetInitFails(fails);
}

bool InjectOverlayActivated(bool active) {
    GameOverlayActivated_t record;
    record.active = active ? 1 : 0;
    return PostCallback(GameOverlayActivated_t::kCallbackId, &record, sizeof record);
}

bool PostCallback(int callbackId, const void* record, size_t recordBytes) {
    if (!PlatformRuntime::Get().IsRunning()) {
        return false;
    }
    CallbackDispatcher::Get().PostCallback(callbackId, record, recordBytes);
    return true;
}

bool PostCallResult(SteamAPICall_t call, int callbackId, const void* record, size_t recordBytes,
                    bool ioFailure) {
    if (!PlatformRuntime::Get().IsRunning()) {
        return false;
    }
    CallbackDispatcher::Get().PostCallResult(call, callbackId, record, recordBytes, ioFailure);
    return true;
}

SteamAPICall_t NewCall() {
    return CallbackDispatcher::Get().NewCall();
}

size_t QueuedCallbackCount() {
    return CallbackDispatcher::Get().QueuedCount();
}

void SetRemoteStorageRoot(const std::string& root) {
    PlatformRuntime::Get().SetRemoteStorageRoot(root);
}

std::string RemoteStorageDir() {
    return PlatformRuntime::Get().RemoteStorageDir();
}

bool SetRemoteFileTimestamp(const char* name, int64 seconds) {
    auto* storage = static_cast<ISteamRemoteStorage*>(
        PlatformRuntime::Get().FindInterface(STEAMREMOTESTORAGE_INTERFACE_VERSION));
    return storage != nullptr &&
           static_cast<LocalRemoteStorage*>(storage)->SetFileTimestamp(name, seconds);
}

void SetCloudEnabledForAccount(bool enabled) {
    PlatformRuntime::Get().SetCloudEnabledForAccount(enabled);
}

void SetLocaleOverride(const std::string& country, const std::vector<std::string>& languages) {
    LocaleSource::SetOverride(country, languages);
}

void ClearLocaleOverride() {
    LocaleSource::ClearOverride();
}

void SetCrashReportDir(const std::string& dir) {
    PlatformRuntime::Get().SetCrashReportDir(dir);
}

}  // namespace PlatformTest
