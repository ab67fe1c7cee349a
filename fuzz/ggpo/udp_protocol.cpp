// One rollback protocol endpoint fed decoded messages in any order and with any content, as a
// peer (or an attacker posing as one) could send them once they pass the wire checks. The endpoint
// talks to the fuzzer's peer over the platform's in-process hub, so everything it sends is read
// back. Byte 0 picks the endpoint's role (player, spectator stream, receive-only host link); the
// rest is a program of operations: let time pass and poll, send the endpoint a message (a reply to
// its last sync request, any sync message, a well-formed run of the peer's inputs, a raw input
// body, a quality report or reply, a keep-alive, an acknowledgement), hand it a local input, or
// disconnect it. Checked after every step:
// - events: Connected, Synchronized and Disconnected at most once; the handshake counts 1..4 of 5
//   before Synchronized; input events only after Synchronized, for consecutive frames, and equal
//   to what the peer sent while it sent nothing malformed;
// - what the endpoint sends: well-formed messages with its magic and consecutive sequence
//   numbers; its inputs decode to exactly the local inputs it was given, in order (while the
//   peer acknowledged only what it had);
// - at most 599 inputs wait for acknowledgement.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/InputCoder.h"
#include "Libraries/ggpo/src/source/Poll.h"
#include "Libraries/ggpo/src/source/Udp.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "Libraries/ggpo/src/source/UdpProtocol.h"
#include "fuzz/FuzzSupport.h"
#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"

namespace {

using ggpo::GameInput;
using ggpo::InputCoder;
using ggpo::MsgRefusal;
using ggpo::UdpMsg;
using ggpo::UdpProtocol;
using Event = UdpProtocol::Event;

constexpr uint64_t kSelf = 76561197960266729ull;
constexpr uint64_t kPeer = 76561197960266730ull;
constexpr uint16_t kPeerMagic = 0x5EED;
constexpr int kInputSize = 4;
constexpr int kPlayerChannel = 1;
constexpr int kSpectatorChannel = 999;

// Rises from one input to the next, as the platform's resend timers expect of a clock.
uint32_t gNow = 1;
uint32_t Clock() {
    return gNow;
}

bool StartPlatform() {
    setenv("VANTORELLE_USER_ID", "4242", 1);
    setenv("VANTORELLE_CLOUD", "off", 1);
    PlatformTest::Reset();
    if (!SteamAPI_Init()) {
        return false;
    }
    PlatformTest::SetNetworkClock(&Clock);
    ggpo::GGPOHost::SetClock(&Clock);
    ggpo::GGPOHost::SetConsole([](void*, const char*) {}, nullptr);
    return PlatformTest::UseNetworkHub(PlatformTest::HubConditions{}) &&
           PlatformTest::AddHubClient(kSelf) && PlatformTest::AddHubClient(kPeer);
}

// Lets what an earlier input left on the hub arrive and drops it, on both sides (an endpoint
// streaming to a spectator sends what it still owes as it goes away, and the platform resends
// reliable frames whose acknowledgement it has not yet taken in).
void Settle() {
    gNow += 60000;
    uint8_t buffer[ggpo::Udp::kReadCapacity];
    uint32 size = 0;
    CSteamID from;
    for (int round = 0; round < 2; ++round) {
        for (uint64_t user : {kSelf, kPeer}) {
            PlatformTest::SetActiveNetworkClient(user);
            for (int channel : {kPlayerChannel, kSpectatorChannel}) {
                while (SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from,
                                                        channel)) {
                }
            }
        }
    }
    PlatformTest::SetActiveNetworkClient(kSelf);
}

class Input final {
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mPos >= mSize; }
    uint8_t Byte() { return Empty() ? 0 : mData[mPos++]; }
    uint16_t Short() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    uint32_t Word() { return uint32_t{Short()} << 16 | Short(); }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

GameInput MakeInput(int frame, Input* in) {
    uint8_t bytes[kInputSize] = {};
    // Mostly repeats with a bit or two changed, as real input does.
    bytes[0] = in->Byte();
    bytes[3] = static_cast<uint8_t>(in->Byte() & 0x81);
    GameInput input;
    input.init(frame, bytes, kInputSize);
    return input;
}

// The endpoint under test with its transport, and the fuzzer's peer.
class Link final : public ggpo::Udp::Callbacks {
public:
    explicit Link(uint8_t role) {
        const bool spectator = role % 3 != 0;
        mChannel = spectator ? kSpectatorChannel : kPlayerChannel;
        for (UdpMsg::connect_status& status : mStatus) {
            status = UdpMsg::connect_status{false, -1};
        }
        mUdp.Init(0, &mPoll, this, spectator);
        FUZZ_CHECK(mProto.Init(&mUdp, &mPoll, 0, kPeer, ggpo::Udp::kNoSocket, mStatus, kInputSize));
        mProto.SetDisconnectTimeout(5000);
        mProto.SetDisconnectNotifyStart(1000);
        if (role % 3 == 1) {
            mProto.SetFramesPerMessage(UdpProtocol::kSpectatorFramesPerMessage);
        } else if (role % 3 == 2) {
            mProto.SetReceiveOnly(true);
        }
        mPeerLastReceived.init(-1, nullptr, 1);
        mProto.Synchronize();
        Observe();
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void OnMsg(const CSteamID& from, const UdpMsg& msg, int length) override {
        if (mProto.HandlesMsg(from)) {
            mProto.OnMsg(msg, length);
        }
    }

    void Step(Input* in) {
        const uint8_t op = in->Byte();
        switch (op % 10) {
            case 0:
                gNow += static_cast<uint32_t>(op >> 4) * 37 + in->Byte();
                PlatformTest::SetActiveNetworkClient(kSelf);
                mPoll.Pump(0);
                break;
            case 1: {
                UdpMsg reply(UdpMsg::SyncReply);
                reply.sync_reply.random_reply = mLastRequest;
                Deliver(&reply, op);
                break;
            }
            case 2: {
                UdpMsg msg(op & 16 ? UdpMsg::SyncRequest : UdpMsg::SyncReply);
                msg.sync_request.random_request = in->Word();
                msg.sync_reply.random_reply = msg.sync_request.random_request;
                Deliver(&msg, op);
                break;
            }
            case 3:
                SendPeerInputs(op, in);
                break;
            case 4: {
                UdpMsg msg(UdpMsg::Input);
                UdpMsg::InputBody& body = msg.input;
                body.start_frame = static_cast<int32_t>(in->Word());
                body.ack_frame = static_cast<int32_t>(in->Word());
                body.disconnect_requested = (op & 16) != 0;
                body.input_size = in->Byte();
                body.num_bits = static_cast<uint16_t>(in->Byte() % 64);
                for (int i = 0; i < (body.num_bits + 7) / 8; ++i) {
                    body.bits[i] = in->Byte();
                }
                for (UdpMsg::connect_status& status : body.peer_connect_status) {
                    status.disconnected = (in->Byte() & 1) != 0;
                    status.last_frame = static_cast<int32_t>(in->Word());
                }
                mMalformed = true;
                mAckForged = true;
                Deliver(&msg, op);
                break;
            }
            case 5: {
                UdpMsg msg(op & 16 ? UdpMsg::QualityReport : UdpMsg::QualityReply);
                msg.quality_report.frame_advantage = static_cast<int8_t>(in->Byte());
                msg.quality_report.ping = gNow - in->Short();
                msg.quality_reply.pong = op & 32 ? gNow - in->Byte() : in->Word();
                Deliver(&msg, op);
                break;
            }
            case 6: {
                UdpMsg msg(op & 16 ? UdpMsg::KeepAlive : UdpMsg::InputAck);
                msg.input_ack.ack_frame =
                    op & 32 ? mPeerLastReceived.frame : static_cast<int32_t>(in->Word());
                mAckForged = mAckForged || (op & 48) == 0;
                Deliver(&msg, op);
                break;
            }
            case 7:
            case 8: {
                const GameInput input = MakeInput(mNextLocalFrame, in);
                const bool running = mProto.IsRunning();
                const int pending = mProto.GetPendingCount();
                if (op % 10 == 7) {
                    mProto.SendInput(input);
                } else {
                    mProto.AddPendingInput(input);
                }
                // Only a running endpoint takes input, and one that cannot keep it disconnects.
                if (mProto.GetPendingCount() == pending + 1) {
                    FUZZ_CHECK(running);
                    mLocalSent.push_back(input);
                    ++mNextLocalFrame;
                }
                break;
            }
            default:
                mProto.Disconnect();
                break;
        }
        Observe();
    }

private:
    void Deliver(UdpMsg* msg, uint8_t op) {
        msg->magic = op & 128 ? static_cast<uint16_t>(op * 257) : kPeerMagic;
        msg->sequence_number = op & 64 ? static_cast<uint16_t>(mPeerSequence - op) : mPeerSequence;
        ++mPeerSequence;
        mProto.OnMsg(*msg, msg->PacketSize());
    }

    // A well-formed run of the peer's inputs, from a frame the endpoint may already have.
    void SendPeerInputs(uint8_t op, Input* in) {
        const int fresh = 1 + op / 16 % 4;
        for (int i = 0; i < fresh; ++i) {
            mPeerSent.push_back(MakeInput(static_cast<int>(mPeerSent.size()), in));
        }
        // A real peer codes from what the endpoint has: its first message from frame 0, later
        // ones from any frame up to the one after the last the endpoint took.
        const int count = static_cast<int>(mPeerSent.size());
        const int back = in->Byte() % 16;
        const int start =
            mLastInputFrame < 0 ? 0 : std::clamp(mLastInputFrame + 1 - back, 0, count - 1);
        UdpMsg msg(UdpMsg::Input);
        GameInput reference;
        if (start > 0) {
            reference = mPeerSent[static_cast<size_t>(start - 1)];
        } else {
            reference.init(-1, nullptr, kInputSize);
        }
        for (int frame = start; frame < count; ++frame) {
            FUZZ_CHECK(InputCoder::Encode(reference, mPeerSent[static_cast<size_t>(frame)], &msg));
            reference = mPeerSent[static_cast<size_t>(frame)];
        }
        msg.input.ack_frame = mPeerLastReceived.frame;
        for (int i = 0; i < UdpMsg::kMaxPlayers; ++i) {
            msg.input.peer_connect_status[i] = UdpMsg::connect_status{false, count - 1};
        }
        Deliver(&msg, static_cast<uint8_t>(op & 127));
    }

    // Everything that waits for the peer, parsed.
    std::vector<UdpMsg> Drain() {
        PlatformTest::SetActiveNetworkClient(kPeer);
        std::vector<UdpMsg> messages;
        uint8_t buffer[ggpo::Udp::kReadCapacity];
        uint32 size = 0;
        CSteamID from;
        while (SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, mChannel)) {
            auto msg = std::make_unique<UdpMsg>();
            FUZZ_CHECK(UdpMsg::Read(buffer, static_cast<int>(size), msg.get()) == MsgRefusal::None);
            messages.push_back(*msg);
        }
        PlatformTest::SetActiveNetworkClient(kSelf);
        return messages;
    }

    static void OnPeerDecoded(void* context, const GameInput& input) {
        auto* self = static_cast<Link*>(context);
        FUZZ_CHECK(input.frame >= 0 && static_cast<size_t>(input.frame) < self->mLocalSent.size());
        FUZZ_CHECK(input.equal(self->mLocalSent[static_cast<size_t>(input.frame)], false));
    }

    void Observe() {
        for (const UdpMsg& msg : Drain()) {
            FUZZ_CHECK(msg.magic == mProto.GetMagicNumber());
            FUZZ_CHECK(!mSentAny || msg.sequence_number == static_cast<uint16_t>(mSentSeq + 1));
            mSentAny = true;
            mSentSeq = msg.sequence_number;
            if (msg.type == UdpMsg::SyncRequest) {
                mLastRequest = msg.sync_request.random_request;
            } else if (msg.type == UdpMsg::Input && msg.input.num_bits > 0 && !mAckForged) {
                // An acknowledgement of inputs the peer never had lets the endpoint drop them;
                // after one, its stream has a gap the peer cannot decode past.
                const int own_frame = std::max(0, mPeerLastReceived.frame);
                FUZZ_CHECK(InputCoder::Decode(
                               msg, kInputSize, std::max(own_frame, msg.input.start_frame),
                               &mPeerLastReceived, &OnPeerDecoded, this) == MsgRefusal::None);
            }
        }
        Event event;
        while (mProto.GetEvent(&event)) {
            CheckEvent(event);
        }
        FUZZ_CHECK(mProto.GetPendingCount() >= 0 &&
                   mProto.GetPendingCount() < UdpProtocol::kPendingOutputSize);
    }

    void CheckEvent(const Event& event) {
        switch (event.type) {
            case Event::Connected:
                FUZZ_CHECK(!mConnected);
                mConnected = true;
                break;
            case Event::Synchronizing:
                FUZZ_CHECK(mConnected && !mSynchronized);
                FUZZ_CHECK(event.synchronizing.total == UdpProtocol::kNumSyncPackets);
                FUZZ_CHECK(event.synchronizing.count == ++mSyncCount);
                break;
            case Event::Synchronized:
                FUZZ_CHECK(!mSynchronized && mSyncCount == UdpProtocol::kNumSyncPackets - 1);
                mSynchronized = true;
                break;
            case Event::Input:
                FUZZ_CHECK(mSynchronized);
                FUZZ_CHECK(event.input.size == kInputSize);
                FUZZ_CHECK(mLastInputFrame < 0 ? event.input.frame >= 0
                                               : event.input.frame == mLastInputFrame + 1);
                mLastInputFrame = event.input.frame;
                if (!mMalformed) {
                    FUZZ_CHECK(static_cast<size_t>(event.input.frame) < mPeerSent.size());
                    FUZZ_CHECK(event.input.equal(mPeerSent[static_cast<size_t>(event.input.frame)],
                                                 false));
                }
                break;
            case Event::Disconnected:
                FUZZ_CHECK(!mDisconnected);
                mDisconnected = true;
                break;
            case Event::NetworkInterrupted:
            case Event::NetworkResumed:
                break;
            default:
                FUZZ_CHECK(false && "an event of no known type");
        }
    }

    ggpo::Poll mPoll;
    ggpo::Udp mUdp;
    UdpMsg::connect_status mStatus[UdpMsg::kMaxPlayers];
    UdpProtocol mProto;
    int mChannel = kPlayerChannel;

    uint16_t mPeerSequence = 1;
    uint32_t mLastRequest = 0;
    std::vector<GameInput> mPeerSent;
    bool mMalformed = false;  // the peer sent an input body of its own making
    bool mAckForged = false;  // the peer acknowledged frames it may not have had
    GameInput mPeerLastReceived;
    std::vector<GameInput> mLocalSent;
    int mNextLocalFrame = 0;

    bool mSentAny = false;
    uint16_t mSentSeq = 0;
    bool mConnected = false;
    bool mSynchronized = false;
    int mSyncCount = 0;
    bool mDisconnected = false;
    int mLastInputFrame = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartPlatform();
    FUZZ_CHECK(started);
    if (size == 0 || size > 4096) {
        return 0;
    }
    Settle();
    std::srand(7);
    Input in(data + 1, size - 1);
    auto link = std::make_unique<Link>(data[0]);
    for (int steps = 0; !in.Empty() && steps < 512; ++steps) {
        link->Step(&in);
    }
    return 0;
}
