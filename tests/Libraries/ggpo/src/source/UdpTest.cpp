/*
 * Tests which route Udp uses for its messages, a connected socket or packets on a numbered
 * channel, and which of them reach the owner. Each Recorder is a transport with its own poll that
 * notes the sender and type of what OnMsg delivers, while PacketsWaiting looks into the hub from
 * outside to tell the two routes apart. Sockets have to be opened for both users before they are
 * handed to a transport. As the hub serves one active client at a time, each helper selects its
 * user first.
 */
#include "Libraries/ggpo/src/source/Udp.h"

#include <gtest/gtest.h>

#include <vector>

#include "Libraries/ggpo/src/source/Poll.h"
#include "platform/PlatformNetwork.h"
#include "tests/Libraries/ggpo/src/source/NetMatch.h"

namespace {

using ggpo::Poll;
using ggpo::Udp;
using ggpo::UdpMsg;
using netmatch::kUser1;
using netmatch::kUser2;

// A transport of one hub client that records what reaches its owner.
class Recorder final : public Udp::Callbacks {
public:
    Recorder(uint64_t self, bool spectator_channel) : self(self) {
        udp.Init(0, &poll, this, spectator_channel);
    }
    void OnMsg(const CSteamID& from, const UdpMsg& msg, int) override {
        senders.push_back(from.ConvertToUint64());
        types.push_back(msg.type);
    }
    void Pump() {
        PlatformTest::SetActiveNetworkClient(self);
        poll.Pump(0);
    }
    void Send(uint64_t to, uint8_t type = UdpMsg::KeepAlive) {
        PlatformTest::SetActiveNetworkClient(self);
        UdpMsg msg(type);
        // A fixed number is enough, since these messages are delivered without the transport
        // comparing it with anything. The 16-byte buffer fits the 7- and 11-byte messages sent
        // here.
        msg.magic = 3;
        uint8_t bytes[16];
        udp.SendTo(bytes, msg.Write(bytes, sizeof bytes), CSteamID(to));
    }

    uint64_t self;
    Poll poll;
    Udp udp;
    std::vector<uint64_t> senders;
    std::vector<int> types;
};

class UdpTransport : public netmatch::OnlineMatch {
protected:
    void SetUp() override {
        OnlineMatch::SetUp();
        UseHub(0, 0);
    }

    // Opens a connection socket and a listen socket on virtual port 2 for both users.
    void OpenSockets() {
        // Both users listen before either connects, so each connection attempt finds a listen
        // socket on the other side.
        for (uint64_t user : {kUser1, kUser2}) {
            PlatformTest::SetActiveNetworkClient(user);
            listen[user == kUser1 ? 0 : 1] = SteamNetworking()->CreateListenSocket(2, 0, 0, true);
        }
        for (uint64_t user : {kUser1, kUser2}) {
            PlatformTest::SetActiveNetworkClient(user);
            connection[user == kUser1 ? 0 : 1] = SteamNetworking()->CreateP2PConnectionSocket(
                CSteamID(user == kUser1 ? kUser2 : kUser1), 2, 300, true);
        }
        for (uint64_t user : {kUser1, kUser2}) {
            PlatformTest::SetActiveNetworkClient(user);
            uint32 size = 0;
            SteamNetworking()->IsP2PPacketAvailable(&size, 1);  // takes the handshakes in
        }
    }

    // Messages waiting for `user` as packets on `channel`.
    int PacketsWaiting(uint64_t user, int channel) {
        PlatformTest::SetActiveNetworkClient(user);
        uint32 size = 0;
        // Answers 1 for one or more packets, so it is no count. It only looks, and the packet is
        // still there for the next Pump.
        return SteamNetworking()->IsP2PPacketAvailable(&size, channel) ? 1 : 0;
    }

    SNetListenSocket_t listen[2] = {};
    SNetSocket_t connection[2] = {};
};

TEST_F(UdpTransport, PlayersUseTheSocketUntilAPacketArrivesOnChannelOne) {
    OpenSockets();
    Recorder a(kUser1, false);
    Recorder b(kUser2, false);
    a.udp.SetListenSocket(listen[0]);
    a.udp.SetSocket(connection[0]);
    b.udp.SetListenSocket(listen[1]);
    b.udp.SetSocket(connection[1]);
    EXPECT_FALSE(a.udp.IsUsingSteamP2PNetworking());

    // Nothing on channel 1 although the message arrives shows that it travelled through the
    // socket. Receiving it that way does not switch the receiver to packets.
    a.Send(kUser2);
    EXPECT_EQ(PacketsWaiting(kUser2, 1), 0);
    b.Pump();
    EXPECT_EQ(b.senders, std::vector<uint64_t>{kUser1});
    EXPECT_FALSE(b.udp.IsUsingSteamP2PNetworking());

    // The opponent fell back to packets; the first one moves this side over for good.
    b.udp.UseSteamP2PNetworking(true);
    b.Send(kUser1);
    EXPECT_EQ(PacketsWaiting(kUser1, 1), 1);
    // The transport listens to channel 1 even while it sends through its socket, otherwise it
    // could not notice the other side's change. The packet is delivered as well as causing the
    // switch.
    a.Pump();
    EXPECT_EQ(a.senders, std::vector<uint64_t>{kUser2});
    EXPECT_TRUE(a.udp.IsUsingSteamP2PNetworking());
    a.Send(kUser2);
    EXPECT_EQ(PacketsWaiting(kUser2, 1), 1);
}

TEST_F(UdpTransport, WithoutAListenSocketPlayersAlreadyUsePackets) {
    OpenSockets();
    Recorder a(kUser1, false);
    // A connection socket alone is not enough: without the listen socket the transport counts as
    // using packets from the start.
    a.udp.SetSocket(connection[0]);
    EXPECT_TRUE(a.udp.IsUsingSteamP2PNetworking());
    Recorder spectator(kUser2, true);
    EXPECT_TRUE(spectator.udp.IsUsingSteamP2PNetworking());
}

TEST_F(UdpTransport, TheSpectatorChannelIsTheOnlyOneASpectatorTransportHears) {
    Recorder players(kUser1, false);
    Recorder spectators(kUser1, true);
    Recorder sender(kUser2, false);
    Recorder spectator_sender(kUser2, true);
    // Both messages wait for the same user before anything is read, and their types tell the
    // channels apart. The spectator transport is pumped first, so if it also read the players'
    // channel it would record two types and leave nothing for the other one.
    sender.Send(kUser1, UdpMsg::KeepAlive);
    spectator_sender.Send(kUser1, UdpMsg::InputAck);
    spectators.Pump();
    EXPECT_EQ(spectators.types, std::vector<int>{UdpMsg::InputAck});
    players.Pump();
    EXPECT_EQ(players.types, std::vector<int>{UdpMsg::KeepAlive});
}

TEST_F(UdpTransport, AMessageWithAWrongChecksumNeverReachesTheOwner) {
    Recorder receiver(kUser1, false);
    UdpMsg msg(UdpMsg::InputAck);
    uint8_t bytes[16];
    const int size = msg.Write(bytes, sizeof bytes);
    // Flips one bit in the last byte of the body. Type and length stay valid, so the checksum is
    // the one thing left to refuse the message, and the refusal is counted under that reason.
    bytes[size - 1] ^= 1;
    PlatformTest::SetActiveNetworkClient(kUser2);
    SteamNetworking()->SendP2PPacket(CSteamID(kUser1), bytes, static_cast<uint32>(size),
                                     k_EP2PSendUnreliableNoDelay, 1);
    receiver.Pump();
    EXPECT_TRUE(receiver.types.empty());
    EXPECT_EQ(receiver.udp.Refusals().Get(ggpo::MsgRefusal::BadChecksum), 1);
}

}  // namespace
