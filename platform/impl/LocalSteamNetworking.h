#pragma once
// The networking interface of the platform layer. Normally one client: this process's user on
// its UDP socket, opened on first use from NetworkSettings. In hub mode (tests) every client of
// the in-process hub has its own node and sockets, and the interface acts for the one made
// active. Internal to the platform library.

#include <map>
#include <memory>
#include <string>

#include "platform/ISteamNetworking.h"
#include "platform/impl/P2PNode.h"
#include "platform/impl/P2PSocketTable.h"
#include "platform/impl/PacketHub.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalSteamNetworking final : public ISteamNetworking, public PlatformInterface {
public:
    explicit LocalSteamNetworking(PlatformRuntime* runtime);
    ~LocalSteamNetworking() override;

    bool SendP2PPacket(CSteamID remote, const void* data, uint32 size, EP2PSend sendType,
                       int channel) override;
    bool IsP2PPacketAvailable(uint32* size, int channel) override;
    bool ReadP2PPacket(void* dest, uint32 capacity, uint32* size, CSteamID* remote,
                       int channel) override;
    bool AcceptP2PSessionWithUser(CSteamID remote) override;
    bool CloseP2PSessionWithUser(CSteamID remote) override;
    bool CloseP2PChannelWithUser(CSteamID remote, int channel) override;
    bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state) override;
    SNetListenSocket_t CreateListenSocket(int virtualPort, uint32 ip, uint16_t port,
                                          bool allowRelay) override;
    SNetSocket_t CreateP2PConnectionSocket(CSteamID target, int virtualPort, int timeoutSec,
                                           bool allowRelay) override;
    bool DestroySocket(SNetSocket_t socket, bool notifyRemoteEnd) override;
    bool DestroyListenSocket(SNetListenSocket_t socket, bool notifyRemoteEnd) override;
    bool SendDataOnSocket(SNetSocket_t socket, void* data, uint32 size, bool reliable) override;
    bool IsDataAvailableOnSocket(SNetSocket_t socket, uint32* size) override;
    bool RetrieveDataFromSocket(SNetSocket_t socket, void* dest, uint32 capacity,
                                uint32* size) override;
    bool IsDataAvailable(SNetListenSocket_t listenSocket, uint32* size,
                         SNetSocket_t* socket) override;
    bool RetrieveData(SNetListenSocket_t listenSocket, void* dest, uint32 capacity, uint32* size,
                      SNetSocket_t* socket) override;
    bool GetSocketInfo(SNetSocket_t socket, CSteamID* remote, int* status, uint32* ip,
                       uint16_t* port) override;
    ESNetSocketConnectionType GetSocketConnectionType(SNetSocket_t socket) override;

    // Takes in datagrams and resends for every client (from SteamAPI_RunCallbacks).
    void PumpAll();
    // A newly registered user, known to the UDP client at once.
    void AddPeer(uint64_t user, const WireAddress& address);
    // The active client's node; opens the UDP socket on first use. Null when it cannot.
    P2PNode* ActiveNode();
    P2PNode* NodeOf(uint64_t user);

    // Hub mode: replaces the UDP client by hub clients.
    PacketHub* EnableHub();
    PacketHub* Hub() { return mHub.get(); }
    // A hub client for `user` that knows (and is known to) every other hub client.
    bool AddHubClient(uint64_t user);
    bool SetActiveClient(uint64_t user);

private:
    struct Client {
        std::unique_ptr<P2PNode> node;
        std::unique_ptr<P2PSocketTable> sockets;
    };

    Client* Active();
    // Pumps the active client first so every answer reflects what has arrived.
    Client* Pumped();
    Client MakeClient(uint64_t user, std::unique_ptr<PacketWire> wire);

    PlatformRuntime* mRuntime;
    std::unique_ptr<PacketHub> mHub;
    std::map<uint64_t, Client> mClients;
    uint64_t mActive = 0;
    bool mOpenFailed = false;
};
