#include "platform/impl/LocalSteamNetworking.h"

#include "platform/impl/NetworkSettings.h"
#include "platform/impl/PlatformRuntime.h"
#include "platform/impl/UdpWire.h"

namespace {

// Hub clients sit at 127.0.0.1 from this port on, one port per client.
constexpr uint16_t kFirstHubPort = 20000;

bool ValidChannel(int channel) {
    return channel >= 0;
}

}  // namespace

LocalSteamNetworking::LocalSteamNetworking(PlatformRuntime* runtime) : mRuntime(runtime) {}

LocalSteamNetworking::~LocalSteamNetworking() {
    // Nodes first: their wires may point into the hub.
    mClients.clear();
}

LocalSteamNetworking::Client LocalSteamNetworking::MakeClient(uint64_t user,
                                                              std::unique_ptr<PacketWire> wire) {
    Client client;
    client.node = std::make_unique<P2PNode>(user, std::move(wire), &NetworkSettings::Now);
    client.sockets = std::make_unique<P2PSocketTable>(client.node.get(), &NetworkSettings::Now);
    client.node->SetSocketTable(client.sockets.get());
    return client;
}

LocalSteamNetworking::Client* LocalSteamNetworking::Active() {
    if (mHub == nullptr && mClients.empty() && !mOpenFailed) {
        const NetworkSettings& settings = NetworkSettings::Get();
        std::string error;
        std::unique_ptr<UdpWire> wire = UdpWire::Open(settings.BindIp(), settings.Port(), &error);
        if (wire == nullptr) {
            mOpenFailed = true;
            mRuntime->Warn(("networking unavailable: " + error).c_str());
            return nullptr;
        }
        mActive = mRuntime->Identity().SteamId().ConvertToUint64();
        Client& client = mClients[mActive] = MakeClient(mActive, std::move(wire));
        for (const auto& [user, address] : settings.Peers()) {
            client.node->SetPeer(user, address);
        }
    }
    const auto it = mClients.find(mActive);
    return it != mClients.end() ? &it->second : nullptr;
}

LocalSteamNetworking::Client* LocalSteamNetworking::Pumped() {
    Client* client = Active();
    if (client != nullptr) {
        client->node->Pump();
        client->sockets->Tick();
    }
    return client;
}

P2PNode* LocalSteamNetworking::ActiveNode() {
    Client* client = Active();
    return client != nullptr ? client->node.get() : nullptr;
}

P2PNode* LocalSteamNetworking::NodeOf(uint64_t user) {
    const auto it = mClients.find(user);
    return it != mClients.end() ? it->second.node.get() : nullptr;
}

void LocalSteamNetworking::PumpAll() {
    for (auto& [user, client] : mClients) {
        client.node->Pump();
        client.sockets->Tick();
    }
}

void LocalSteamNetworking::AddPeer(uint64_t user, const WireAddress& address) {
    if (mHub == nullptr) {
        if (P2PNode* node = ActiveNode()) {
            node->SetPeer(user, address);
        }
    }
}

PacketHub* LocalSteamNetworking::EnableHub() {
    if (mHub == nullptr) {
        mClients.clear();
        mActive = 0;
        mHub = std::make_unique<PacketHub>(&NetworkSettings::Now);
    }
    return mHub.get();
}

bool LocalSteamNetworking::AddHubClient(uint64_t user) {
    if (mHub == nullptr || mClients.count(user) != 0 || mClients.size() >= 1000) {
        return false;
    }
    std::unique_ptr<PacketWire> wire =
        mHub->AddClient(static_cast<uint16_t>(kFirstHubPort + mClients.size()));
    if (wire == nullptr) {
        return false;
    }
    const WireAddress address = wire->LocalAddress();
    Client client = MakeClient(user, std::move(wire));
    for (auto& [other_user, other] : mClients) {
        other.node->SetPeer(user, address);
        client.node->SetPeer(other_user, other.node->Wire().LocalAddress());
    }
    mClients.emplace(user, std::move(client));
    if (mActive == 0) {
        mActive = user;
    }
    return true;
}

bool LocalSteamNetworking::SetActiveClient(uint64_t user) {
    if (mClients.count(user) == 0) {
        return false;
    }
    mActive = user;
    return true;
}

bool LocalSteamNetworking::SendP2PPacket(CSteamID remote, const void* data, uint32 size,
                                         EP2PSend sendType, int channel) {
    Client* client = Active();
    if (client == nullptr || data == nullptr || size == 0 || size > kMaxPacketBytes ||
        !ValidChannel(channel)) {
        return false;
    }
    P2PFrame frame;
    frame.kind = P2PFrame::Packet;
    frame.send_type = static_cast<uint8_t>(sendType);
    frame.channel = channel;
    frame.payload = static_cast<const uint8_t*>(data);
    frame.length = static_cast<int>(size);
    const bool reliable =
        sendType == k_EP2PSendReliable || sendType == k_EP2PSendReliableWithBuffering;
    return client->node->SendFrame(remote.ConvertToUint64(), frame, reliable);
}

bool LocalSteamNetworking::IsP2PPacketAvailable(uint32* size, int channel) {
    Client* client = Pumped();
    return client != nullptr && client->node->PeekPacket(channel, size);
}

bool LocalSteamNetworking::ReadP2PPacket(void* dest, uint32 capacity, uint32* size,
                                         CSteamID* remote, int channel) {
    Client* client = Pumped();
    uint64_t from = 0;
    if (client == nullptr || !client->node->ReadPacket(dest, capacity, size, &from, channel)) {
        return false;
    }
    if (remote != nullptr) {
        *remote = CSteamID(from);
    }
    return true;
}

bool LocalSteamNetworking::AcceptP2PSessionWithUser(CSteamID remote) {
    WireAddress address;
    P2PNode* node = ActiveNode();
    return node != nullptr && node->GetPeerAddress(remote.ConvertToUint64(), &address);
}

bool LocalSteamNetworking::CloseP2PSessionWithUser(CSteamID remote) {
    return CloseP2PChannelWithUser(remote, -1);
}

bool LocalSteamNetworking::CloseP2PChannelWithUser(CSteamID remote, int channel) {
    P2PNode* node = ActiveNode();
    if (node == nullptr) {
        return false;
    }
    node->Close(remote.ConvertToUint64(), channel);
    return true;
}

bool LocalSteamNetworking::GetP2PSessionState(CSteamID remote, P2PSessionState_t* state) {
    Client* client = Pumped();
    return client != nullptr && client->node->GetSessionState(remote.ConvertToUint64(), state);
}

SNetListenSocket_t LocalSteamNetworking::CreateListenSocket(int virtualPort, uint32, uint16_t,
                                                            bool) {
    Client* client = Active();
    return client != nullptr ? client->sockets->CreateListenSocket(virtualPort)
                             : k_HSNetSocketInvalid;
}

SNetSocket_t LocalSteamNetworking::CreateP2PConnectionSocket(CSteamID target, int virtualPort,
                                                             int timeoutSec, bool) {
    Client* client = Active();
    return client != nullptr ? client->sockets->CreateConnectionSocket(target.ConvertToUint64(),
                                                                       virtualPort, timeoutSec)
                             : k_HSNetSocketInvalid;
}

bool LocalSteamNetworking::DestroySocket(SNetSocket_t socket, bool notifyRemoteEnd) {
    Client* client = Active();
    return client != nullptr && client->sockets->DestroySocket(socket, notifyRemoteEnd);
}

bool LocalSteamNetworking::DestroyListenSocket(SNetListenSocket_t socket, bool notifyRemoteEnd) {
    Client* client = Active();
    return client != nullptr && client->sockets->DestroyListenSocket(socket, notifyRemoteEnd);
}

bool LocalSteamNetworking::SendDataOnSocket(SNetSocket_t socket, void* data, uint32 size,
                                            bool reliable) {
    Client* client = Active();
    return client != nullptr && client->sockets->Send(socket, data, size, reliable);
}

bool LocalSteamNetworking::IsDataAvailableOnSocket(SNetSocket_t socket, uint32* size) {
    Client* client = Pumped();
    return client != nullptr && client->sockets->Peek(socket, size);
}

bool LocalSteamNetworking::RetrieveDataFromSocket(SNetSocket_t socket, void* dest, uint32 capacity,
                                                  uint32* size) {
    Client* client = Pumped();
    return client != nullptr && client->sockets->Retrieve(socket, dest, capacity, size);
}

bool LocalSteamNetworking::IsDataAvailable(SNetListenSocket_t listenSocket, uint32* size,
                                           SNetSocket_t* socket) {
    Client* client = Pumped();
    if (client == nullptr) {
        return false;
    }
    const SNetSocket_t found = client->sockets->FindWithData(listenSocket);
    if (found == k_HSNetSocketInvalid || !client->sockets->Peek(found, size)) {
        return false;
    }
    if (socket != nullptr) {
        *socket = found;
    }
    return true;
}

bool LocalSteamNetworking::RetrieveData(SNetListenSocket_t listenSocket, void* dest,
                                        uint32 capacity, uint32* size, SNetSocket_t* socket) {
    SNetSocket_t found = k_HSNetSocketInvalid;
    if (!IsDataAvailable(listenSocket, nullptr, &found)) {
        return false;
    }
    if (socket != nullptr) {
        *socket = found;
    }
    return Active()->sockets->Retrieve(found, dest, capacity, size);
}

bool LocalSteamNetworking::GetSocketInfo(SNetSocket_t socket, CSteamID* remote, int* status,
                                         uint32* ip, uint16_t* port) {
    Client* client = Pumped();
    uint64_t user = 0;
    int state = 0;
    if (client == nullptr || !client->sockets->GetInfo(socket, &user, &state)) {
        return false;
    }
    WireAddress address;
    client->node->GetPeerAddress(user, &address);
    if (remote != nullptr) {
        *remote = CSteamID(user);
    }
    if (status != nullptr) {
        *status = state;
    }
    if (ip != nullptr) {
        *ip = address.ip;
    }
    if (port != nullptr) {
        *port = address.port;
    }
    return true;
}

ESNetSocketConnectionType LocalSteamNetworking::GetSocketConnectionType(SNetSocket_t socket) {
    int state = 0;
    if (!GetSocketInfo(socket, nullptr, &state, nullptr, nullptr) ||
        state != k_ESNetSocketStateConnected) {
        return k_ESNetSocketConnectionTypeNotConnected;
    }
    return k_ESNetSocketConnectionTypeUDP;
}
