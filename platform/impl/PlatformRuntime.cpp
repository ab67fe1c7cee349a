#include "platform/impl/PlatformRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PlatformDirs.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/LocalRemoteStorage.h"
#include "platform/impl/LocalSteamClient.h"
#include "platform/impl/LocalSteamFriends.h"
#include "platform/impl/LocalSteamNetworking.h"
#include "platform/impl/LocalSteamUser.h"

namespace {

bool SettingIs(const char* name, const char* value) {
    const char* setting = std::getenv(name);
    return setting != nullptr && std::strcmp(setting, value) == 0;
}

}  // namespace

PlatformRuntime& PlatformRuntime::Get() {
    static PlatformRuntime runtime;
    return runtime;
}

PlatformRuntime::PlatformRuntime() : mCloudForAccount(!SettingIs("VANTORELLE_CLOUD", "off")) {}

bool PlatformRuntime::Init() {
    if (mRunning) {
        return true;
    }
    if (mInitFails || SettingIs("VANTORELLE_PLATFORM", "off")) {
        return false;
    }
    std::vector<std::string> warnings;
    mIdentity = PlatformIdentity::FromEnvironment(&warnings);
    for (const std::string& warning : warnings) {
        Warn(warning.c_str());
    }
    CallbackDispatcher::Get().DropQueued();
    CreateInterfaces();
    mRunning = true;
    return true;
}

void PlatformRuntime::Shutdown() {
    if (!mRunning) {
        return;
    }
    mRunning = false;
    mInterfaces.clear();
    CallbackDispatcher::Get().DropQueued();
}

void PlatformRuntime::RunCallbacks() {
    if (mRunning) {
        CallbackDispatcher::Get().Deliver();
    }
}

namespace {

// Makes one interface object; `exposed` is the pointer the version's accessor casts back.
template <class Concrete, class Interface>
std::pair<std::unique_ptr<PlatformInterface>, void*> Make(PlatformRuntime* runtime) {
    auto object = std::make_unique<Concrete>(runtime);
    void* exposed = static_cast<Interface*>(object.get());
    return {std::move(object), exposed};
}

struct InterfaceFactory {
    const char* version;
    std::pair<std::unique_ptr<PlatformInterface>, void*> (*make)(PlatformRuntime* runtime);
};

// Every interface the layer offers, by version string. Later services add their rows here.
const InterfaceFactory kInterfaceFactories[] = {
    {STEAMCLIENT_INTERFACE_VERSION, &Make<LocalSteamClient, ISteamClient>},
    {STEAMUSER_INTERFACE_VERSION, &Make<LocalSteamUser, ISteamUser>},
    {STEAMFRIENDS_INTERFACE_VERSION, &Make<LocalSteamFriends, ISteamFriends>},
    {STEAMREMOTESTORAGE_INTERFACE_VERSION, &Make<LocalRemoteStorage, ISteamRemoteStorage>},
    {STEAMNETWORKING_INTERFACE_VERSION, &Make<LocalSteamNetworking, ISteamNetworking>},
};

}  // namespace

void PlatformRuntime::CreateInterfaces() {
    mInterfaces.clear();
    for (const InterfaceFactory& factory : kInterfaceFactories) {
        auto [object, exposed] = factory.make(this);
        mInterfaces.push_back({factory.version, std::move(object), exposed});
    }
}

void* PlatformRuntime::FindInterface(const char* version) const {
    if (!mRunning || version == nullptr) {
        return nullptr;
    }
    for (const InterfaceEntry& entry : mInterfaces) {
        if (std::strcmp(entry.version, version) == 0) {
            return entry.exposed;
        }
    }
    return nullptr;
}

void PlatformRuntime::Warn(const char* text) const {
    const SteamAPIWarningMessageHook_t hook = mWarningHook.load();
    if (hook != nullptr) {
        hook(1, text);
    } else {
        std::fprintf(stderr, "platform: %s\n", text);
    }
}

std::string PlatformRuntime::RemoteStorageRoot() const {
    return mRemoteStorageRoot.empty() ? PlatformUserDataDir() + "/Cloud" : mRemoteStorageRoot;
}

std::string PlatformRuntime::RemoteStorageDir() const {
    return RemoteStorageRoot() + "/" + std::to_string(mIdentity.SteamId().ConvertToUint64());
}

std::string PlatformRuntime::CrashReportDir() const {
    return mCrashReportDir.empty() ? PlatformUserDataDir() + "/CrashReports" : mCrashReportDir;
}
