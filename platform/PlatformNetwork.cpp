#include "platform/PlatformNetwork.h"

#include "platform/impl/LocalSteamNetworking.h"
#include "platform/impl/NetworkSettings.h"
#include "platform/impl/PlatformRuntime.h"

namespace {

LocalSteamNetworking* RunningNetworking() {
    auto* networking = static_cast<ISteamNetworking*>(
        PlatformRuntime::Get().FindInterface(STEAMNETWORKING_INTERFACE_VERSION));
    return static_cast<LocalSteamNetworking*>(networking);
}

}  // namespace

bool SteamNetworking_SetLocalAddress(const char* bindIp, uint16_t port) {
    uint32_t ip = 0;
    if (!WireAddress::ParseIp(bindIp, &ip)) {
        return false;
    }
    NetworkSettings::Get().SetLocal(ip, port);
    return true;
}

bool SteamNetworking_RegisterPeer(uint64 user, const char* ip, uint16_t port) {
    WireAddress address;
    if (user == 0 || port == 0 || !WireAddress::ParseIp(ip, &address.ip)) {
        return false;
    }
    address.port = port;
    NetworkSettings::Get().SetPeer(user, address);
    if (LocalSteamNetworking* networking = RunningNetworking()) {
        networking->AddPeer(user, address);
    }
    return true;
}

uint16_t SteamNetworking_GetLocalPort() {
    LocalSteamNetworking* networking = RunningNetworking();
    P2PNode* node = networking != nullptr ? networking->ActiveNode() : nullptr;
    return node != nullptr ? node->Wire().LocalAddress().port : 0;
}
