/*
 * Keeps two players' selection records in step over an unreliable peer-to-peer channel. Init
 * starts a session; Tick then drains arrived packets through Receive, looks for timeouts and dead
 * sockets, and sends the whole local record at intervals, so a later packet makes good a lost one.
 * UpdateMyState and DoneSending feed the local side, GetRemoteState reads the other, and
 * acknowledged sequence numbers decide when sending can pause (snoozing). A pair of sockets runs
 * beside this channel; when it fails, mBadNetworking is set and an existing rollback session is
 * switched to P2P mode.
 */
#include "ui/views/manager/RemoteCharSelect2.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "include_Z/Controls/Controller.h"
#include "platform/PlatformNetwork.h"
#include "platform/SteamCallback.h"
#include "system/LogManager.h"
#include "system/ZRNG.h"

// Defined ahead of gSocketStatusRegistration, so it is constructed before the registration that
// reports to it and destroyed after it.
RemoteCharSelect2 theRCS2;

namespace {

// Stores the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void Put32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}
// Bytes 01 02 03 04 read as 0x04030201, or as 0x01020304 with swap, for a sender that stored the
// high byte first.
uint32_t Get32(const uint8_t* at, bool swap) {
    const uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                       static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    if (!swap) {
        return v;
    }
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Fills a 36-byte block. Bytes 5 to 7, 13 to 15, 34 and 35 are gaps that EncodePacket has already
// zeroed. ReadBlock must keep the same offsets.
void WriteBlock(uint8_t* at, const RemoteCharSelect2::PlayerBlock& b) {
    Put32(at + 0, b.state);
    at[4] = b.resetFlag;
    Put32(at + 8, static_cast<uint32_t>(b.characterIndex));
    at[12] = b.randomFlag;
    Put32(at + 16, static_cast<uint32_t>(b.palette));
    Put32(at + 20, 0);  // where the sender's local pointer lies; never an address on the wire
    Put32(at + 24, static_cast<uint32_t>(b.assistIndex));
    Put32(at + 28, b.assistValue);
    at[32] = b.voice;
    at[33] = b.firstOfCharacter;
}

RemoteCharSelect2::PlayerBlock ReadBlock(const uint8_t* at, bool swap) {
    RemoteCharSelect2::PlayerBlock b;
    b.state = Get32(at + 0, swap);
    b.resetFlag = at[4];
    b.characterIndex = static_cast<int32_t>(Get32(at + 8, swap));
    b.randomFlag = at[12];
    b.palette = static_cast<int32_t>(Get32(at + 16, swap));
    b.assistIndex = static_cast<int32_t>(Get32(at + 24, swap));
    b.assistValue = Get32(at + 28, swap);
    b.voice = at[32];
    b.firstOfCharacter = at[33];
    return b;
}

uint32_t SdlClock() {
    return SDL_GetTicks();
}

// The platform's socket reports go to the one process-wide link.
class SocketStatusRegistration final {
public:
    SocketStatusRegistration() { mCallback.Register(this, &SocketStatusRegistration::OnReport); }

private:
    void OnReport(SocketStatusCallback_t* report) { theRCS2.OnSocketStatusCallback(report); }
    CCallback<SocketStatusRegistration, SocketStatusCallback_t> mCallback;
};

SocketStatusRegistration gSocketStatusRegistration;

}  // namespace

// The fallback means callers always get a reference, so they ask Exists() instead of testing for
// null.
RemoteCharSelect2::RollbackSession& RemoteCharSelect2::RollbackSession::Get() {
    static RollbackSession fallback;
    return Seam<RollbackSession>::Get(fallback);
}

uint32_t RemoteCharSelect2::Now() const {
    return (mClock != nullptr ? mClock : &SdlClock)();
}

// UpdateMyState detects changes by comparison, so a field left out here could change without being
// noted as a change. Comparing by field also ignores padding bytes.
bool RemoteCharSelect2::PlayerBlock::operator==(const PlayerBlock& o) const {
    return state == o.state && resetFlag == o.resetFlag && characterIndex == o.characterIndex &&
           randomFlag == o.randomFlag && palette == o.palette && assistIndex == o.assistIndex &&
           assistValue == o.assistValue && voice == o.voice &&
           firstOfCharacter == o.firstOfCharacter;
}

bool RemoteCharSelect2::SyncData::operator==(const SyncData& o) const {
    return status == o.status && selectState == o.selectState && team[0] == o.team[0] &&
           team[1] == o.team[1] && team[2] == o.team[2] && worldIndex == o.worldIndex &&
           selectValue == o.selectValue && selectFlag == o.selectFlag &&
           selectDone == o.selectDone && eofChoice == o.eofChoice;
}

// Resets the local record and makes a send due at once, then either keeps a live link to the same
// opponent or starts a new session with fresh counters.
void RemoteCharSelect2::Init(const CSteamID& opponent, bool iAmPlayer1) {
    mHungUp = false;
    mMyState = SyncData();
    // One past the interval, so the first Tick sends even when its elapsed time is 0.
    mSendTimer = kSendIntervalMs + 1;
    if (iAmPlayer1) {
        gLogManager.Log("RCS:: I AM P1!\n");
    } else {
        // The local player plays seat 2 with player 1's devices and button map.
        Controller::SetRemoteMultiP2Mode(true);
        gLogManager.Log("RCS:: I AM P2!\n");
    }
    // The peer keeps counting from our last sequence number. Restarting at 1 here would make it
    // refuse our packets as out of order.
    if (mFirstPacketReceived && mLinkLive && mOpponentId == opponent.ConvertToUint64()) {
        gLogManager.Log(
            "RCS:: Reinitializing connection to host that we're already connected to! Early "
            "out.\n");
        return;
    }
    mDoneSending = false;
    mSnoozing = false;
    mLinkLive = true;
    mSendSeq = 1;
    mLastRecvSeq = 0;
    // The default record is current from the session's start; a former session's change count
    // would make it look undelivered for as many packets.
    mMyChangeSeq = mSendSeq;
    // A session id from the clock: it only has to differ from the last session's.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    ZRNG rng(static_cast<uint32_t>(now) ^ static_cast<uint32_t>(opponent.ConvertToUint64()));
    mMySessionId = static_cast<uint32_t>(rng.IRange(1, 1000001));
    // Remembered so that late packets of the former session are not taken for the first packet of
    // the new one.
    if (mTheirSessionId != 0) {
        mOldSessionIds.push_back(mTheirSessionId);
    }
    mTheirSessionId = 0;
    mTheirAck = 0;
    mTimeoutCount = 0;
    mFirstPacketReceived = false;
    mTheyAreDoneSending = false;
    mHangUpFlag = false;
    mOpponentId = opponent.ConvertToUint64();
}

void RemoteCharSelect2::Tick() {
    const uint32_t now = Now();
    // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The
    // first Tick has no earlier time and counts 0.
    const uint32_t elapsed = mHaveLastTick ? now - mLastTick : 0;
    mLastTick = now;
    mHaveLastTick = true;
    if (!mLinkLive) {
        return;
    }
    ISteamNetworking* net = SteamNetworking();
    uint8_t packet[kPacketBytes];
    uint32 size = 0;
    CSteamID from;
    // mLinkLive is tested on each round because Receive closes the link when the peer hangs up.
    while (net != nullptr && mLinkLive &&
           net->ReadP2PPacket(packet, sizeof packet, &size, &from, kChannel)) {
        // Drops the packet and ends reading for this tick; packets behind it wait for the next
        // one.
        if (from.ConvertToUint64() != mOpponentId) {
            break;
        }
        if (size != kPacketBytes) {
            if (size == 0) {
                gLogManager.Log(
                    "RCS2: Zero-size packet, just letting it go (timeout count %u, snoozing %s)\n",
                    mTimeoutCount, mSnoozing ? "Y" : "N");
            }
            break;
        }
        Receive(packet);
    }
    if (!mLinkLive) {
        return;
    }
    // Counts ticks, not milliseconds, since a packet last reached Receive. Snoozing suspends the
    // count, because a peer in sync falls silent too.
    if (!mSnoozing && ++mTimeoutCount > kTimeoutTicks) {
        gLogManager.Log("RCS:: Timed out!\n");
        gLogManager.Log("HangUp call from: RCS2 1\n");
        HangUp(false, true);
        return;
    }
    CheckSockets();
    if (!mSnoozing) {
        mSendTimer += elapsed;
        if (mSendTimer > kSendIntervalMs) {
            Send();
            mSendTimer = 0;
        }
    }
    // The test is strict because a change is stamped with the last number already sent. A change
    // made at 7 first travels in packet 8, so only an acknowledgement of 8 or more proves its
    // arrival.
    if (mDoneSending && mMyChangeSeq < mTheirAck && mTheyAreDoneSending) {
        if (!mSnoozing) {
            gLogManager.Log("RCS:: Looks like we're in sync... Starting to Sleep!\n");
            // One last packet carries our newest acknowledgement; the peer needs it to reach the
            // same state, as we stop sending now.
            Send();
        }
        mSnoozing = true;
    }
}

// The header fills bytes 0 to 15 and the record starts at 16. Clearing the buffer first gives the
// gaps between fields a fixed value.
void RemoteCharSelect2::EncodePacket(const Packet& p, uint8_t* packet) {
    std::memset(packet, 0, kPacketBytes);
    Put32(packet + 0, p.sequence);
    Put32(packet + 4, p.ack);
    Put32(packet + 8, p.session);
    // Zero tells the reader that the numbers are stored low byte first, as Put32 writes them.
    packet[12] = 0;
    packet[13] = p.doneSending ? 1 : 0;
    packet[14] = p.hangUp ? 1 : 0;
    const SyncData& mine = p.record;
    packet[16] = mine.status;
    Put32(packet + 20, mine.selectState);
    // The three blocks start at 24, 60 and 96 and end where worldIndex begins, at 132.
    for (int m = 0; m < 3; ++m) {
        WriteBlock(packet + 24 + m * 36, mine.team[m]);
    }
    Put32(packet + 132, static_cast<uint32_t>(mine.worldIndex));
    Put32(packet + 136, static_cast<uint32_t>(mine.selectValue));
    packet[140] = mine.selectFlag;
    packet[141] = mine.selectDone;
    packet[142] = static_cast<uint8_t>(mine.eofChoice);
}

// Mirrors EncodePacket's offsets. Only a wrong size fails, and then out is left unchanged.
bool RemoteCharSelect2::DecodePacket(const uint8_t* packet, size_t size, Packet* out) {
    if (size != kPacketBytes) {
        return false;
    }
    const bool swap = packet[12] != 0;
    out->sequence = Get32(packet + 0, swap);
    out->ack = Get32(packet + 4, swap);
    out->session = Get32(packet + 8, swap);
    out->doneSending = packet[13] != 0;
    out->hangUp = packet[14] != 0;
    SyncData& theirs = out->record;
    theirs.status = packet[16];
    theirs.selectState = Get32(packet + 20, swap);
    for (int m = 0; m < 3; ++m) {
        theirs.team[m] = ReadBlock(packet + 24 + m * 36, swap);
    }
    theirs.worldIndex = static_cast<int32_t>(Get32(packet + 132, swap));
    theirs.selectValue = static_cast<int32_t>(Get32(packet + 136, swap));
    theirs.selectFlag = packet[140];
    theirs.selectDone = packet[141];
    theirs.eofChoice = static_cast<int8_t>(packet[142]);
    return true;
}

// Checks session and then sequence before the peer's state is taken over. The timeout count is
// reset first, so even a packet refused below holds off the timeout.
void RemoteCharSelect2::Receive(const uint8_t* data) {
    Packet packet;
    DecodePacket(data, kPacketBytes, &packet);
    // Read before the flag is set, so the hang-up test at the end can tell a first packet from
    // later ones.
    const bool hadFirst = mFirstPacketReceived;
    mTimeoutCount = 0;
    mFirstPacketReceived = true;
    const uint32_t seq = packet.sequence;
    const uint32_t ack = packet.ack;
    const uint32_t session = packet.session;
    // Zero means the peer's session is not known yet. The first id that is not on the old list is
    // adopted, and from then on a plain comparison is enough, so the list is cleared.
    if (mTheirSessionId == 0) {
        if (std::find(mOldSessionIds.begin(), mOldSessionIds.end(), session) !=
            mOldSessionIds.end()) {
            gLogManager.Log("RCS:: Recv'ed OLD UID PACKET! %u vs %u\n", session, mTheirSessionId);
            gLogManager.Log("RCS:: Skipping this packet because of bad UID match! %u\n", session);
            return;
        }
        mTheirSessionId = session;
        mOldSessionIds.clear();
    } else if (mTheirSessionId != session) {
        gLogManager.Log("RCS:: Recv'ed mismatched UID! Expected:%u Actual:%u\n", mTheirSessionId,
                        session);
        return;
    }
    // Send counts up from 1 before sending, so a session's first packet is number 2, and a start
    // at 2 to 5 is accepted.
    if (mLastRecvSeq == 0 && seq > 5) {
        gLogManager.Log("RCS:: Recv'ed huge jump in packet! %u %u\n", seq, mLastRecvSeq);
        return;
    }
    // An acknowledgement above our last number cannot refer to a packet of this session.
    if (ack > mSendSeq) {
        gLogManager.Log("RCS:: Recv'ed packet from the future! %u %u\n", ack, mSendSeq);
        return;
    }
    // Also drops duplicates. Each packet holds the full record, so skipping an older one loses
    // nothing.
    if (seq <= mLastRecvSeq) {
        gLogManager.Log("RCS:: Recv'ed out of order packet! %u %u\n", seq, mLastRecvSeq);
        return;
    }
    mLastRecvSeq = seq;
    mTheirAck = ack;
    const bool done = packet.doneSending;
    if (done && !mTheyAreDoneSending) {
        gLogManager.Log("RCS:: They are done sending\n");
    }
    mTheyAreDoneSending = done;
    mTheirState = packet.record;
    // The peer has started on new data, so we wake, clear our own finished record and begin
    // sending again.
    if (!done && mSnoozing) {
        mMyState = SyncData();
        mDoneSending = false;
        mSnoozing = false;
    }
    // A hang-up flag in a session's first packet belongs to the previous session.
    if (packet.hangUp && hadFirst) {
        gLogManager.Log("Recv'ed a Hangup Packet from the other side. Killing the Socket!\n");
        KillSocket();
    }
}

void RemoteCharSelect2::Send() {
    // Raised before use, so a change stamped with the old value is first carried by this packet.
    ++mSendSeq;
    Packet fields;
    fields.sequence = mSendSeq;
    fields.ack = mLastRecvSeq;
    fields.session = mMySessionId;
    fields.doneSending = mDoneSending;
    fields.hangUp = mHangUpFlag;
    fields.record = mMyState;
    uint8_t packet[kPacketBytes];
    EncodePacket(fields, packet);
    ISteamNetworking* net = SteamNetworking();
    if (net == nullptr) {
        return;
    }
    const CSteamID opponent(mOpponentId);
    if (!opponent.IsValid()) {
        gLogManager.Log("RCS2: Steam id is invalid!\n");
        gLogManager.Log("HangUp call from: RCS2 2 - Invalid Steam ID\n");
        // Closing packets are skipped because HangUp would send them through this method and meet
        // the same invalid id.
        HangUp(true, true);
        return;
    }
    net->SendP2PPacket(opponent, packet, kPacketBytes, k_EP2PSendUnreliable, kChannel);
}

// Each call withdraws an earlier DoneSending, even when the record is unchanged, so DoneSending
// must follow the last update.
void RemoteCharSelect2::UpdateMyState(const SyncData& mine) {
    if (mine != mMyState) {
        mMyState = mine;
        mMyChangeSeq = mSendSeq;
    }
    if (mSnoozing) {
        gLogManager.Log("\nRC:: Waking up from Snooze because client app gave us new data!");
        // The finished record belongs to the round that just ended; clearing it keeps it from
        // being read as the peer's answer to the new data.
        if (mTheyAreDoneSending) {
            mTheirState = SyncData();
        }
    }
    mSnoozing = false;
    mDoneSending = false;
}

// Leaves the caller's record as it was until a packet has arrived in this session.
void RemoteCharSelect2::GetRemoteState(SyncData* theirs) const {
    if (mFirstPacketReceived) {
        *theirs = mTheirState;
    }
}

void RemoteCharSelect2::DoneSending() {
    gLogManager.Log("RCS:: Done Sending called!\n");
    mDoneSending = true;
    // Stamped like a change, so snoozing also waits until the peer has acknowledged a packet
    // carrying the done flag.
    mMyChangeSeq = mSendSeq;
}

void RemoteCharSelect2::GetSteamSockets(unsigned& listenSocket, unsigned& connectSocket) const {
    listenSocket = mListenSocket;
    connectSocket = mConnectionSocket;
}

void RemoteCharSelect2::CreateSteamSockets(const CSteamID& opponent) {
    ISteamNetworking* net = SteamNetworking();
    if (net == nullptr) {
        return;
    }
    // Sockets of an earlier match would stay open and answer for the wrong opponent.
    KillSteamSockets();
    mConnectionSocket =
        net->CreateP2PConnectionSocket(opponent, kSocketVirtualPort, kSocketTimeoutSeconds, true);
    mListenSocket = net->CreateListenSocket(kSocketVirtualPort, 0, 0, true);
    // The platform names a failed socket 0; the link's "none" is all bits set.
    if (mConnectionSocket == k_HSNetSocketInvalid) {
        mConnectionSocket = kNoSocket;
    }
    if (mListenSocket == k_HSNetSocketInvalid) {
        mListenSocket = kNoSocket;
    }
    mListenSocketConnected = false;
    mConnectionSocketConnected = false;
    mBadNetworking = false;
    // Starts the grace period that CheckSockets waits out before it judges the new sockets.
    mSocketsCreatedTime = Now();
}

// Can be called repeatedly: each handle is set to kNoSocket once dropped, and a handle without a
// socket is passed over.
void RemoteCharSelect2::KillSteamSockets() {
    ISteamNetworking* net = SteamNetworking();
    if (mConnectionSocket != kNoSocket) {
        if (net != nullptr) {
            net->DestroySocket(mConnectionSocket, false);
        }
        mConnectionSocket = kNoSocket;
    }
    if (mListenSocket != kNoSocket) {
        if (net != nullptr) {
            net->DestroyListenSocket(mListenSocket, false);
        }
        mListenSocket = kNoSocket;
    }
}

// Setting mBadNetworking also stops CheckSockets from testing again until CreateSteamSockets makes
// a new pair.
void RemoteCharSelect2::SteamSocketDisconnected() {
    gLogManager.Log("RCS2: Steam socket disconnected!\n");
    mBadNetworking = true;
    RollbackSession& session = RollbackSession::Get();
    if (session.Exists()) {
        session.SetP2PConnectionMode(true);
    }
    KillSteamSockets();
}

// Acts only while both sockets exist, at least one has not reported a connection, and more than
// kSocketCheckMs has passed since their creation.
void RemoteCharSelect2::CheckSockets() {
    if (mConnectionSocket == kNoSocket || mListenSocket == kNoSocket || mBadNetworking ||
        (mListenSocketConnected && mConnectionSocketConnected) ||
        Now() - mSocketsCreatedTime <= kSocketCheckMs) {
        return;
    }
    ISteamNetworking* net = SteamNetworking();
    if (net == nullptr) {
        return;
    }
    uint32 size = 0;
    SNetSocket_t accepted = k_HSNetSocketInvalid;
    net->IsDataAvailable(mListenSocket, &size, &accepted);
    if (net->GetSocketConnectionType(mConnectionSocket) ==
            k_ESNetSocketConnectionTypeNotConnected ||
        net->GetSocketConnectionType(accepted) == k_ESNetSocketConnectionTypeNotConnected) {
        gLogManager.Log("RCS:: INSANITY CHECK! SOCKET DISCONNECTING!\n");
        SteamSocketDisconnected();
    }
}

void RemoteCharSelect2::OnSocketStatusCallback(SocketStatusCallback_t* report) {
    gLogManager.Log(
        "RCS2: OnSocketStatusCallback: outSocket: %u, listenSocket: %u, SteamID: %llu, state: "
        "%d\n",
        report->m_hSocket, report->m_hListenSocket,
        static_cast<unsigned long long>(report->m_steamIDRemote.ConvertToUint64()),
        report->m_eSNetSocketState);
    const int state = report->m_eSNetSocketState;
    // A connection socket's reports name no listen socket (0), which is never ours.
    const bool ours = (mListenSocket != kNoSocket && report->m_hListenSocket == mListenSocket) ||
                      (mConnectionSocket != kNoSocket && report->m_hSocket == mConnectionSocket);
    if (mListenSocket != kNoSocket && report->m_hListenSocket == mListenSocket) {
        if (state == k_ESNetSocketStateConnected) {
            mListenSocketConnected = true;
        }
    } else if (mConnectionSocket != kNoSocket && report->m_hSocket == mConnectionSocket) {
        if (state == k_ESNetSocketStateConnected) {
            mConnectionSocketConnected = true;
        }
    }
    // A state above 22 is handled as a disconnect, but only after an initiated report has been
    // seen; before that it is just logged.
    if (ours && state > 22) {
        if (mSocketInitiated) {
            gLogManager.Log("RCS2: OnSocketStatusCallback, got disconnect status %d\n", state);
            mBadNetworking = true;
            RollbackSession& session = RollbackSession::Get();
            if (session.Exists()) {
                session.SetP2PConnectionMode(true);
            }
            KillSteamSockets();
        } else {
            gLogManager.Log("RCS2: KillCheck FAILED on %d. I wonder if the match goes on...\n",
                            state);
        }
    }
    if (state == k_ESNetSocketStateInitiated) {
        mSocketInitiated = true;
    }
}

// An existing rollback session decides the answer; the link's own flag counts only without one.
bool RemoteCharSelect2::IsUsingBadNetworking() const {
    RollbackSession& session = RollbackSession::Get();
    if (session.Exists()) {
        return session.IsUsingP2PConnectionMode();
    }
    return mBadNetworking;
}

// Asks the platform only once the link has fallen back, and answers false when the session state
// cannot be read.
bool RemoteCharSelect2::IsUsingP2PPacketRelay() const {
    if (!mBadNetworking) {
        return false;
    }
    ISteamNetworking* net = SteamNetworking();
    P2PSessionState_t state;
    if (net == nullptr || !net->GetP2PSessionState(CSteamID(mOpponentId), &state)) {
        return false;
    }
    return state.m_bUsingRelay != 0;
}

void RemoteCharSelect2::CloseLink() {
    ISteamNetworking* net = SteamNetworking();
    if (net == nullptr) {
        return;
    }
    // The channel must be closed before the next line forgets whose it is.
    net->CloseP2PChannelWithUser(CSteamID(mOpponentId), kChannel);
    mOpponentId = 0;
    KillSteamSockets();
    mLinkLive = false;
    mSocketInitiated = false;
}

// mHungUp is set even without a live link, so the hang-up is recorded either way.
void RemoteCharSelect2::HangUp(bool skipClosingPackets, bool) {
    mHungUp = true;
    gLogManager.Log("RCS:: HangUp()\n");
    if (!mLinkLive) {
        gLogManager.Log("RCS:: HangUp() - Not Connected. Early Out.\n");
        return;
    }
    mHangUpFlag = true;
    if (!skipClosingPackets) {
        // The channel is unreliable, so the hang-up flag goes out twice, each time under a new
        // sequence number. This must precede CloseLink, which clears the opponent's id.
        for (int i = 0; i < 2; ++i) {
            Send();
            gLogManager.Log("RCS:: KILL PACKETS:%u\n", mSendSeq);
        }
    }
    CloseLink();
}

// Used when the peer has hung up: the link closes without closing packets, as the other side
// already knows.
void RemoteCharSelect2::KillSocket() {
    gLogManager.Log("RCS:: Killing Socket\n");
    mHungUp = true;
    CloseLink();
}
