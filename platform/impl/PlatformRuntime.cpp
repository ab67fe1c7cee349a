#include "platform/impl/PlatformRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PlatformDirs.h"
#include "platform/PlatformNetwork.h"
#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/CurlHttp.h"
#include "platform/impl/DispatcherSink.h"
#include "platform/impl/ImageStore.h"
#include "platform/impl/LocalRemoteStorage.h"
#include "platform/impl/LocalSteamClient.h"
#include "platform/impl/LocalSteamNetworking.h"
#include "platform/impl/LocalSteamUser.h"
#include "platform/impl/LocalSteamUtils.h"
#include "platform/impl/PlatformSecret.h"
#include "platform/impl/ServiceClient.h"
#include "platform/impl/ServiceFriends.h"
#include "platform/impl/ServiceMatchmaking.h"
#include "platform/impl/ServiceUserStats.h"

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

PlatformRuntime::~PlatformRuntime() = default;

void PlatformRuntime::ConnectService() {
    const char* setting = std::getenv("VANTORELLE_PLATFORM");
    std::string address = setting != nullptr && *setting ? setting : kDefaultServiceAddress;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!ServiceClient::ParseAddress(address, &ip, &port)) {
        Warn(("VANTORELLE_PLATFORM \"" + address + "\" is not HOST:PORT; using " +
              kDefaultServiceAddress)
                 .c_str());
        address = kDefaultServiceAddress;
    }
    ServiceClient::Identity identity;
    identity.user = mIdentity.SteamId().ConvertToUint64();
    identity.name = mIdentity.PersonaName();
    // The secret is read or made only once a service answers, so an offline game writes none.
    identity.secretSource = [this, user = identity.user] {
        std::string error;
        std::string secret = PlatformSecret::LoadOrCreate(PlatformUserDataDir(), user, &error);
        if (secret.empty()) {
            Warn(("online features are off: " + error).c_str());
        }
        return secret;
    };
    mSink = std::make_unique<DispatcherSink>();
    mService = std::make_unique<ServiceClient>(address, identity, mSink.get());
}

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
    mImages = std::make_unique<ImageStore>();
    ConnectService();
    CreateInterfaces();
    mRunning = true;
    // The networking interface exists now, so the hello can carry its UDP port.
    mService->Start([] { return SteamNetworking_GetLocalPort(); });
    return true;
}

void PlatformRuntime::Shutdown() {
    if (!mRunning) {
        return;
    }
    mRunning = false;
    mInterfaces.clear();
    mService.reset();
    mSink.reset();
    mImages.reset();
    CallbackDispatcher::Get().DropQueued();
}

ServiceEventSink* PlatformRuntime::Sink() const {
    return mSink.get();
}

void PlatformRuntime::RunCallbacks() {
    if (mRunning) {
        // The service's answers are taken in first, so they reach the game in this same pump.
        mService->Poll();
        if (auto* http = static_cast<ISteamHTTP*>(FindInterface(STEAMHTTP_INTERFACE_VERSION))) {
            static_cast<CurlHttp*>(http)->Poll();
        }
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

std::pair<std::unique_ptr<PlatformInterface>, void*> MakeMatchmaking(PlatformRuntime* runtime) {
    auto object = std::make_unique<ServiceMatchmaking>(
        runtime->Service(), [](uint64 user, uint32 ip, uint16_t port) {
            // Members learn each other's UDP address here; packets then go straight between games.
            const std::string text =
                std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
                std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255);
            SteamNetworking_RegisterPeer(user, text.c_str(), port);
        });
    void* exposed = static_cast<ISteamMatchmaking*>(object.get());
    return {std::move(object), exposed};
}

std::pair<std::unique_ptr<PlatformInterface>, void*> MakeFriends(PlatformRuntime* runtime) {
    auto object = std::make_unique<ServiceFriends>(
        runtime->Service(), runtime->Images(),
        [runtime](uint64 user) {
            // Lobby members come with their names: no need to ask the service again.
            auto* matchmaking = static_cast<ISteamMatchmaking*>(
                runtime->FindInterface(STEAMMATCHMAKING_INTERFACE_VERSION));
            return matchmaking == nullptr
                       ? std::string()
                       : static_cast<ServiceMatchmaking*>(matchmaking)->MemberName(user);
        },
        [runtime](const std::string& text) { runtime->Warn(text.c_str()); });
    object->SetStatsSource([runtime]() {
        return static_cast<ISteamUserStats*>(
            runtime->FindInterface(STEAMUSERSTATS_INTERFACE_VERSION));
    });
    void* exposed = static_cast<ISteamFriends*>(object.get());
    return {std::move(object), exposed};
}

std::pair<std::unique_ptr<PlatformInterface>, void*> MakeUserStats(PlatformRuntime* runtime) {
    auto object = std::make_unique<ServiceUserStats>(runtime->Service(), PlatformRuntime::kAppId);
    void* exposed = static_cast<ISteamUserStats*>(object.get());
    return {std::move(object), exposed};
}

std::pair<std::unique_ptr<PlatformInterface>, void*> MakeUtils(PlatformRuntime* runtime) {
    auto object = std::make_unique<LocalSteamUtils>(PlatformRuntime::kAppId, runtime->Images());
    void* exposed = static_cast<ISteamUtils*>(object.get());
    return {std::move(object), exposed};
}

std::pair<std::unique_ptr<PlatformInterface>, void*> MakeHttp(PlatformRuntime* runtime) {
    auto object = std::make_unique<CurlHttp>(runtime->Sink());
    void* exposed = static_cast<ISteamHTTP*>(object.get());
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
    {STEAMFRIENDS_INTERFACE_VERSION, &MakeFriends},
    {STEAMUSERSTATS_INTERFACE_VERSION, &MakeUserStats},
    {STEAMUTILS_INTERFACE_VERSION, &MakeUtils},
    {STEAMHTTP_INTERFACE_VERSION, &MakeHttp},
    {STEAMREMOTESTORAGE_INTERFACE_VERSION, &Make<LocalRemoteStorage, ISteamRemoteStorage>},
    {STEAMNETWORKING_INTERFACE_VERSION, &Make<LocalSteamNetworking, ISteamNetworking>},
    {STEAMMATCHMAKING_INTERFACE_VERSION, &MakeMatchmaking},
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
