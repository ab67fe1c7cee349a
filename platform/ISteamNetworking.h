#pragma once
// Peer-to-peer networking between users of the platform, addressed by their 64-bit user id.
// Packets travel on numbered channels with a send type (unreliable, or reliable: acknowledged,
// resent and delivered in order); connection and listen sockets carry data to one user on a
// virtual port. Underneath, each process owns one UDP socket; a user id is reachable once its
// host and port are registered (platform/PlatformNetwork.h). Nothing runs in the background:
// received datagrams are taken in and resends go out whenever one of the receiving calls is made.
// Socket state changes arrive as SocketStatusCallback_t. Main thread only.

#include <cstdint>

#include "platform/SteamTypes.h"

constexpr const char* STEAMNETWORKING_INTERFACE_VERSION = "SteamNetworking006";

enum EP2PSend : int32 {
    k_EP2PSendUnreliable = 0,
    k_EP2PSendUnreliableNoDelay = 1,
    k_EP2PSendReliable = 2,
    k_EP2PSendReliableWithBuffering = 3,
};

using SNetSocket_t = uint32;
using SNetListenSocket_t = uint32;
// A socket handle that names no socket.
constexpr uint32 k_HSNetSocketInvalid = 0;

enum ESNetSocketState : int32 {
    k_ESNetSocketStateInvalid = 0,
    k_ESNetSocketStateConnected = 1,
    k_ESNetSocketStateInitiated = 10,
    k_ESNetSocketStateTimeoutDuringConnect = 23,
    k_ESNetSocketStateRemoteEndDisconnected = 24,
    k_ESNetSocketStateConnectionBroken = 25,
};

enum ESNetSocketConnectionType : int32 {
    k_ESNetSocketConnectionTypeNotConnected = 0,
    k_ESNetSocketConnectionTypeUDP = 1,
    k_ESNetSocketConnectionTypeUDPRelay = 2,
};

struct P2PSessionState_t {
    uint8 m_bConnectionActive = 0;
    uint8 m_bConnecting = 0;
    uint8 m_eP2PSessionError = 0;
    uint8 m_bUsingRelay = 0;  // always 0: peers talk directly
    int32 m_nBytesQueuedForSend = 0;
    int32 m_nPacketsQueuedForSend = 0;
    uint32 m_nRemoteIP = 0;  // host byte order
    uint16_t m_nRemotePort = 0;
};

// A socket changed state: `m_hSocket` is the socket, `m_hListenSocket` the listen socket that
// accepted it (0 for a connection socket), `m_eSNetSocketState` the new ESNetSocketState.
struct SocketStatusCallback_t {
    static constexpr int kCallbackId = 1201;
    SNetSocket_t m_hSocket = 0;
    SNetListenSocket_t m_hListenSocket = 0;
    CSteamID m_steamIDRemote;
    int32 m_eSNetSocketState = 0;
};

class ISteamNetworking {
public:
    // Largest payload of one packet or socket send; larger ones are refused.
    static constexpr uint32 kMaxPacketBytes = 8192;

    // Queues one packet for `remote`; false when the user has no registered address, the packet
    // is empty or too large, or the channel is negative.
    virtual bool SendP2PPacket(CSteamID remote, const void* data, uint32 size, EP2PSend sendType,
                               int channel) = 0;
    // True, with the size of the next packet on `channel`, when one waits.
    virtual bool IsP2PPacketAvailable(uint32* size, int channel) = 0;
    // Copies the next packet on `channel` and its sender. A packet larger than `capacity` is
    // dropped (and counted) and false returned, so it cannot block the channel.
    virtual bool ReadP2PPacket(void* dest, uint32 capacity, uint32* size, CSteamID* remote,
                               int channel) = 0;
    virtual bool AcceptP2PSessionWithUser(CSteamID remote) = 0;
    // Forgets what waits from and to `remote` (all channels, or one).
    virtual bool CloseP2PSessionWithUser(CSteamID remote) = 0;
    virtual bool CloseP2PChannelWithUser(CSteamID remote, int channel) = 0;
    // False when nothing was ever exchanged with `remote`.
    virtual bool GetP2PSessionState(CSteamID remote, P2PSessionState_t* state) = 0;

    // Accepts connection sockets aimed at `virtualPort` from any registered user; ip and port are
    // ignored (there is one UDP socket per process). k_HSNetSocketInvalid when the port is taken.
    virtual SNetListenSocket_t CreateListenSocket(int virtualPort, uint32 ip, uint16_t port,
                                                  bool allowRelay) = 0;
    // Opens a socket to `target` on `virtualPort`; connected once the target's listen socket
    // accepts, timed out after `timeoutSec` seconds without an answer.
    virtual SNetSocket_t CreateP2PConnectionSocket(CSteamID target, int virtualPort, int timeoutSec,
                                                   bool allowRelay) = 0;
    virtual bool DestroySocket(SNetSocket_t socket, bool notifyRemoteEnd) = 0;
    // Also destroys the sockets it accepted.
    virtual bool DestroyListenSocket(SNetListenSocket_t socket, bool notifyRemoteEnd) = 0;
    virtual bool SendDataOnSocket(SNetSocket_t socket, void* data, uint32 size, bool reliable) = 0;
    virtual bool IsDataAvailableOnSocket(SNetSocket_t socket, uint32* size) = 0;
    // Same capacity rule as ReadP2PPacket.
    virtual bool RetrieveDataFromSocket(SNetSocket_t socket, void* dest, uint32 capacity,
                                        uint32* size) = 0;
    // Data waiting on any socket accepted by `listenSocket`: its size and that socket.
    virtual bool IsDataAvailable(SNetListenSocket_t listenSocket, uint32* size,
                                 SNetSocket_t* socket) = 0;
    virtual bool RetrieveData(SNetListenSocket_t listenSocket, void* dest, uint32 capacity,
                              uint32* size, SNetSocket_t* socket) = 0;
    // The remote user, the ESNetSocketState, and the remote's IPv4 address and port (host order).
    virtual bool GetSocketInfo(SNetSocket_t socket, CSteamID* remote, int* status, uint32* ip,
                               uint16_t* port) = 0;
    virtual ESNetSocketConnectionType GetSocketConnectionType(SNetSocket_t socket) = 0;

protected:
    ~ISteamNetworking() = default;
};
