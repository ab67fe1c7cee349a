#pragma once
// One endpoint of a session: the conversation with one remote machine (the other player, a
// spectator, or a spectator session's host). Runs the five-round-trip sync handshake, sends local
// inputs until the peer acknowledges them, decodes the peer's inputs, measures round trip and
// frame advantage, keeps the link alive and notices silence, and reports all of it as events the
// owner drains after every poll. Only messages from the peer's user id reach it (the owner checks
// HandlesMsg), only those carrying the peer's magic once the handshake is done, and only inputs
// that decode cleanly against the session's input size. Time is GGPOHost's millisecond clock,
// compared as wrapping 32-bit values. Session thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/IPollSink.h"
#include "Libraries/ggpo/src/source/MsgRefusals.h"
#include "Libraries/ggpo/src/source/TimeSync.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "platform/SteamTypes.h"

namespace ggpo {

class Poll;
class Udp;

class UdpProtocol final : public IPollSink {
public:
    static constexpr int kQueueSize = 128;
    // Event slots inputs leave free for the link's own news (disconnect, interruption).
    static constexpr int kReservedEvents = 4;
    static constexpr int kPendingOutputSize = 600;
    static constexpr int kNumSyncPackets = 5;
    static constexpr int kSpectatorFramesPerMessage = 5;

    struct Event {
        enum Type {
            Unknown = -1,
            Connected = 0,
            Synchronizing = 1,
            Synchronized = 2,
            Input = 3,
            Disconnected = 4,
            NetworkInterrupted = 5,
            NetworkResumed = 6,
        };
        Type type = Unknown;
        GameInput input;
        struct {
            int total = 0;
            int count = 0;
        } synchronizing;
        struct {
            int disconnect_timeout = 0;
        } network_interrupted;
    };

    enum State {
        Syncing = 0,
        Running = 2,
        Disconnected = 3,
    };

    // Reads "ggpo.network.delay" (and "ggpo.oop.percent", which changes nothing).
    UdpProtocol();
    ~UdpProtocol() override;
    UdpProtocol(const UdpProtocol&) = delete;
    UdpProtocol& operator=(const UdpProtocol&) = delete;

    // Binds the endpoint to `udp`, the peer `peer_user_id` and the owner's connect records
    // (the first 4 travel in every Input message); gives `socket` to the transport unless it is
    // all bits set. `input_size` is the byte count the peer's inputs must have. False, with the
    // endpoint left unbound, when the poll has no place for it.
    bool Init(Udp* udp, Poll* poll, int queue, uint64_t peer_user_id, uint32_t socket,
              const UdpMsg::connect_status* status, int input_size);
    void Synchronize();
    bool HandlesMsg(const CSteamID& from) const;
    void OnMsg(const UdpMsg& msg, int length);
    void SendInput(const GameInput& input);
    void AddPendingInput(const GameInput& input);
    void SendInputAck();
    bool GetEvent(Event* event);
    void Disconnect();
    // The peer's view of player `id`: its last frame, and whether it is still connected.
    bool GetPeerConnectStatus(int id, int* frame) const;
    void SetLocalFrameNumber(int local_frame);
    int RecommendFrameDelay() const;
    void GetNetworkStats(GGPONetworkStats* stats) const;
    void SetDisconnectTimeout(int timeout_ms) { mDisconnectTimeout = timeout_ms; }
    void SetDisconnectNotifyStart(int timeout_ms) { mDisconnectNotifyStart = timeout_ms; }
    void SetFramesPerMessage(int frames) { mFramesPerMessage = frames; }
    void SetReceiveOnly(bool on) { mReceiveOnly = on; }

    bool IsBound() const { return mUdp != nullptr; }
    bool IsRunning() const { return mCurrentState == Running && mUdp != nullptr; }
    bool IsDisconnected() const { return mCurrentState == Disconnected; }
    int GetLastReceivedFrame() const { return mLastReceivedInput.frame; }
    int GetPendingCount() const { return mPendingCount; }
    const MsgRefusals& Refusals() const { return mRefusals; }
    // Diagnostics: this endpoint's magic number and the sequence number it last accepted.
    uint16_t GetMagicNumber() const { return mMagicNumber; }
    uint16_t GetLastReceivedSequence() const { return mNextRecvSeq; }

    bool OnLoopPoll(void* cookie) override;

private:
    struct QueueEntry {
        uint32_t queue_time = 0;
        uint64_t destination = 0;
        int size = 0;
        std::vector<uint8_t> bytes;  // capacity kept for reuse
    };

    void SendMsg(UdpMsg* msg);
    void PumpSendQueue();
    void SendSyncRequest();
    bool SendPendingOutput();
    void QueueEvent(const Event& event);
    void DropAcked(int ack_frame);
    void UpdateNetworkStats();
    void PushPending(const GameInput& input);

    bool OnInvalid(const UdpMsg& msg);
    bool OnSyncRequest(const UdpMsg& msg);
    bool OnSyncReply(const UdpMsg& msg);
    bool OnInput(const UdpMsg& msg);
    bool OnInputAck(const UdpMsg& msg);
    bool OnQualityReport(const UdpMsg& msg);
    bool OnQualityReply(const UdpMsg& msg);
    bool OnKeepAlive(const UdpMsg& msg);
    static void OnDecodedInput(void* context, const GameInput& input);

    Udp* mUdp = nullptr;
    uint64_t mPeerUserId = 0;
    uint16_t mMagicNumber = 0;
    uint16_t mRemoteMagicNumber = 0;
    int mQueue = -1;
    bool mConnected = false;
    int mSendLatency = 0;
    int mOopPercent = 0;
    int mFramesPerMessage = 0;
    bool mReceiveOnly = false;
    int mInputSize = 0;
    int mLocalFrame = 0;

    std::array<QueueEntry, kQueueSize> mSendQueue;
    int mSendHead = 0;
    int mSendCount = 0;

    int mPacketsSent = 0;
    int mBytesSent = 0;
    int mKbpsSent = 0;
    uint32_t mStatsStartTime = 0;
    int mRoundTripTime = 0;

    UdpMsg::connect_status mPeerConnectStatus[UdpMsg::kMaxPlayers];
    const UdpMsg::connect_status* mLocalConnectStatus = nullptr;

    State mCurrentState = Syncing;
    // While syncing: round trips left, the request value, the last reply time. While running the
    // same slots hold the quality-report, statistics and input-receive times.
    struct {
        uint32_t roundtrips_remaining = 0;
        uint32_t random = 0;
        uint32_t last_reply_time = 0;
    } mSync;
    uint32_t& mLastQualityReportTime = mSync.roundtrips_remaining;
    uint32_t& mLastNetworkStatsTime = mSync.random;
    uint32_t& mLastInputPacketRecvTime = mSync.last_reply_time;

    int mLocalFrameAdvantage = 0;
    int mRemoteFrameAdvantage = 0;

    std::array<GameInput, kPendingOutputSize> mPendingOutput;
    int mPendingHead = 0;  // oldest
    int mPendingCount = 0;
    int mLastSentFrame = -1;
    int mLastAckFrame = -1;
    GameInput mLastReceivedInput;
    GameInput mLastSentInput;
    GameInput mLastAckedInput;

    uint32_t mLastSendTime = 0;
    uint32_t mLastSyncRequestTime = 0;
    uint32_t mLastRecvTime = 0;
    uint32_t mShutdownTimeout = 0;
    int mDisconnectTimeout = 0;
    int mDisconnectNotifyStart = 0;
    bool mDisconnectNotifySent = false;
    bool mDisconnectEventSent = false;
    uint16_t mNextSendSeq = 0;
    uint16_t mNextRecvSeq = 0;
    bool mQueuedInputEvent = false;

    TimeSync mTimeSync;
    std::array<Event, kQueueSize> mEvents;
    int mEventHead = 0;
    int mEventCount = 0;
    MsgRefusals mRefusals;
    int mDroppedEvents = 0;
    UdpMsg mOut;
};

}  // namespace ggpo
