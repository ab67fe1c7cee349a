#pragma once
// The peer link: one small record per player (SyncData) kept in step with the opponent of an
// online match. Each side writes its own record (UpdateMyState); the link sends it in a fixed
// 144-byte packet on peer-to-peer channel 2 every 166 ms or so, and keeps the last record
// accepted from the opponent (GetRemoteState). Packets carry a sequence number, the last number
// seen from the other side and a random session id; stale, foreign, mis-sized, out-of-order and
// too-new packets are dropped one by one. When both sides are done sending and in step the link
// snoozes; 540 ticks without a packet from the opponent hang it up. Nothing is allocated per
// packet. One global, theRCS2; tests may make more. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/SteamTypes.h"

class RemoteCharSelect2 final {
public:
    static constexpr int kChannel = 2;
    static constexpr int kPacketBytes = 144;
    static constexpr uint32_t kTimeoutTicks = 540;
    static constexpr uint32_t kSendIntervalMs = 165;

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
    // The link's quality as the HUD's connection bars show it.
    bool IsUsingBadNetworking() const { return mBadNetworking; }
    bool IsUsingP2PPacketRelay() const { return mUsingPacketRelay; }
    // The millisecond clock the send timer reads (SDL's by default); for tests.
    void SetClock(uint32_t (*clock)()) { mClock = clock; }
    // Connected: at least one packet from the opponent and live.
    bool IsConnected() const { return mFirstPacketReceived && mLinkLive; }

    bool mFirstPacketReceived = false;  // a packet from the opponent since Init
    bool mLinkLive = false;             // started and not hung up
    bool mHungUp = false;               // hung up or killed since the last Init
    bool mBadNetworking = false;
    bool mUsingPacketRelay = false;

private:
    void Send();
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
