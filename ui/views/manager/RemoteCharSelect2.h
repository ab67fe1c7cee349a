#pragma once
// The peer link: one small record per player (SyncData) kept in step with the opponent of an
// online match. Each side writes its own record (UpdateMyState); the link sends it in a fixed
// 144-byte packet on peer-to-peer channel 2 every 166 ms or so, and keeps the last record
// accepted from the opponent (GetRemoteState). Packets carry a sequence number, the last number
// seen from the other side and a random session id; stale, foreign, mis-sized, out-of-order and
// too-new packets are dropped one by one. When both sides are done sending and in step the link
// snoozes; 540 ticks without a packet from the opponent hang it up. Nothing is allocated per
// packet. The link also holds a pair of platform sockets to the opponent, opened ahead of the
// match: their loss (a disconnect report once the connection was initiated, or no connection a
// minute after they were made) moves the rollback session to plain peer-to-peer packets, its
// fallback connection mode, and the HUD's connection bars show it. One global, theRCS2, which
// receives the platform's socket-status reports; tests may make more. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ISteamNetworking.h"
#include "platform/SteamTypes.h"
#include "system/Seam.h"

class RemoteCharSelect2 final {
public:
    static constexpr int kChannel = 2;
    static constexpr int kPacketBytes = 144;
    static constexpr uint32_t kTimeoutTicks = 540;
    static constexpr uint32_t kSendIntervalMs = 165;
    static constexpr int kSocketVirtualPort = 2;
    static constexpr int kSocketTimeoutSeconds = 300;
    // Milliseconds after which sockets that never both connected count as lost.
    static constexpr uint32_t kSocketCheckMs = 60000;
    static constexpr uint32_t kNoSocket = 0xFFFFFFFFu;

    // The rollback session as the link sees it: whether one runs, and its fallback connection
    // mode (plain peer-to-peer packets instead of the link's sockets). The game installs it;
    // the default has no session.
    class RollbackSession {
    public:
        static RollbackSession& Get();
        using Installation = Seam<RollbackSession>::Installation;
        virtual ~RollbackSession() = default;
        virtual bool Exists() { return false; }
        virtual void SetP2PConnectionMode(bool /*on*/) {}
        virtual bool IsUsingP2PConnectionMode() { return false; }
    };

    // One team slot as the link carries it; the link copies it without interpretation.
    struct PlayerBlock {
        uint32_t state = 0;
        uint8_t resetFlag = 1;
        int32_t characterIndex = 0;
        uint8_t randomFlag = 0;
        int32_t palette = 0;
        int32_t assistIndex = -1;
        uint32_t assistValue = 0;
        uint8_t voice = 0;
        uint8_t firstOfCharacter = 0;
        bool operator==(const PlayerBlock& o) const;
    };
    struct SyncData {
        uint8_t status = 0;
        uint32_t selectState = 0;
        PlayerBlock team[3];
        int32_t worldIndex = -1;
        int32_t selectValue = 0;
        uint8_t selectFlag = 0;
        uint8_t selectDone = 0;
        int8_t eofChoice = -1;
        bool operator==(const SyncData& o) const;
        bool operator!=(const SyncData& o) const { return !(*this == o); }
    };

    // One packet's fields as the wire carries them.
    struct Packet {
        uint32_t sequence = 0;
        uint32_t ack = 0;
        uint32_t session = 0;
        bool doneSending = false;
        bool hangUp = false;
        SyncData record;
    };
    // The 144-byte wire form (byte-order flag 0, reserved bytes zero).
    static void EncodePacket(const Packet& packet, uint8_t* out);
    // Reads a packet of exactly kPacketBytes, byte-swapped when its byte-order flag says so;
    // false for any other size. The record's fields are the sender's, unchecked.
    static bool DecodePacket(const uint8_t* data, size_t size, Packet* out);

    // Starts a link session with the opponent (this side is player 1 unless told otherwise).
    void Init(const CSteamID& opponent, bool iAmPlayer1);
    // Once per frame: receives, counts the time-out, sends when due, snoozes when in step.
    void Tick();
    // Stores this side's record; keeps the link sending until DoneSending.
    void UpdateMyState(const SyncData& mine);
    // Copies the opponent's last record; leaves `theirs` alone while none has arrived.
    void GetRemoteState(SyncData* theirs) const;
    // This side will not change its record any more.
    void DoneSending();
    // Ends the link, sending two hang-up packets unless `skipClosingPackets`.
    void HangUp(bool skipClosingPackets, bool);
    // Closes the channel without sending (the opponent hung up).
    void KillSocket();
    // The link's two platform sockets; all bits set while there are none.
    void GetSteamSockets(unsigned& listenSocket, unsigned& connectSocket) const;
    // Opens a connection socket to the opponent and a listen socket, both on virtual port 2.
    void CreateSteamSockets(const CSteamID& opponent);
    // Destroys both sockets without telling the other end.
    void KillSteamSockets();
    // The sockets are lost: the rollback session falls back to peer-to-peer packets.
    void SteamSocketDisconnected();
    void OnSocketStatusCallback(SocketStatusCallback_t* report);
    // The link's quality as the HUD's connection bars show it: bad once the session (or, without
    // one, the link) fell back from the sockets; through a relay when the platform says so.
    bool IsUsingBadNetworking() const;
    bool IsUsingP2PPacketRelay() const;
    // The status byte of the opponent's last record; 0 before one arrived.
    uint8_t TheirStatus() const { return mFirstPacketReceived ? mTheirState.status : 0; }
    // The millisecond clock the send timer reads (SDL's by default); for tests.
    void SetClock(uint32_t (*clock)()) { mClock = clock; }
    // Connected: at least one packet from the opponent and live.
    bool IsConnected() const { return mFirstPacketReceived && mLinkLive; }
    // The opponent has acknowledged a packet carrying this side's current record. Packets are
    // unreliable and a record may change again at once: a handshake that moves on before this
    // can leave the opponent without ever seeing the record it waits for.
    bool MyStateDelivered() const { return mFirstPacketReceived && mMyChangeSeq < mTheirAck; }

    bool mFirstPacketReceived = false;  // a packet from the opponent since Init
    bool mLinkLive = false;             // started and not hung up
    bool mHungUp = false;               // hung up or killed since the last Init
    bool mBadNetworking = false;
    unsigned mConnectionSocket = kNoSocket;
    unsigned mListenSocket = kNoSocket;
    bool mListenSocketConnected = false;
    bool mConnectionSocketConnected = false;
    // A socket report with the initiated state has been seen.
    bool mSocketInitiated = false;
    uint32_t mSocketsCreatedTime = 0;

private:
    void Send();
    uint32_t Now() const;
    // The minute-long check of sockets that never both connected.
    void CheckSockets();
    // Closes channel 2 and the sockets and leaves the link idle.
    void CloseLink();
    // Applies one received packet of kPacketBytes.
    void Receive(const uint8_t* packet);

    SyncData mTheirState;
    SyncData mMyState;
    uint64_t mOpponentId = 0;
    uint32_t mSendSeq = 0;
    uint32_t mLastRecvSeq = 0;
    uint32_t mMySessionId = 0;
    uint32_t mTheirSessionId = 0;
    std::vector<uint32_t> mOldSessionIds;
    uint32_t mTheirAck = 0;
    uint32_t mMyChangeSeq = 0;
    uint32_t mTimeoutCount = 0;
    bool mHangUpFlag = false;
    bool mDoneSending = false;
    bool mTheyAreDoneSending = false;
    bool mSnoozing = false;
    uint32_t mSendTimer = 0;
    uint32_t mLastTick = 0;
    bool mHaveLastTick = false;
    uint32_t (*mClock)() = nullptr;
};

extern RemoteCharSelect2 theRCS2;
