/*
 * Runs the protocol with one peer: a handshake of several round trips, then inputs,
 * acknowledgements, quality reports and keep-alives until a disconnect. Init comes first, since
 * sending, receiving and polling do nothing while mUdp is null; Synchronize then starts the
 * handshake. Outgoing messages go through SendMsg into a ring that PumpSendQueue drains, arriving
 * ones enter at OnMsg, and OnLoopPoll drives the timers. What the owner must learn waits as events
 * for GetEvent. Inputs stay pending until the peer acknowledges them.
 */
#include "Libraries/ggpo/src/source/UdpProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/InputCoder.h"
#include "Libraries/ggpo/src/source/Poll.h"
#include "Libraries/ggpo/src/source/Udp.h"

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

constexpr uint32_t kSyncFirstRetryMs = 500;
// Not slower after the first reply: a peer that has finished its own handshake counts the
// requests as the only sign of life and drops a peer silent for 5 s, which two lost requests at
// 2 s apart would already exceed.
constexpr uint32_t kSyncRetryMs = 500;
// Counted from the last reply, not from the start of the handshake, so a slow handshake that still
// gets answers goes on.
constexpr uint32_t kSyncGiveUpMs = 30000;
constexpr uint32_t kRunningRetryMs = 200;
constexpr uint32_t kQualityReportMs = 1000;
constexpr uint32_t kNetworkStatsMs = 1000;
constexpr uint32_t kKeepAliveMs = 200;
constexpr uint32_t kShutdownMs = 5000;
constexpr int kUdpHeaderBytes = 28;
constexpr int kSpectatorAheadLimit = 98;
constexpr uint32_t kMaxRoundTripMs = 60000;

// now is later than `time` (wrapping).
bool After(uint32_t now, uint32_t when) {
    // The unsigned difference read as signed survives the clock's wrap: now 5 and when 0xFFFFFFFB
    // differ by 10, so now is later. Equal times answer false, and the two must lie less than 2^31
    // ms (about 24 days) apart.
    return static_cast<int32_t>(now - when) > 0;
}

// An unset variable and text that does not start with a number both give 0, which leaves the
// setting off.
int ReadSetting(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : 0;
}

}  // namespace

// A negative delay becomes 0, and 0 makes PumpSendQueue skip its jitter, which would otherwise
// take a remainder by zero.
UdpProtocol::UdpProtocol()
    : mSendLatency(std::max(0, ReadSetting("ggpo.network.delay"))),
      mOopPercent(ReadSetting("ggpo.oop.percent")) {
    for (UdpMsg::connect_status& status : mPeerConnectStatus) {
        status = UdpMsg::connect_status{};
    }
    mLastReceivedInput.init(-1, nullptr, 1);
    mLastSentInput.init(-1, nullptr, 1);
    mLastAckedInput.init(-1, nullptr, 1);
}

UdpProtocol::~UdpProtocol() {
    // A spectator gets the rest of what it was owed before the endpoint goes away.
    if (mUdp != nullptr && mFramesPerMessage > 0 && mCurrentState != Disconnected &&
        !mReceiveOnly) {
        // Bounds the final flush in case a call reports more to send without getting any further.
        // The Udp object must still be alive here, so it has to outlive its endpoints.
        int guard = kPendingOutputSize;
        while (SendPendingOutput() && --guard > 0) {
        }
    }
    mSendCount = 0;
}

bool UdpProtocol::Init(Udp* udp, Poll* poll, int queue, uint64_t peer_user_id, uint32_t socket,
                       const UdpMsg::connect_status* status, int input_size) {
    // Registration comes first: when the poll table is full, mUdp stays unset and the endpoint
    // remains inert.
    if (!poll->RegisterLoop(this)) {
        return false;
    }
    mUdp = udp;
    mQueue = queue;
    mLocalConnectStatus = status;
    mPeerUserId = peer_user_id;
    mInputSize = input_size;
    if (socket != Udp::kNoSocket) {
        mUdp->SetSocket(socket);
    }
    // Zero is avoided because the peer reads a stored magic of 0 as "not known yet" in
    // OnSyncRequest.
    do {
        mMagicNumber = static_cast<uint16_t>(GGPOHost::Random());
    } while (mMagicNumber == 0);
    return true;
}

void UdpProtocol::Synchronize() {
    if (mUdp == nullptr) {
        return;
    }
    mCurrentState = Syncing;
    mSync.roundtrips_remaining = kNumSyncPackets;
    SendSyncRequest();
    mSync.last_reply_time = GGPOHost::NowMs();
}

bool UdpProtocol::HandlesMsg(const CSteamID& from) const {
    // User id 0 names nobody: an address that was no number, or a sender the platform could not
    // name.
    return mUdp != nullptr && mPeerUserId != 0 && from.ConvertToUint64() == mPeerUserId;
}

void UdpProtocol::SendSyncRequest() {
    // Each request replaces the number OnSyncReply compares with, so after a retry a reply to the
    // earlier request no longer counts as a round trip.
    mSync.random = static_cast<uint32_t>(GGPOHost::Random()) & 0xFFFF;
    UdpMsg msg(UdpMsg::SyncRequest);
    msg.sync_request.random_request = mSync.random;
    SendMsg(&msg);
    mLastSyncRequestTime = mLastSendTime;
}

// The message is stamped and turned into bytes at once, so callers may pass a local or reuse
// theirs as soon as this returns. Without simulated latency the PumpSendQueue call at the end
// sends it immediately; otherwise it waits in the ring for a later poll.
void UdpProtocol::SendMsg(UdpMsg* msg) {
    if (mUdp == nullptr) {
        return;
    }
    ++mPacketsSent;
    mBytesSent += msg->PacketSize();
    mLastSendTime = GGPOHost::NowMs();
    msg->magic = mMagicNumber;
    msg->sequence_number = mNextSendSeq++;
    if (mSendCount == kQueueSize) {
        // Only a huge simulated latency backs the queue up this far: send the oldest now.
        const int latency = mSendLatency;
        mSendLatency = 0;
        QueueEntry& oldest = mSendQueue[static_cast<size_t>(mSendHead)];
        mUdp->SendTo(oldest.bytes.data(), oldest.size, CSteamID(oldest.destination));
        mSendHead = (mSendHead + 1) % kQueueSize;
        --mSendCount;
        mSendLatency = latency;
    }
    QueueEntry& entry = mSendQueue[static_cast<size_t>((mSendHead + mSendCount) % kQueueSize)];
    entry.bytes.resize(static_cast<size_t>(UdpMsg::kMaxSize));
    entry.size = msg->Write(entry.bytes.data(), UdpMsg::kMaxSize);
    entry.queue_time = mLastSendTime;
    entry.destination = mPeerUserId;
    ++mSendCount;
    PumpSendQueue();
}

void UdpProtocol::PumpSendQueue() {
    while (mSendCount > 0 && mUdp != nullptr) {
        QueueEntry& entry = mSendQueue[static_cast<size_t>(mSendHead)];
        if (mSendLatency != 0) {
            // The wait is two thirds of the latency plus a random part of up to a third: a latency
            // of 90 gives 60 + (0..89) / 3, so 60 to 89 ms. It is drawn again on each attempt.
            const int jitter = mSendLatency * 2 / 3 + (GGPOHost::Random() % mSendLatency) / 3;
            // Stopping at the first entry that is not due keeps the messages in order, even if a
            // later one would have drawn a shorter wait.
            if (After(entry.queue_time + static_cast<uint32_t>(jitter), GGPOHost::NowMs())) {
                break;
            }
        }
        // Size 0 means Write refused the message; it leaves the queue without being sent.
        if (entry.size > 0) {
            mUdp->SendTo(entry.bytes.data(), entry.size, CSteamID(entry.destination));
        }
        mSendHead = (mSendHead + 1) % kQueueSize;
        --mSendCount;
    }
}

// When the ring is full the new event is lost and counted, and the waiting ones stay. OnInput
// holds back kReservedEvents places so that a burst of inputs cannot crowd out connection events.
void UdpProtocol::QueueEvent(const Event& event) {
    if (mEventCount == kQueueSize) {
        ++mDroppedEvents;
        return;
    }
    mEvents[static_cast<size_t>((mEventHead + mEventCount) % kQueueSize)] = event;
    ++mEventCount;
}

bool UdpProtocol::GetEvent(Event* event) {
    if (mEventCount == 0) {
        return false;
    }
    *event = mEvents[static_cast<size_t>(mEventHead)];
    mEventHead = (mEventHead + 1) % kQueueSize;
    --mEventCount;
    return true;
}

// No event is queued here; the owner is told only of disconnects noticed from the peer's side or
// by a timer. The transport stays attached for 5 s, so SendInput can still send messages with
// disconnect_requested set, until OnLoopPoll clears mUdp.
void UdpProtocol::Disconnect() {
    mCurrentState = Disconnected;
    mShutdownTimeout = GGPOHost::NowMs() + kShutdownMs;
}

// Answers whether the peer still counts player `id` as connected. An id outside the four carried
// records answers true with frame -1, the same as a player nothing is known about.
bool UdpProtocol::GetPeerConnectStatus(int id, int* frame) const {
    if (id < 0 || id >= UdpMsg::kMaxPlayers) {
        *frame = -1;
        return true;
    }
    *frame = mPeerConnectStatus[id].last_frame;
    return !mPeerConnectStatus[id].disconnected;
}

void UdpProtocol::SetLocalFrameNumber(int local_frame) {
    mLocalFrame = local_frame;
    // Estimates the peer's present frame from its last input plus the round trip at 60 frames a
    // second. With last input 100, a round trip of 100 ms and local frame 103 this is 100 + 6 -
    // 103 = 3, so this side is 3 frames behind. The division truncates: 16 ms adds no frame, 17 ms
    // adds one.
    mLocalFrameAdvantage = mLastReceivedInput.frame + mRoundTripTime * 60 / 1000 - local_frame;
}

int UdpProtocol::RecommendFrameDelay() const {
    return mTimeSync.recommend_frame_wait_duration(false);
}

void UdpProtocol::GetNetworkStats(GGPONetworkStats* stats) const {
    stats->pending_output_count = mPendingCount;
    stats->round_trip_ms = mRoundTripTime;
    stats->kbytes_per_second_sent = mKbpsSent;
    stats->local_frame_advantage = mLocalFrameAdvantage;
    stats->remote_frame_advantage = mRemoteFrameAdvantage;
}

void UdpProtocol::PushPending(const GameInput& input) {
    if (mCurrentState != Running) {
        return;
    }
    mTimeSync.advance_frame(input, mLocalFrameAdvantage, mRemoteFrameAdvantage);
    // The ring is never filled completely. Getting here means the peer has left all those inputs
    // unacknowledged, so the endpoint gives up instead of overwriting inputs the peer may still
    // lack.
    if (mPendingCount >= kPendingOutputSize - 1) {
        Disconnect();
        return;
    }
    mPendingOutput[static_cast<size_t>((mPendingHead + mPendingCount) % kPendingOutputSize)] =
        input;
    ++mPendingCount;
}

void UdpProtocol::SendInput(const GameInput& input) {
    if (mReceiveOnly || mUdp == nullptr) {
        return;
    }
    PushPending(input);
    SendPendingOutput();
}

// Queues without sending, so several inputs can be gathered and then leave together through
// SendPendingOutput.
void UdpProtocol::AddPendingInput(const GameInput& input) {
    if (mReceiveOnly || mUdp == nullptr) {
        return;
    }
    PushPending(input);
}

// For a player, each message repeats every unacknowledged input that fits, coded from the last
// acknowledged one, so the next message makes up for a lost one. With mFramesPerMessage set, each
// input is sent once, in batches coded from the last sent one, which relies on delivery being
// reliable and in order. True means pending inputs are left that another call may send.
bool UdpProtocol::SendPendingOutput() {
    if (mReceiveOnly) {
        return false;
    }
    UdpMsg& msg = mOut;
    msg = UdpMsg(UdpMsg::Input);
    int start = 0;
    int end = mPendingCount;
    bool remaining = false;
    const GameInput* reference = &mLastAckedInput;
    if (mFramesPerMessage > 0) {
        // The receiver is never sent more than 98 frames past its last acknowledgement. With frame
        // 100 acknowledged the limit is 198: after frame 195 a batch of 10 is cut to 196..198, and
        // after 198 nothing more goes until an acknowledgement arrives.
        const int limit = mLastAckedInput.frame + kSpectatorAheadLimit;
        start = -1;
        int limit_index = -1;
        if (mLastSentFrame < limit) {
            for (int i = 0; i < mPendingCount; ++i) {
                const int frame =
                    mPendingOutput[static_cast<size_t>((mPendingHead + i) % kPendingOutputSize)]
                        .frame;
                if (frame == mLastSentFrame + 1 && start < 0) {
                    start = i;
                }
                if (frame == limit) {
                    limit_index = i;
                    break;
                }
            }
        }
        // With nothing to send the range is empty, but the message still goes out, because it also
        // carries the acknowledgement and the connect records.
        if (start < 0) {
            start = 0;
            end = 0;
        } else {
            end = std::min(start + mFramesPerMessage,
                           limit_index >= 0 ? limit_index + 1 : mPendingCount);
            reference = &mLastSentInput;
        }
    }
    GameInput previous = *reference;
    int sent = start;
    for (int i = start; i < end; ++i) {
        const GameInput& input =
            mPendingOutput[static_cast<size_t>((mPendingHead + i) % kPendingOutputSize)];
        const uint16_t bits_before = msg.input.num_bits;
        // What a receiver can read back must fit its 4096-byte buffer.
        if (!InputCoder::Encode(previous, input, &msg) || msg.PacketSize() > Udp::kReadCapacity) {
            // Restoring the bit count takes back the input that did not fit, so the receiver never
            // sees part of one. It stays pending along with those after it.
            msg.input.num_bits = bits_before;
            break;
        }
        previous = input;
        mLastSentInput = input;
        mLastSentFrame = input.frame;
        sent = i + 1;
    }
    msg.input.ack_frame = mLastReceivedInput.frame;
    msg.input.disconnect_requested = mCurrentState == Disconnected;
    for (int i = 0; i < UdpMsg::kMaxPlayers; ++i) {
        msg.input.peer_connect_status[i] = mLocalConnectStatus != nullptr
                                               ? mLocalConnectStatus[i]
                                               : UdpMsg::connect_status{false, 0};
    }
    SendMsg(&msg);
    if (mFramesPerMessage > 0) {
        // An empty range answers false, which ends the destructor's loop once the limit is reached
        // even though inputs are still pending.
        remaining = end > start && sent < mPendingCount;
    } else {
        remaining = sent < mPendingCount && sent > start;
    }
    return remaining;
}

void UdpProtocol::SendInputAck() {
    if (mLastAckFrame == mLastReceivedInput.frame) {
        return;
    }
    UdpMsg msg(UdpMsg::InputAck);
    msg.input_ack.ack_frame = mLastReceivedInput.frame;
    mLastAckFrame = mLastReceivedInput.frame;
    SendMsg(&msg);
}

// Releases inputs before `ack_frame` and keeps that frame itself. With frames 10..14 pending, 13
// drops 10, 11 and 12 and makes 12 the new coding reference; 15 drops all five, and 16 is ignored.
void UdpProtocol::DropAcked(int ack_frame) {
    // A peer can only acknowledge what was sent: anything later is not a real peer's answer and
    // would throw away inputs it never received.
    if (mPendingCount > 0 &&
        ack_frame > mPendingOutput[static_cast<size_t>((mPendingHead + mPendingCount - 1) %
                                                       kPendingOutputSize)]
                            .frame +
                        1) {
        return;
    }
    while (mPendingCount > 0) {
        const GameInput& oldest = mPendingOutput[static_cast<size_t>(mPendingHead)];
        if (oldest.frame >= ack_frame) {
            break;
        }
        mLastAckedInput = oldest;
        mPendingHead = (mPendingHead + 1) % kPendingOutputSize;
        --mPendingCount;
    }
}

void UdpProtocol::OnMsg(const UdpMsg& msg, int) {
    if (mUdp == nullptr) {
        return;
    }
    // Sync messages skip the magic check because the peer's magic is only learned when the
    // handshake completes; until then other message types do not match and are dropped.
    if (msg.type != UdpMsg::SyncRequest && msg.type != UdpMsg::SyncReply) {
        if (msg.magic != mRemoteMagicNumber) {
            return;
        }
        // The 16-bit difference to the last accepted number tells old from new across the wrap.
        // After 65535, number 2 gives 3 and passes; after 5, number 3 gives 65534 and is dropped
        // as late. A repeat gives 0 and passes.
        const uint16_t skipped = static_cast<uint16_t>(msg.sequence_number - mNextRecvSeq);
        if (skipped > 32768) {
            return;
        }
    }
    mNextRecvSeq = msg.sequence_number;
    bool handled = false;
    switch (msg.type) {
        case UdpMsg::Invalid:
            handled = OnInvalid(msg);
            break;
        case UdpMsg::SyncRequest:
            handled = OnSyncRequest(msg);
            break;
        case UdpMsg::SyncReply:
            handled = OnSyncReply(msg);
            break;
        case UdpMsg::Input:
            handled = OnInput(msg);
            break;
        case UdpMsg::QualityReport:
            handled = OnQualityReport(msg);
            break;
        case UdpMsg::QualityReply:
            handled = OnQualityReply(msg);
            break;
        case UdpMsg::KeepAlive:
            handled = OnKeepAlive(msg);
            break;
        case UdpMsg::InputAck:
            handled = OnInputAck(msg);
            break;
        default:
            return;
    }
    // Only handled messages refresh mLastRecvTime, the clock of the disconnect timers. The first
    // one after an interruption notice also queues NetworkResumed and re-arms the notice.
    if (handled) {
        mLastRecvTime = GGPOHost::NowMs();
        if (mDisconnectNotifySent && mCurrentState == Running) {
            Event event;
            event.type = Event::NetworkResumed;
            QueueEvent(event);
            mDisconnectNotifySent = false;
        }
    }
}

bool UdpProtocol::OnInvalid(const UdpMsg&) {
    return false;
}

// Answered in any state, because the peer may still be finishing its handshake after ours is done.
// Once a magic is known, requests with another one are refused and do not count as a sign of life.
bool UdpProtocol::OnSyncRequest(const UdpMsg& msg) {
    if (mRemoteMagicNumber != 0 && msg.magic != mRemoteMagicNumber) {
        return false;
    }
    UdpMsg reply(UdpMsg::SyncReply);
    reply.sync_reply.random_reply = msg.sync_request.random_request;
    SendMsg(&reply);
    return true;
}

bool UdpProtocol::OnSyncReply(const UdpMsg& msg) {
    // A late reply after the handshake moves nothing on, but counts as a sign of life when it
    // comes from the known peer.
    if (mCurrentState != Syncing) {
        return msg.magic == mRemoteMagicNumber;
    }
    mSync.last_reply_time = GGPOHost::NowMs();
    if (msg.sync_reply.random_reply != mSync.random) {
        return false;
    }
    if (!mConnected) {
        Event event;
        event.type = Event::Connected;
        QueueEvent(event);
        mConnected = true;
    }
    // If kNumSyncPackets is 5, the first four matching replies report counts 1 to 4 and each send
    // the next request at once; the fifth reports Synchronized instead. Adopting the magic there
    // is what lets OnMsg accept the peer's other messages.
    if (--mSync.roundtrips_remaining == 0) {
        Event event;
        event.type = Event::Synchronized;
        QueueEvent(event);
        mCurrentState = Running;
        mLastReceivedInput.frame = -1;
        mRemoteMagicNumber = msg.magic;
    } else {
        Event event;
        event.type = Event::Synchronizing;
        event.synchronizing.total = kNumSyncPackets;
        event.synchronizing.count = kNumSyncPackets - static_cast<int>(mSync.roundtrips_remaining);
        QueueEvent(event);
        SendSyncRequest();
    }
    return true;
}

// Called by the decoder for each new input, with the endpoint as context. The flag it sets tells
// OnInput that the message brought something new.
void UdpProtocol::OnDecodedInput(void* context, const GameInput& input) {
    auto* self = static_cast<UdpProtocol*>(context);
    self->mLastInputPacketRecvTime = GGPOHost::NowMs();
    Event event;
    event.type = Event::Input;
    event.input = input;
    self->QueueEvent(event);
    self->mQueuedInputEvent = true;
}

bool UdpProtocol::OnInput(const UdpMsg& msg) {
    const UdpMsg::InputBody& body = msg.input;
    if (body.disconnect_requested && mCurrentState != Disconnected && !mDisconnectEventSent) {
        Event event;
        event.type = Event::Disconnected;
        QueueEvent(event);
        mDisconnectEventSent = true;
    }
    mQueuedInputEvent = false;
    if (body.num_bits > 0) {
        // Inputs are only taken once the handshake chose the reference both sides start from.
        // Only as many new inputs as the event queue can still report: one taken in and not
        // reported would be lost to the owner for good. The peer repeats the rest, unacknowledged.
        const int room = std::max(0, kQueueSize - kReservedEvents - mEventCount);
        const MsgRefusal refusal =
            mCurrentState == Syncing
                ? MsgRefusal::None
                : InputCoder::Decode(msg, mInputSize, mLocalFrame, &mLastReceivedInput,
                                     &OnDecodedInput, this, room);
        mRefusals.Count(refusal);
        if (refusal != MsgRefusal::None) {
            // Leaving here means a refused message changes neither the connect records nor the
            // pending inputs, and does not refresh the receive time.
            return false;
        }
    }
    // Records only move forward: a disconnect sticks and last_frame never falls, so a known frame
    // of 40 stays 40 when a message says 38.
    if (mQueuedInputEvent && !body.disconnect_requested) {
        for (int i = 0; i < UdpMsg::kMaxPlayers; ++i) {
            mPeerConnectStatus[i].disconnected =
                mPeerConnectStatus[i].disconnected || body.peer_connect_status[i].disconnected;
            mPeerConnectStatus[i].last_frame =
                std::max(mPeerConnectStatus[i].last_frame, body.peer_connect_status[i].last_frame);
        }
    }
    // Done even for a message without inputs, so one that only carries an acknowledgement still
    // frees pending entries.
    DropAcked(body.ack_frame);
    return true;
}

bool UdpProtocol::OnInputAck(const UdpMsg& msg) {
    mLastInputPacketRecvTime = GGPOHost::NowMs();
    DropAcked(msg.input_ack.ack_frame);
    mLastAckFrame = msg.input_ack.ack_frame;
    return true;
}

bool UdpProtocol::OnQualityReport(const UdpMsg& msg) {
    UdpMsg reply(UdpMsg::QualityReply);
    // The ping goes back unchanged, so the sender measures the round trip on its own clock and the
    // two clocks need not agree.
    reply.quality_reply.pong = msg.quality_report.ping;
    SendMsg(&reply);
    mRemoteFrameAdvantage = msg.quality_report.frame_advantage;
    return true;
}

bool UdpProtocol::OnQualityReply(const UdpMsg& msg) {
    // The pong is our own ping echoed; one from the future or from long ago is not.
    const uint32_t round_trip = GGPOHost::NowMs() - msg.quality_reply.pong;
    if (round_trip <= kMaxRoundTripMs) {
        mRoundTripTime = static_cast<int>(round_trip);
    }
    return true;
}

bool UdpProtocol::OnKeepAlive(const UdpMsg&) {
    return true;
}

// The first call only starts the clock. Later ones average over the whole time since then: 20000
// bytes in 100 packets over 10 s give (20000 + 2800) / 10 / 1024 = 2. Less than a full second is
// skipped, which avoids dividing by zero.
void UdpProtocol::UpdateNetworkStats() {
    const uint32_t now = GGPOHost::NowMs();
    if (mStatsStartTime == 0) {
        mStatsStartTime = now;
        mKbpsSent = 0;
        return;
    }
    const int seconds = static_cast<int>((now - mStatsStartTime) / 1000);
    if (seconds > 0) {
        const int64_t total = int64_t{mBytesSent} + int64_t{kUdpHeaderBytes} * mPacketsSent;
        mKbpsSent = static_cast<int>(total / seconds / 1024);
    }
}

// Sends what is due, then runs the timers of the current state. A last-time field of 0 means "not
// yet", so several of the Running steps fire on the first poll in that state.
bool UdpProtocol::OnLoopPoll(void*) {
    if (mUdp == nullptr) {
        return true;
    }
    const uint32_t now = GGPOHost::NowMs();
    PumpSendQueue();
    switch (mCurrentState) {
        case Syncing: {
            const uint32_t retry =
                mSync.roundtrips_remaining == kNumSyncPackets ? kSyncFirstRetryMs : kSyncRetryMs;
            // Timed from our own last request: our answers to the peer's requests must not hold
            // back the requests we need answered ourselves.
            if (mLastSyncRequestTime != 0 && After(now, mLastSyncRequestTime + retry)) {
                SendSyncRequest();
            }
            if (After(now, mSync.last_reply_time + kSyncGiveUpMs) && !mDisconnectEventSent) {
                Event event;
                event.type = Event::Disconnected;
                QueueEvent(event);
                mDisconnectEventSent = true;
            }
            break;
        }
        case Running: {
            // When no input or acknowledgement has come for 200 ms our own last message may have
            // been lost, so the pending inputs go out again. Setting the time here spaces the
            // repeats 200 ms apart while the peer stays silent.
            if (mLastInputPacketRecvTime == 0 ||
                After(now, mLastInputPacketRecvTime + kRunningRetryMs)) {
                if (!mReceiveOnly) {
                    SendPendingOutput();
                }
                mLastInputPacketRecvTime = now;
            }
            if (mLastQualityReportTime == 0 ||
                After(now, mLastQualityReportTime + kQualityReportMs)) {
                UdpMsg msg(UdpMsg::QualityReport);
                msg.quality_report.frame_advantage = static_cast<int8_t>(mLocalFrameAdvantage);
                msg.quality_report.ping = now;
                SendMsg(&msg);
                mLastQualityReportTime = now;
            }
            if (mLastNetworkStatsTime == 0 || After(now, mLastNetworkStatsTime + kNetworkStatsMs)) {
                UpdateNetworkStats();
                mLastNetworkStatsTime = now;
            }
            // The sends above have already moved mLastSendTime on, so a keep-alive goes out only
            // when nothing else has for 200 ms. That time may be slightly later than `now`, which
            // After answers with false.
            if (mLastSendTime != 0 && After(now, mLastSendTime + kKeepAliveMs)) {
                UdpMsg msg(UdpMsg::KeepAlive);
                SendMsg(&msg);
            }
            // Both limits run from the last handled message, and 0 switches them off. With a
            // notice at 1000 and a timeout of 5000, one second of silence queues a notice saying
            // 4000 ms remain, and five seconds queue Disconnected once. The state does not change
            // here; calling Disconnect is left to the owner.
            if (mDisconnectTimeout != 0) {
                if (mDisconnectNotifyStart != 0 && !mDisconnectNotifySent &&
                    After(now, mLastRecvTime + static_cast<uint32_t>(mDisconnectNotifyStart))) {
                    Event event;
                    event.type = Event::NetworkInterrupted;
                    event.network_interrupted.disconnect_timeout =
                        mDisconnectTimeout - mDisconnectNotifyStart;
                    QueueEvent(event);
                    mDisconnectNotifySent = true;
                }
                if (After(now, mLastRecvTime + static_cast<uint32_t>(mDisconnectTimeout)) &&
                    !mDisconnectEventSent) {
                    Event event;
                    event.type = Event::Disconnected;
                    QueueEvent(event);
                    mDisconnectEventSent = true;
                }
            }
            break;
        }
        case Disconnected:
            if (After(now, mShutdownTimeout)) {
                // From here on the endpoint neither sends nor handles messages, though the poll
                // loop keeps calling it, so the object must stay alive as long as that loop is
                // pumped.
                mUdp = nullptr;
                mShutdownTimeout = 0;
            }
            break;
    }
    return true;
}

}  // namespace ggpo
