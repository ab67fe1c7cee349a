#include "platform/PlatformTestApi.h"

#include <utility>

#include "platform/ISteamNetworking.h"
#include "platform/ISteamRemoteStorage.h"
#include "platform/SteamCallbackTypes.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/LocalRemoteStorage.h"
#include "platform/impl/LocalSteamNetworking.h"
#include "platform/impl/LocaleSource.h"
#include "platform/impl/NetworkSettings.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/UrlOpener.h"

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
    NetworkSettings::Get().Reset();
    UrlOpener::SetOpener(nullptr);
}

void SetUrlOpener(std::function<bool(const std::string& url)> opener) {
    UrlOpener::SetOpener(std::move(opener));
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

namespace {

LocalSteamNetworking* Networking() {
    auto* networking = static_cast<ISteamNetworking*>(
        PlatformRuntime::Get().FindInterface(STEAMNETWORKING_INTERFACE_VERSION));
    return static_cast<LocalSteamNetworking*>(networking);
}

P2PNode* NodeFor(uint64_t user) {
    LocalSteamNetworking* networking = Networking();
    if (networking == nullptr) {
        return nullptr;
    }
    return user == 0 ? networking->ActiveNode() : networking->NodeOf(user);
}

}  // namespace

void SetNetworkClock(uint32_t (*clock)()) {
    NetworkSettings::Get().SetClock(clock);
}

bool GetNetworkCounters(uint64_t user, NetworkCounters* counters) {
    const P2PNode* node = NodeFor(user);
    if (node == nullptr) {
        return false;
    }
    *counters = node->GetCounters();
    return true;
}

bool WaitForNetwork(int timeout_ms) {
    P2PNode* node = NodeFor(0);
    return node != nullptr && node->Wire().WaitReadable(timeout_ms);
}

bool UseNetworkHub(const HubConditions& conditions) {
    LocalSteamNetworking* networking = Networking();
    if (networking == nullptr) {
        return false;
    }
    networking->EnableHub()->SetConditions(conditions);
    return true;
}

bool AddHubClient(uint64_t user) {
    LocalSteamNetworking* networking = Networking();
    return networking != nullptr && networking->AddHubClient(user);
}

bool SetActiveNetworkClient(uint64_t user) {
    LocalSteamNetworking* networking = Networking();
    return networking != nullptr && networking->SetActiveClient(user);
}

bool SetHubClientSilenced(uint64_t user, bool silenced) {
    LocalSteamNetworking* networking = Networking();
    P2PNode* node = NodeFor(user);
    if (networking == nullptr || networking->Hub() == nullptr || node == nullptr) {
        return false;
    }
    networking->Hub()->SetSilenced(node->Wire().LocalAddress(), silenced);
    return true;
}

bool InjectHubDatagram(uint64_t from_user, uint64_t to_user, const void* data, size_t length) {
    LocalSteamNetworking* networking = Networking();
    P2PNode* to = NodeFor(to_user);
    if (networking == nullptr || networking->Hub() == nullptr || to == nullptr ||
        length > static_cast<size_t>(P2PFrame::kMaxDatagram) * 2) {
        return false;
    }
    WireAddress from{0x7F000001, 9};
    if (from_user != 0) {
        const P2PNode* sender = NodeFor(from_user);
        if (sender == nullptr) {
            return false;
        }
        from = const_cast<P2PNode*>(sender)->Wire().LocalAddress();
    }
    networking->Hub()->Inject(from, to->Wire().LocalAddress(), static_cast<const uint8_t*>(data),
                              static_cast<int>(length));
    return true;
}

bool GetHubCounters(HubCounters* counters) {
    LocalSteamNetworking* networking = Networking();
    if (networking == nullptr || networking->Hub() == nullptr) {
        return false;
    }
    *counters = networking->Hub()->GetCounters();
    return true;
}

}  // namespace PlatformTest
