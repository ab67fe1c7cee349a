#pragma once
// Connection and listen sockets of one networking client, carried as socket frames over its
// node's reliable stream: a connection socket sends Connect to the target's virtual port, the
// target's listen socket accepts it (a socket of its own for that user) and answers Accept; data
// and Close frames name the virtual port and, by a flag, which end sent them. State changes are
// posted as SocketStatusCallback_t. Internal to the platform library.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/ISteamNetworking.h"
#include "platform/impl/P2PFrame.h"

class P2PNode;

class P2PSocketTable final {
public:
    static constexpr size_t kMaxQueuedPerSocket = 1024;

    P2PSocketTable(P2PNode* node, uint32_t (*clock)());

    SNetListenSocket_t CreateListenSocket(int virtual_port);
    SNetSocket_t CreateConnectionSocket(uint64_t target, int virtual_port, int timeout_sec);
    bool DestroySocket(SNetSocket_t handle, bool notify_remote);
    bool DestroyListenSocket(SNetListenSocket_t handle, bool notify_remote);
    bool Send(SNetSocket_t handle, const void* data, uint32_t size, bool reliable);
    bool Peek(SNetSocket_t handle, uint32_t* size) const;
    bool Retrieve(SNetSocket_t handle, void* dest, uint32_t capacity, uint32_t* size);
    // The first socket accepted by `listen` with data waiting.
    SNetSocket_t FindWithData(SNetListenSocket_t listen) const;
    bool GetInfo(SNetSocket_t handle, uint64_t* remote, int* state) const;

    // A socket frame from the node, already in order and from a registered user.
    void OnFrame(const P2PFrame& frame);
    // Times out connection sockets that were never accepted.
    void Tick();
    // `remote` restarted: its sockets with this client are broken.
    void OnPeerRestarted(uint64_t remote);

private:
    struct Socket {
        SNetSocket_t handle = 0;
        SNetListenSocket_t listen = 0;  // 0: a connection socket we opened
        uint64_t remote = 0;
        int virtual_port = 0;
        int state = k_ESNetSocketStateInitiated;
        uint32_t created_ms = 0;
        uint32_t timeout_ms = 0;
        std::deque<std::vector<uint8_t>> queued;
    };
    struct Listen {
        SNetListenSocket_t handle = 0;
        int virtual_port = 0;
    };

    Socket* Find(SNetSocket_t handle);
    const Socket* Find(SNetSocket_t handle) const;
    // The socket a frame from `remote` addresses: our accepted one when the connector sent it,
    // else our connection socket.
    Socket* Addressed(uint64_t remote, int virtual_port, bool from_connector);
    const Listen* ListenOn(int virtual_port) const;
    void SendControl(const Socket& socket, P2PFrame::Kind kind);
    void SetState(Socket* socket, int state);
    void Remove(SNetSocket_t handle, bool notify_remote);

    P2PNode* mNode;
    uint32_t (*mClock)();
    std::vector<Socket> mSockets;
    std::vector<Listen> mListens;
    uint32_t mNextHandle = 1;
};
