/*
 * Drives pairs of UdpProtocol endpoints in one process through a shared test hub, with a clock
 * that the tests move by hand. A message leaves one endpoint through its Udp, waits in the hub,
 * and is picked up when the receiving Side is pumped, which passes it through OnMsg into the
 * endpoint and on to its event queue. The hub acts for one active client at a time, so whoever
 * sends or reads must be made active first, and the helpers leave their own client active
 * afterwards. Some tests replace one side with Inject and Waiting to control exactly what the
 * other one hears.
 */
#include "Libraries/ggpo/src/source/UdpProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Libraries/ggpo/src/source/Poll.h"
#include "Libraries/ggpo/src/source/Udp.h"
#include "platform/PlatformNetwork.h"
#include "tests/Libraries/ggpo/src/source/NetMatch.h"

namespace {

using ggpo::GameInput;
using ggpo::Poll;
using ggpo::Udp;
using ggpo::UdpMsg;
using ggpo::UdpProtocol;
using netmatch::kUser1;
using netmatch::kUser2;

constexpr int kSize = 4;

// One endpoint with its own poll and transport, acting as one hub client.
class Side final : public Udp::Callbacks {
public:
    // The transport gets the address of this object and the endpoint gets those of the transport,
    // poll and status array, so a Side must stay where it was built.
    Side(uint64_t self, uint64_t peer, bool spectator_channel) : self(self), peer(peer) {
        udp.Init(0, &poll, this, spectator_channel);
        EXPECT_TRUE(proto.Init(&udp, &poll, 0, peer, Udp::kNoSocket, status, kSize));
    }
    void OnMsg(const CSteamID& from, const UdpMsg& msg, int length) override {
        // The transport reports messages from whoever sent them, so the endpoint is asked first
        // whether the sender is its peer.
        if (proto.HandlesMsg(from)) {
            proto.OnMsg(msg, length);
        }
    }
    void Pump() {
        // The active client is shared by the whole process. Without this line the poll would read
        // the mailbox of whichever side acted last. Tests also call Pump just before sending
        // through `proto`, so that the message goes out under the right user.
        PlatformTest::SetActiveNetworkClient(self);
        poll.Pump(0);
    }
    // Empties the queue, so a second call returns just what has happened since. The queue is
    // bounded by kQueueSize, and an endpoint with a full one cannot report further inputs until it
    // is drained.
    std::vector<UdpProtocol::Event> Events() {
        std::vector<UdpProtocol::Event> events;
        UdpProtocol::Event event;
        while (proto.GetEvent(&event)) {
            events.push_back(event);
        }
        return events;
    }

    uint64_t self;
    uint64_t peer;
    // Members are destroyed in reverse order, so the endpoint goes before the transport, poll and
    // status array it was given pointers to.
    Poll poll;
    Udp udp;
    UdpMsg::connect_status status[UdpMsg::kMaxPlayers] = {};
    UdpProtocol proto;
};

GameInput Input(int frame, uint8_t value) {
    GameInput input;
    // The last byte carries the low 8 bits of the frame number, so neighbouring frames differ even
    // when `value` repeats. It wraps at 256: frame 300 stores 44.
    const uint8_t bytes[kSize] = {value, 0, 0, static_cast<uint8_t>(frame)};
    input.init(frame, bytes, kSize);
    return input;
}

class UdpProtocolLink : public netmatch::OnlineMatch {
protected:
    void SetUp() override {
        OnlineMatch::SetUp();
        UseHub(0, 0);
    }

    // Both sides handshake until running; answers the events of side a.
    std::vector<UdpProtocol::Event> Handshake(Side* a, Side* b) {
        a->Pump();
        b->Pump();
        a->proto.Synchronize();
        b->proto.Synchronize();
        std::vector<UdpProtocol::Event> events;
        // Gives up after 100 steps of 10 ms, one second on the test clock, and returns normally
        // either way, so callers assert IsRunning themselves. The events of the second side are
        // not drained here and stay in its queue.
        for (int i = 0; i < 100 && !(a->proto.IsRunning() && b->proto.IsRunning()); ++i) {
            HostCapture::Now() += 10;
            a->Pump();
            b->Pump();
            for (const UdpProtocol::Event& event : a->Events()) {
                events.push_back(event);
            }
        }
        return events;
    }

    // Every message waiting for `user` on `channel`, parsed.
    std::vector<UdpMsg> Waiting(uint64_t user, int channel) {
        // Reading removes the packets from the hub, so the endpoint of `user` will not see them.
        // Tests therefore also call this just to clear the channel, ignoring the result. Packets
        // that do not parse are skipped silently.
        PlatformTest::SetActiveNetworkClient(user);
        std::vector<UdpMsg> messages;
        uint8_t buffer[Udp::kReadCapacity];
        uint32 size = 0;
        CSteamID from;
        while (SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, channel)) {
            auto msg = std::make_unique<UdpMsg>();
            if (UdpMsg::Read(buffer, static_cast<int>(size), msg.get()) == ggpo::MsgRefusal::None) {
                messages.push_back(*msg);
            }
        }
        return messages;
    }

    // Sends `msg` from `from` to `to` as that side's own message.
    void Inject(uint64_t from, uint64_t to, UdpMsg msg, const UdpProtocol& sender) {
        // The message is a copy, so the caller's stays unchanged. It gets the sender's magic
        // number because a running endpoint checks it, while the sequence number is left as the
        // caller set it.
        msg.magic = sender.GetMagicNumber();
        uint8_t bytes[UdpMsg::kMaxSize];
        const int size = msg.Write(bytes, sizeof bytes);
        PlatformTest::SetActiveNetworkClient(from);
        ASSERT_TRUE(SteamNetworking()->SendP2PPacket(CSteamID(to), bytes, static_cast<uint32>(size),
                                                     k_EP2PSendUnreliableNoDelay, 1));
    }
};

TEST_F(UdpProtocolLink, FiveGoodRepliesConnectSynchronizeAndRun) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    const std::vector<UdpProtocol::Event> events = Handshake(&a, &b);
    ASSERT_TRUE(a.proto.IsRunning());
    std::vector<int> seen;
    for (const UdpProtocol::Event& event : events) {
        // Folds the progress count into the type, so that order and counts can be compared as one
        // list. The fifth good reply reports Synchronized in place of a fifth Synchronizing, which
        // is why the list ends at 14.
        seen.push_back(event.type == UdpProtocol::Event::Synchronizing
                           ? 10 + event.synchronizing.count
                           : event.type);
        if (event.type == UdpProtocol::Event::Synchronizing) {
            EXPECT_EQ(event.synchronizing.total, 5);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{UdpProtocol::Event::Connected, 11, 12, 13, 14,
                                      UdpProtocol::Event::Synchronized}));
}

TEST_F(UdpProtocolLink, ARequestWithAStrangeMagicIsNotAnsweredOnceTheHandshakeIsDone) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    Handshake(&a, &b);
    ASSERT_TRUE(a.proto.IsRunning());
    // Clears what the handshake left behind, so a SyncReply found later can only be an answer to
    // the request below.
    Waiting(kUser2, 1);
    UdpMsg request(UdpMsg::SyncRequest);
    request.sync_request.random_request = 77;
    // Sent by hand because Inject would put the real magic number in. The cast makes 0xFFFF + 1
    // wrap to 0, which still differs from the real one.
    request.magic = static_cast<uint16_t>(b.proto.GetMagicNumber() + 1);
    uint8_t bytes[16];
    const int size = request.Write(bytes, sizeof bytes);
    PlatformTest::SetActiveNetworkClient(kUser2);
    SteamNetworking()->SendP2PPacket(CSteamID(kUser1), bytes, static_cast<uint32>(size),
                                     k_EP2PSendUnreliableNoDelay, 1);
    a.Pump();
    for (const UdpMsg& msg : Waiting(kUser2, 1)) {
        EXPECT_NE(msg.type, UdpMsg::SyncReply);
    }
}

TEST_F(UdpProtocolLink, AReplyWithTheWrongValueChangesNothing) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    a.Pump();
    a.proto.Synchronize();
    UdpMsg reply(UdpMsg::SyncReply);
    reply.sync_reply.random_reply = 0x10000;  // requests carry 16-bit values
    Inject(kUser2, kUser1, reply, b.proto);
    a.Pump();
    // Not even a Connected event may appear: it takes a matching reply to report the peer as
    // connected.
    EXPECT_TRUE(a.Events().empty());
    EXPECT_FALSE(a.proto.IsRunning());
}

// Answering the peer's requests must not hold back our own: each side needs its own five round
// trips, and a peer that has finished waits only so long for the other.
TEST_F(UdpProtocolLink, RequestsAreRetriedEveryHalfSecondWhileAnsweringThePeer) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    a.Pump();
    a.proto.Synchronize();
    std::vector<uint32_t> requests_at;  // when each of a's requests was read
    int answered = 0;
    int asked = 0;
    const uint32_t start = HostCapture::Now();
    // The second endpoint is never pumped. Waiting reads in its place and sends no replies, so the
    // first endpoint stays in its handshake and has to keep retrying for all five seconds.
    while (HostCapture::Now() - start < 5000) {
        HostCapture::Now() += 10;
        // A request every 300 ms is more frequent than the 500 ms retry. If sending an answer
        // restarted the retry timer, it would never run out and no second request would appear.
        // The steps from 300 to 4800 ms make 16 requests, numbered from 0, and the answers must
        // carry the same numbers in the same order.
        if ((HostCapture::Now() - start) % 300 == 0) {
            UdpMsg request(UdpMsg::SyncRequest);
            request.sync_request.random_request = static_cast<uint32_t>(asked);
            Inject(kUser2, kUser1, request, b.proto);
            ++asked;
        }
        a.Pump();
        for (const UdpMsg& msg : Waiting(kUser2, 1)) {
            if (msg.type == UdpMsg::SyncRequest) {
                requests_at.push_back(HostCapture::Now());
            } else if (msg.type == UdpMsg::SyncReply) {
                EXPECT_EQ(msg.sync_reply.random_reply, static_cast<uint32_t>(answered));
                ++answered;
            }
        }
    }
    EXPECT_EQ(answered, asked);
    // The first retry and every later one come 500 ms (one 10 ms step late at most) apart.
    ASSERT_GE(requests_at.size(), 2u);
    for (size_t i = 1; i < requests_at.size(); ++i) {
        EXPECT_GE(requests_at[i] - requests_at[i - 1], 500u) << "request " << i;
        EXPECT_LE(requests_at[i] - requests_at[i - 1], 510u) << "request " << i;
    }
    // Gaps alone would not notice retries that stop early, so the last request must fall within
    // the final half second.
    EXPECT_GE(requests_at.back(), start + 4500);
}

TEST_F(UdpProtocolLink, SimulatedLatencyHoldsMessagesBetweenTwoAndThreeThirds) {
    ScopedEnv delay("ggpo.network.delay", "100");
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    a.Pump();
    const uint32_t queued = HostCapture::Now();
    a.proto.Synchronize();
    uint32_t arrived = 0;
    // Steps of 1 ms give the arrival time to the millisecond. The clock moves after the check, so
    // a packet released by this pump is stamped with the time it was released. Asking whether a
    // packet is available leaves it in the hub.
    for (int ms = 0; ms < 150 && arrived == 0; ++ms) {
        a.Pump();
        PlatformTest::SetActiveNetworkClient(kUser2);
        uint32 size = 0;
        if (SteamNetworking()->IsP2PPacketAvailable(&size, 1)) {
            arrived = HostCapture::Now();
        }
        HostCapture::Now() += 1;
    }
    ASSERT_NE(arrived, 0u);
    // A third of 100 in whole milliseconds is 33, which gives the bounds 2 * 33 = 66 and 3 * 33 =
    // 99.
    EXPECT_GE(arrived - queued, 66u);
    EXPECT_LE(arrived - queued, 99u);
}

TEST_F(UdpProtocolLink, OlderSequenceNumbersAreDroppedAndTheLastOneIsAccepted) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    Handshake(&a, &b);
    ASSERT_TRUE(a.proto.IsRunning());
    struct Step {
        uint16_t sequence;
        int8_t advantage;
        int expected;
    };
    // Starts ahead of whatever the handshake reached. The casts keep the arithmetic in 16 bits, as
    // sequence numbers wrap.
    const uint16_t base = static_cast<uint16_t>(a.proto.GetLastReceivedSequence() + 10);
    const Step steps[] = {
        {base, 7, 7},
        {static_cast<uint16_t>(base - 5), 9, 7},
        {base, 11, 11},
    };
    // Each report carries a different advantage, so the statistics reveal which one was taken
    // last. The report numbered base - 5 is dropped and leaves 7 in place, while repeating base
    // itself is accepted and gives 11.
    for (const Step& step : steps) {
        UdpMsg report(UdpMsg::QualityReport);
        report.sequence_number = step.sequence;
        report.quality_report.frame_advantage = step.advantage;
        report.quality_report.ping = HostCapture::Now();
        Inject(kUser2, kUser1, report, b.proto);
        a.Pump();
        GGPONetworkStats stats{};
        a.proto.GetNetworkStats(&stats);
        EXPECT_EQ(stats.remote_frame_advantage, step.expected) << step.sequence;
    }
}

// More new inputs in one message than the event queue can hold: the endpoint takes what it can
// report, and the peer's repeats bring the rest, so every frame reaches the owner once, in order.
TEST_F(UdpProtocolLink, InputsBeyondTheEventQueueAreTakenLaterNotLost) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    Handshake(&a, &b);
    ASSERT_TRUE(a.proto.IsRunning() && b.proto.IsRunning());
    b.Events();
    // Twice the queue size plus ten cannot be delivered in two drains, so the endpoint must stop
    // and resume at least twice.
    constexpr int kFrames = UdpProtocol::kQueueSize * 2 + 10;
    // The input is computed from the frame number alone, so the receiving loop can rebuild what it
    // should have got.
    auto sent = [](int frame) { return Input(frame, static_cast<uint8_t>(frame % 5)); };
    // Makes the sender the active client before its inputs go out.
    b.Pump();
    for (int frame = 0; frame + 1 < kFrames; ++frame) {
        b.proto.AddPendingInput(sent(frame));
    }
    b.proto.SendInput(sent(kFrames - 1));
    std::vector<int> frames;
    // The receiver is drained before the sender is pumped, so the next repeat finds room in the
    // queue. The limit of 100 rounds keeps a lost frame from looping forever.
    for (int i = 0; i < 100 && frames.size() < static_cast<size_t>(kFrames); ++i) {
        HostCapture::Now() += 10;
        a.Pump();
        for (const UdpProtocol::Event& event : a.Events()) {
            if (event.type == UdpProtocol::Event::Input) {
                EXPECT_TRUE(event.input.equal(sent(event.input.frame), false))
                    << event.input.desc(true);
                frames.push_back(event.input.frame);
            }
        }
        b.Pump();
    }
    std::vector<int> expected(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        expected[static_cast<size_t>(frame)] = frame;
    }
    // Comparing the whole list catches missing, repeated and reordered frames at once.
    EXPECT_EQ(frames, expected);
}

TEST_F(UdpProtocolLink, SilenceFromThePeerResendsPendingInputsEvery200Ms) {
    Side a(kUser1, kUser2, false);
    Side b(kUser2, kUser1, false);
    Handshake(&a, &b);
    ASSERT_TRUE(a.proto.IsRunning());
    a.Pump();
    a.proto.SendInput(Input(0, 1));
    a.proto.SendInput(Input(1, 2));
    // Discards the two messages just sent, so the counts below cover resends alone. The peer is
    // not pumped from here on and acknowledges nothing.
    Waiting(kUser2, 1);
    auto inputs_sent = [&] {
        int count = 0;
        for (const UdpMsg& msg : Waiting(kUser2, 1)) {
            // Input messages that carry no bits are left out, as they resend nothing.
            count += msg.type == UdpMsg::Input && msg.input.num_bits > 0 ? 1 : 0;
        }
        return count;
    };
    HostCapture::Now() += 150;
    a.Pump();
    EXPECT_EQ(inputs_sent(), 0);
    // The silence now totals 210 ms, past the 200 ms limit that 150 had not reached. One message
    // carries both inputs, and they stay pending because a resend is no acknowledgement.
    HostCapture::Now() += 60;
    a.Pump();
    EXPECT_EQ(inputs_sent(), 1);
    EXPECT_EQ(a.proto.GetPendingCount(), 2);
}

TEST_F(UdpProtocolLink, ASpectatorIsStreamedAtMostNinetyEightFramesPastItsAcknowledgement) {
    Side host(kUser1, kUser2, true);
    Side watcher_side(kUser2, kUser1, true);
    host.proto.SetFramesPerMessage(UdpProtocol::kSpectatorFramesPerMessage);
    watcher_side.proto.SetReceiveOnly(true);
    Handshake(&host, &watcher_side);
    ASSERT_TRUE(host.proto.IsRunning());
    ASSERT_TRUE(watcher_side.proto.IsRunning());
    for (int frame = 0; frame < 300; ++frame) {
        host.proto.AddPendingInput(Input(frame, static_cast<uint8_t>(frame % 3)));
    }
    int most_per_poll = 0;
    bool acked = false;
    // 200 rounds of five frames could carry 1000, far more than the 300 queued, so a stream that
    // ends early was stopped by the window and not by the loop.
    for (int i = 0; i < 200; ++i) {
        HostCapture::Now() += 201;  // the resend interval drives the stream
        host.Pump();
        watcher_side.Pump();
        int inputs = 0;
        for (const UdpProtocol::Event& event : watcher_side.Events()) {
            inputs += event.type == UdpProtocol::Event::Input ? 1 : 0;
        }
        most_per_poll = std::max(most_per_poll, inputs);
        // Without acknowledgements the stream stops at frame 97 (98 past "nothing acknowledged").
        if (!acked && watcher_side.proto.GetLastReceivedFrame() >= 90) {
            // The watcher was pumped last and is still the active client, so the acknowledgement
            // leaves under its name. It is sent once, after 19 messages have brought frames 0 to
            // 94, so the window moves a single time, from its end at 97 to 93 + 98 = 191.
            watcher_side.proto.SendInputAck();
            acked = true;
        }
    }
    ASSERT_TRUE(acked);
    EXPECT_EQ(most_per_poll, 5);
    // Acknowledged 94 (five frames a message): the last input dropped is 93, so 191 is the end.
    EXPECT_EQ(watcher_side.proto.GetLastReceivedFrame(), 191);
}

}  // namespace

TEST(UdpProtocol, AnAddressThatIsNoNumberMatchesNoSender) {
    Poll poll;
    Udp udp;
    // Null callbacks and a null status array are enough here because nothing is pumped: the test
    // only asks HandlesMsg.
    udp.Init(0, &poll, nullptr, false);
    UdpProtocol nobody;
    ASSERT_TRUE(nobody.Init(&udp, &poll, 0, 0, Udp::kNoSocket, nullptr, kSize));
    // Socket data whose sender the platform cannot name arrives as user 0.
    EXPECT_FALSE(nobody.HandlesMsg(CSteamID()));
    // A peer address of 0 equals this sender's number, so comparing the two values alone would
    // wrongly accept it.
    EXPECT_FALSE(nobody.HandlesMsg(CSteamID(0)));
    UdpProtocol somebody;
    ASSERT_TRUE(somebody.Init(&udp, &poll, 0, kUser2, Udp::kNoSocket, nullptr, kSize));
    EXPECT_TRUE(somebody.HandlesMsg(CSteamID(kUser2)));
    EXPECT_FALSE(somebody.HandlesMsg(CSteamID()));
}
