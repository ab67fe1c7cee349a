#include "platform/impl/P2PNode.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/impl/P2PSocketTable.h"
#include "platformd/log/RefusalLog.h"

namespace {

// A random, non-zero incarnation: an off-path sender that fakes a peer's address and user id
// cannot guess it (wall-clock values could be), so it cannot pass for the peer's new self.
uint32_t NextIncarnation() {
    static std::random_device source;
    uint32_t next = 0;
    while (next == 0) {
        next = static_cast<uint32_t>(source());
    }
    return next;
}

}  // namespace

P2PNode::P2PNode(uint64_t self, std::unique_ptr<PacketWire> wire, ClockFn clock)
    : mSelf(self), mIncarnation(NextIncarnation()), mWire(std::move(wire)), mClock(clock) {}

P2PNode::~P2PNode() = default;

void P2PNode::SetPeer(uint64_t user, const WireAddress& address) {
    const auto existing = mPeers.find(user);
    if (existing != mPeers.end()) {
        mUserAt.erase(existing->second.address);
    }
    mPeers[user].address = address;
    mUserAt[address] = user;
}

bool P2PNode::GetPeerAddress(uint64_t user, WireAddress* address) const {
    const auto it = mPeers.find(user);
    if (it == mPeers.end()) {
        return false;
    }
    *address = it->second.address;
    return true;
}

bool P2PNode::SendFrame(uint64_t user, P2PFrame frame, bool reliable) {
    const auto it = mPeers.find(user);
    if (it == mPeers.end() || frame.length < 0 || frame.length > P2PFrame::kMaxPayload) {
        return false;
    }
    Peer& peer = it->second;
    if (reliable && peer.unacked.size() >= kMaxUnacked) {
        return false;
    }
    frame.sender = mSelf;
    frame.sequence = reliable ? peer.next_send_sequence++ : 0;
    frame.incarnation = mIncarnation;
    frame.peer_incarnation = peer.incarnation;
    const int size = frame.Write(mSendBuffer.data());
    peer.active = true;
    mWire->SendTo(peer.address, mSendBuffer.data(), size);
    ++mCounters.datagrams_sent;
    if (reliable) {
        peer.unacked.push_back(
            {frame.sequence, mClock(),
             std::vector<uint8_t>(mSendBuffer.data(), mSendBuffer.data() + size)});
    }
    return true;
}

void P2PNode::Pump() {
    for (;;) {
        WireAddress source;
        const int length =
            mWire->ReceiveFrom(mBuffer.data(), static_cast<int>(mBuffer.size()), &source);
        if (length < 0) {
            break;
        }
        TakeIn(mBuffer.data(), length, source);
    }
    Resend();
}

void P2PNode::TakeIn(const uint8_t* data, int length, const WireAddress& source) {
    P2PFrame frame;
    switch (P2PFrame::Read(data, length, &frame)) {
        case P2PFrame::Refusal::None:
            break;
        case P2PFrame::Refusal::TooShort:
            ++mCounters.dropped_short;
            theRefusalLog.Note("a peer datagram shorter than its header", "%d bytes", length);
            return;
        case P2PFrame::Refusal::TooLong:
            ++mCounters.dropped_long;
            theRefusalLog.Note("a peer datagram longer than a frame may be", "%d bytes", length);
            return;
        default:
            ++mCounters.dropped_malformed;
            theRefusalLog.Note("a malformed peer datagram", "%d bytes", length);
            return;
    }
    const auto user = mUserAt.find(source);
    if (user == mUserAt.end()) {
        ++mCounters.dropped_unknown_address;
        theRefusalLog.Note("a peer datagram from an address no lobby member has");
        return;
    }
    if (user->second != frame.sender) {
        ++mCounters.dropped_wrong_sender;
        theRefusalLog.Note("a peer datagram naming another sender than the member at its address");
        return;
    }
    Peer& peer = mPeers[frame.sender];
    if (!CheckIncarnation(&peer, frame)) {
        ++mCounters.dropped_stale;
        return;
    }
    ++mCounters.datagrams_received;
    peer.active = true;
    peer.heard = true;
    peer.last_heard_ms = mClock();
    Accept(&peer, frame);
}

bool P2PNode::CheckIncarnation(Peer* peer, const P2PFrame& frame) {
    if (frame.incarnation == 0) {
        return false;
    }
    const bool carriesOurs = frame.peer_incarnation == mIncarnation;
    if (peer->incarnation != frame.incarnation) {
        // Another incarnation than the one we know: the peer's new self, late traffic of its
        // former self, or a forgery (a datagram's address and sender id are easy to fake). The
        // change is taken only from a frame that carries our own incarnation, which only someone
        // who hears us knows. However long the peer has been quiet (in step, the link sends
        // nothing), a restart proves itself so: our answer tells the new self our incarnation,
        // and its next frame carries it.
        if (peer->incarnation != 0 && !carriesOurs) {
            // A peer that restarted does not know us yet: tell it who answers here.
            if (frame.kind != P2PFrame::Ack && frame.peer_incarnation == 0) {
                SendAck(*peer);
            }
            return false;
        }
        if (peer->incarnation != 0) {
            // The peer restarted: nothing of the old streams means anything to it now.
            peer->next_send_sequence = 1;
            peer->next_receive_sequence = 1;
            peer->unacked.clear();
            peer->held.clear();
            if (mSockets != nullptr) {
                mSockets->OnPeerRestarted(frame.sender);
            }
        }
        peer->incarnation = frame.incarnation;
        peer->knows_us = false;
    }
    if (carriesOurs) {
        peer->knows_us = true;
        return true;
    }
    if (frame.peer_incarnation != 0 || peer->knows_us) {
        // Meant for this node's former self, or claiming not to know us from a peer that
        // already does: tell the peer who answers now.
        if (frame.kind != P2PFrame::Ack) {
            SendAck(*peer);
        }
        return false;
    }
    return true;
}

void P2PNode::Accept(Peer* peer, const P2PFrame& frame) {
    if (frame.kind == P2PFrame::Ack) {
        while (!peer->unacked.empty() &&
               static_cast<int32_t>(peer->unacked.front().sequence - frame.sequence) < 0) {
            peer->unacked.pop_front();
        }
        return;
    }
    if (frame.sequence == 0) {
        Deliver(frame);
        return;
    }
    DeliverReliable(peer, frame);
    SendAck(*peer);
}

void P2PNode::DeliverReliable(Peer* peer, const P2PFrame& frame) {
    const int32_t ahead = static_cast<int32_t>(frame.sequence - peer->next_receive_sequence);
    if (ahead < 0 || peer->held.count(frame.sequence) != 0) {
        ++mCounters.duplicates;
        return;
    }
    if (ahead > 0) {
        if (peer->held.size() >= kMaxHeld || ahead > static_cast<int32_t>(kMaxUnacked)) {
            ++mCounters.dropped_overflow;
            return;
        }
        std::vector<uint8_t> copy(static_cast<size_t>(P2PFrame::kHeaderSize + frame.length));
        frame.Write(copy.data());
        peer->held.emplace(frame.sequence, std::move(copy));
        return;
    }
    Deliver(frame);
    ++peer->next_receive_sequence;
    for (auto next = peer->held.find(peer->next_receive_sequence); next != peer->held.end();
         next = peer->held.find(peer->next_receive_sequence)) {
        const std::vector<uint8_t> datagram = std::move(next->second);
        peer->held.erase(next);
        P2PFrame held;
        P2PFrame::Read(datagram.data(), static_cast<int>(datagram.size()), &held);
        held.sender = frame.sender;
        Deliver(held);
        ++peer->next_receive_sequence;
    }
}

void P2PNode::Deliver(const P2PFrame& frame) {
    if (frame.kind != P2PFrame::Packet) {
        if (mSockets != nullptr) {
            mSockets->OnFrame(frame);
        }
        return;
    }
    if (frame.channel < 0 || frame.length == 0) {
        return;
    }
    if (mInbox.size() >= kMaxInbox) {
        ++mCounters.dropped_overflow;
        return;
    }
    std::vector<uint8_t> payload;
    if (!mSparePayloads.empty()) {
        payload = std::move(mSparePayloads.back());
        mSparePayloads.pop_back();
    }
    payload.assign(frame.payload, frame.payload + frame.length);
    mInbox.push_back({frame.sender, frame.channel, std::move(payload)});
}

void P2PNode::SendAck(const Peer& peer) {
    P2PFrame ack;
    ack.kind = P2PFrame::Ack;
    ack.sender = mSelf;
    ack.sequence = peer.next_receive_sequence;
    ack.incarnation = mIncarnation;
    ack.peer_incarnation = peer.incarnation;
    uint8_t datagram[P2PFrame::kHeaderSize];
    mWire->SendTo(peer.address, datagram, ack.Write(datagram));
    ++mCounters.datagrams_sent;
}

void P2PNode::Resend() {
    const uint32_t now = mClock();
    for (auto& [user, peer] : mPeers) {
        // A silent peer only gets the oldest frame: enough to reach it once it is back.
        const bool silent = !peer.heard || now - peer.last_heard_ms >= kSilentMs;
        const size_t count =
            silent ? std::min<size_t>(1, peer.unacked.size()) : peer.unacked.size();
        for (size_t i = 0; i < count; ++i) {
            Unacked& entry = peer.unacked[i];
            if (now - entry.last_sent_ms >= kResendMs) {
                entry.last_sent_ms = now;
                // Sent before the peer was heard, the frame did not know its incarnation yet.
                P2PFrame::SetPeerIncarnation(entry.datagram.data(), peer.incarnation);
                mWire->SendTo(peer.address, entry.datagram.data(),
                              static_cast<int>(entry.datagram.size()));
                ++mCounters.resent;
            }
        }
    }
}

int P2PNode::FindInbound(int channel) const {
    for (size_t i = 0; i < mInbox.size(); ++i) {
        if (mInbox[i].channel == channel) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool P2PNode::PeekPacket(int channel, uint32_t* size) {
    Pump();
    const int index = FindInbound(channel);
    if (index < 0) {
        return false;
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(mInbox[static_cast<size_t>(index)].payload.size());
    }
    return true;
}

bool P2PNode::ReadPacket(void* dest, uint32_t capacity, uint32_t* size, uint64_t* from,
                         int channel) {
    Pump();
    const int index = FindInbound(channel);
    if (index < 0) {
        return false;
    }
    Inbound entry = std::move(mInbox[static_cast<size_t>(index)]);
    mInbox.erase(mInbox.begin() + index);
    if (entry.payload.size() > capacity || dest == nullptr) {
        ++mCounters.dropped_unread;
        RecyclePayload(&entry.payload);
        return false;
    }
    std::memcpy(dest, entry.payload.data(), entry.payload.size());
    if (size != nullptr) {
        *size = static_cast<uint32_t>(entry.payload.size());
    }
    if (from != nullptr) {
        *from = entry.from;
    }
    RecyclePayload(&entry.payload);
    return true;
}

void P2PNode::RecyclePayload(std::vector<uint8_t>* payload) {
    // Bounded by the inbox: every spare was an inbox entry's payload.
    mSparePayloads.push_back(std::move(*payload));
}

void P2PNode::Close(uint64_t user, int channel) {
    for (auto it = mInbox.begin(); it != mInbox.end();) {
        if (it->from == user && (channel < 0 || it->channel == channel)) {
            RecyclePayload(&it->payload);
            it = mInbox.erase(it);
        } else {
            ++it;
        }
    }
    // The reliable stream itself stays: its numbering must go on where the peer expects it.
    const auto peer = mPeers.find(user);
    if (channel < 0 && peer != mPeers.end()) {
        peer->second.active = false;
    }
}

bool P2PNode::GetSessionState(uint64_t user, P2PSessionState_t* state) const {
    const auto it = mPeers.find(user);
    if (it == mPeers.end() || !it->second.active || state == nullptr) {
        return false;
    }
    *state = P2PSessionState_t{};
    state->m_bConnectionActive = 1;
    int bytes = 0;
    for (const Unacked& entry : it->second.unacked) {
        bytes += static_cast<int>(entry.datagram.size());
    }
    state->m_nBytesQueuedForSend = bytes;
    state->m_nPacketsQueuedForSend = static_cast<int32>(it->second.unacked.size());
    state->m_nRemoteIP = it->second.address.ip;
    state->m_nRemotePort = it->second.address.port;
    return true;
}
