#pragma once
// One networking client: its user id, its wire (UDP socket or test hub), the users it may talk to
// with their addresses, the packets received and not yet read, and the reliable stream to each
// user (sequence numbers, cumulative acknowledgements, resends every kResendMs, in-order delivery
// with a bounded hold-back for early arrivals). A datagram is taken in only when it parses, comes
// from a registered address and names the user registered there; everything else is dropped and
// counted. Socket frames are passed on to the socket table. Internal to the platform library.
//
// Every frame carries this node's incarnation (random, drawn at start) and the peer's as last
// heard. A frame of another incarnation than the peer's known one, carrying this node's own
// incarnation, shows that the peer restarted: both streams with it start over (what was
// unacknowledged was meant for its former self). However long the link was quiet, any other
// frame of an unknown incarnation is dropped, so a sender that only fakes the peer's address and
// id cannot reset a live session; so is a frame addressed to this node's former self, or one that
// claims not to know this node from a peer that already does. Those are answered with an Ack, so
// a peer that restarted learns who answers here.
// While a peer is silent (never heard, or not for kSilentMs) only its oldest unacknowledged frame
// is resent, so a peer that left is not flooded.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/ISteamNetworking.h"
#include "platform/PlatformTestApi.h"
#include "platform/impl/P2PFrame.h"
#include "platform/impl/PacketWire.h"

class P2PSocketTable;

class P2PNode final {
public:
    // The test API shows these as they are.
    using Counters = PlatformTest::NetworkCounters;
    using ClockFn = uint32_t (*)();

    static constexpr uint32_t kResendMs = 250;
    static constexpr uint32_t kSilentMs = 2000;
    static constexpr size_t kMaxInbox = 4096;
    static constexpr size_t kMaxUnacked = 2048;
    static constexpr size_t kMaxHeld = 256;

    P2PNode(uint64_t self, std::unique_ptr<PacketWire> wire, ClockFn clock);
    ~P2PNode();
    P2PNode(const P2PNode&) = delete;
    P2PNode& operator=(const P2PNode&) = delete;

    uint64_t Self() const { return mSelf; }
    uint32_t Incarnation() const { return mIncarnation; }
    PacketWire& Wire() { return *mWire; }
    const Counters& GetCounters() const { return mCounters; }
    void SetSocketTable(P2PSocketTable* sockets) { mSockets = sockets; }

    // Registers (or moves) `user` to `address`.
    void SetPeer(uint64_t user, const WireAddress& address);
    bool GetPeerAddress(uint64_t user, WireAddress* address) const;

    // Sends one frame to `user`; reliable frames are numbered, kept and resent until
    // acknowledged. False when the user is unknown, the payload too large or too much is unacked.
    bool SendFrame(uint64_t user, P2PFrame frame, bool reliable);
    // Takes in every waiting datagram and resends what is overdue.
    void Pump();

    bool PeekPacket(int channel, uint32_t* size);
    bool ReadPacket(void* dest, uint32_t capacity, uint32_t* size, uint64_t* from, int channel);
    // Drops what waits from `user` on `channel` (-1: every channel, and the session counts as
    // inactive until something is exchanged again).
    void Close(uint64_t user, int channel);
    bool GetSessionState(uint64_t user, P2PSessionState_t* state) const;

private:
    struct Unacked {
        uint32_t sequence;
        uint32_t last_sent_ms;
        std::vector<uint8_t> datagram;
    };
    struct Peer {
        WireAddress address;
        bool active = false;       // something was exchanged
        uint32_t incarnation = 0;  // the peer's, 0 until heard
        bool heard = false;
        bool knows_us = false;  // a frame of its current incarnation carried ours
        uint32_t last_heard_ms = 0;
        uint32_t next_send_sequence = 1;
        uint32_t next_receive_sequence = 1;
        std::deque<Unacked> unacked;
        std::map<uint32_t, std::vector<uint8_t>> held;  // early reliable datagrams by sequence
    };
    struct Inbound {
        uint64_t from;
        int channel;
        std::vector<uint8_t> payload;
    };

    void TakeIn(const uint8_t* data, int length, const WireAddress& source);
    void Accept(Peer* peer, const P2PFrame& frame);
    void DeliverReliable(Peer* peer, const P2PFrame& frame);
    void Deliver(const P2PFrame& frame);
    void SendAck(const Peer& peer);
    // False when the frame belongs to a former incarnation of either side or to no one we know.
    bool CheckIncarnation(Peer* peer, const P2PFrame& frame);
    void Resend();
    int FindInbound(int channel) const;
    void RecyclePayload(std::vector<uint8_t>* payload);

    uint64_t mSelf;
    uint32_t mIncarnation;
    std::unique_ptr<PacketWire> mWire;
    ClockFn mClock;
    P2PSocketTable* mSockets = nullptr;
    std::map<uint64_t, Peer> mPeers;
    std::map<WireAddress, uint64_t> mUserAt;
    // Vectors, not deques: once they have grown to the traffic's peak, taking in, reading and
    // sending datagrams allocates nothing. Read payloads go back to the spares for reuse.
    std::vector<Inbound> mInbox;
    std::vector<std::vector<uint8_t>> mSparePayloads;
    Counters mCounters;
    std::array<uint8_t, P2PFrame::kMaxDatagram + 1> mBuffer{};
    // Unreliable frames are written here; reliable ones need their own copy to resend.
    std::array<uint8_t, P2PFrame::kMaxDatagram> mSendBuffer{};
};
