#include "platform/impl/P2PSocketTable.h"

#include <algorithm>
#include <cstring>

#include "platform/impl/CallbackDispatcher.h"
#include "platform/impl/P2PNode.h"

P2PSocketTable::P2PSocketTable(P2PNode* node, uint32_t (*clock)()) : mNode(node), mClock(clock) {}

SNetListenSocket_t P2PSocketTable::CreateListenSocket(int virtual_port) {
    if (ListenOn(virtual_port) != nullptr) {
        return k_HSNetSocketInvalid;
    }
    mListens.push_back({mNextHandle++, virtual_port});
    return mListens.back().handle;
}

SNetSocket_t P2PSocketTable::CreateConnectionSocket(uint64_t target, int virtual_port,
                                                    int timeout_sec) {
    WireAddress unused;
    if (!mNode->GetPeerAddress(target, &unused)) {
        return k_HSNetSocketInvalid;
    }
    Socket socket;
    socket.handle = mNextHandle++;
    socket.remote = target;
    socket.virtual_port = virtual_port;
    socket.created_ms = mClock();
    socket.timeout_ms = static_cast<uint32_t>(std::clamp(timeout_sec, 1, 3600)) * 1000u;
    mSockets.push_back(socket);
    // The owner learns from this report that its socket is under way; only then does it treat a
    // later failure report as the loss of a connection it made.
    SetState(&mSockets.back(), k_ESNetSocketStateInitiated);
    SendControl(mSockets.back(), P2PFrame::SocketConnect);
    return socket.handle;
}

bool P2PSocketTable::DestroySocket(SNetSocket_t handle, bool notify_remote) {
    if (Find(handle) == nullptr) {
        return false;
    }
    Remove(handle, notify_remote);
    return true;
}

bool P2PSocketTable::DestroyListenSocket(SNetListenSocket_t handle, bool notify_remote) {
    const auto listen =
        std::find_if(mListens.begin(), mListens.end(),
                     [handle](const Listen& entry) { return entry.handle == handle; });
    if (handle == k_HSNetSocketInvalid || listen == mListens.end()) {
        return false;
    }
    mListens.erase(listen);
    std::vector<SNetSocket_t> accepted;
    for (const Socket& socket : mSockets) {
        if (socket.listen == handle) {
            accepted.push_back(socket.handle);
        }
    }
    for (SNetSocket_t socket : accepted) {
        Remove(socket, notify_remote);
    }
    return true;
}

bool P2PSocketTable::Send(SNetSocket_t handle, const void* data, uint32_t size, bool reliable) {
    const Socket* socket = Find(handle);
    if (socket == nullptr || data == nullptr || size == 0 ||
        size > static_cast<uint32_t>(P2PFrame::kMaxPayload) ||
        (socket->state != k_ESNetSocketStateConnected &&
         socket->state != k_ESNetSocketStateInitiated)) {
        return false;
    }
    P2PFrame frame;
    frame.kind = P2PFrame::SocketData;
    frame.send_type = reliable ? k_EP2PSendReliable : k_EP2PSendUnreliable;
    frame.flags = socket->listen == 0 ? P2PFrame::kFromConnector : 0;
    frame.channel = socket->virtual_port;
    frame.payload = static_cast<const uint8_t*>(data);
    frame.length = static_cast<int>(size);
    return mNode->SendFrame(socket->remote, frame, reliable);
}

bool P2PSocketTable::Peek(SNetSocket_t handle, uint32_t* size) const {
    const Socket* socket = Find(handle);
    if (socket == nullptr || socket->queued.empty()) {
        return false;
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(socket->queued.front().size());
    }
    return true;
}

bool P2PSocketTable::Retrieve(SNetSocket_t handle, void* dest, uint32_t capacity, uint32_t* size) {
    Socket* socket = Find(handle);
    if (socket == nullptr || socket->queued.empty()) {
        return false;
    }
    const std::vector<uint8_t> data = std::move(socket->queued.front());
    socket->queued.pop_front();
    if (dest == nullptr || data.size() > capacity) {
        return false;
    }
    std::memcpy(dest, data.data(), data.size());
    if (size != nullptr) {
        *size = static_cast<uint32_t>(data.size());
    }
    return true;
}

SNetSocket_t P2PSocketTable::FindWithData(SNetListenSocket_t listen) const {
    for (const Socket& socket : mSockets) {
        if (listen != k_HSNetSocketInvalid && socket.listen == listen && !socket.queued.empty()) {
            return socket.handle;
        }
    }
    return k_HSNetSocketInvalid;
}

bool P2PSocketTable::GetInfo(SNetSocket_t handle, uint64_t* remote, int* state) const {
    const Socket* socket = Find(handle);
    if (socket == nullptr) {
        return false;
    }
    *remote = socket->remote;
    *state = socket->state;
    return true;
}

void P2PSocketTable::OnFrame(const P2PFrame& frame) {
    const bool from_connector = (frame.flags & P2PFrame::kFromConnector) != 0;
    Socket* socket = Addressed(frame.sender, frame.channel, from_connector);
    switch (frame.kind) {
        case P2PFrame::SocketConnect: {
            const Listen* listen = ListenOn(frame.channel);
            if (!from_connector) {
                return;
            }
            if (listen == nullptr) {
                Socket refused;
                refused.remote = frame.sender;
                refused.virtual_port = frame.channel;
                refused.listen = 1;  // answers as the accepting end
                SendControl(refused, P2PFrame::SocketClose);
                return;
            }
            if (socket == nullptr) {
                Socket accepted;
                accepted.handle = mNextHandle++;
                accepted.listen = listen->handle;
                accepted.remote = frame.sender;
                accepted.virtual_port = frame.channel;
                mSockets.push_back(accepted);
                socket = &mSockets.back();
            }
            SetState(socket, k_ESNetSocketStateConnected);
            SendControl(*socket, P2PFrame::SocketAccept);
            return;
        }
        case P2PFrame::SocketAccept:
            if (socket != nullptr && socket->state == k_ESNetSocketStateInitiated) {
                SetState(socket, k_ESNetSocketStateConnected);
            }
            return;
        case P2PFrame::SocketData:
            if (socket != nullptr && socket->state == k_ESNetSocketStateConnected &&
                frame.length > 0 && socket->queued.size() < kMaxQueuedPerSocket) {
                socket->queued.emplace_back(frame.payload, frame.payload + frame.length);
            }
            return;
        case P2PFrame::SocketClose:
            if (socket != nullptr && socket->state != k_ESNetSocketStateRemoteEndDisconnected) {
                SetState(socket, k_ESNetSocketStateRemoteEndDisconnected);
            }
            return;
        default:
            return;
    }
}

void P2PSocketTable::Tick() {
    const uint32_t now = mClock();
    for (Socket& socket : mSockets) {
        if (socket.listen == 0 && socket.state == k_ESNetSocketStateInitiated &&
            now - socket.created_ms >= socket.timeout_ms) {
            SetState(&socket, k_ESNetSocketStateTimeoutDuringConnect);
        }
    }
}

void P2PSocketTable::OnPeerRestarted(uint64_t remote) {
    for (Socket& socket : mSockets) {
        if (socket.remote == remote && (socket.state == k_ESNetSocketStateConnected ||
                                        socket.state == k_ESNetSocketStateInitiated)) {
            SetState(&socket, k_ESNetSocketStateConnectionBroken);
        }
    }
}

P2PSocketTable::Socket* P2PSocketTable::Find(SNetSocket_t handle) {
    for (Socket& socket : mSockets) {
        if (handle != k_HSNetSocketInvalid && socket.handle == handle) {
            return &socket;
        }
    }
    return nullptr;
}

const P2PSocketTable::Socket* P2PSocketTable::Find(SNetSocket_t handle) const {
    return const_cast<P2PSocketTable*>(this)->Find(handle);
}

P2PSocketTable::Socket* P2PSocketTable::Addressed(uint64_t remote, int virtual_port,
                                                  bool from_connector) {
    for (Socket& socket : mSockets) {
        if (socket.remote == remote && socket.virtual_port == virtual_port &&
            (socket.listen != 0) == from_connector) {
            return &socket;
        }
    }
    return nullptr;
}

const P2PSocketTable::Listen* P2PSocketTable::ListenOn(int virtual_port) const {
    for (const Listen& listen : mListens) {
        if (listen.virtual_port == virtual_port) {
            return &listen;
        }
    }
    return nullptr;
}

void P2PSocketTable::SendControl(const Socket& socket, P2PFrame::Kind kind) {
    P2PFrame frame;
    frame.kind = kind;
    frame.send_type = k_EP2PSendReliable;
    frame.flags = socket.listen == 0 ? P2PFrame::kFromConnector : 0;
    frame.channel = socket.virtual_port;
    mNode->SendFrame(socket.remote, frame, true);
}

void P2PSocketTable::SetState(Socket* socket, int state) {
    socket->state = state;
    SocketStatusCallback_t report;
    report.m_hSocket = socket->handle;
    report.m_hListenSocket = socket->listen;
    report.m_steamIDRemote = CSteamID(socket->remote);
    report.m_eSNetSocketState = state;
    CallbackDispatcher::Get().PostCallback(SocketStatusCallback_t::kCallbackId, &report,
                                           sizeof report);
}

void P2PSocketTable::Remove(SNetSocket_t handle, bool notify_remote) {
    const auto it = std::find_if(mSockets.begin(), mSockets.end(), [handle](const Socket& socket) {
        return socket.handle == handle;
    });
    if (it == mSockets.end()) {
        return;
    }
    if (notify_remote && it->state == k_ESNetSocketStateConnected) {
        SendControl(*it, P2PFrame::SocketClose);
    }
    mSockets.erase(it);
}
