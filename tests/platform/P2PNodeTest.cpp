#include "platform/impl/P2PNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/impl/P2PSocketTable.h"
#include "platform/impl/PacketHub.h"
#include "tests/platform/PlatformFixture.h"

namespace {

constexpr uint64_t kAlice = 0x0110000100000101ull;
constexpr uint64_t kBob = 0x0110000100000102ull;
constexpr int kChannel = 5;

uint32_t& Now() {
    static uint32_t now = 1000;
    return now;
}

uint32_t Clock() {
    return Now();
}

// Socket tables post their reports; the fixture keeps them out of other tests.
class Nodes : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Now() = 1000;
    }

    std::unique_ptr<P2PNode> Make(uint64_t user, uint16_t port) {
        return std::make_unique<P2PNode>(user, hub.AddClient(port), &Clock);
    }

    static void Meet(P2PNode* a, P2PNode* b) {
        a->SetPeer(b->Self(), b->Wire().LocalAddress());
        b->SetPeer(a->Self(), a->Wire().LocalAddress());
    }

    static void SendReliable(P2PNode* from, uint64_t to, const std::string& text) {
        P2PFrame frame;
        frame.kind = P2PFrame::Packet;
        frame.channel = kChannel;
        frame.payload = reinterpret_cast<const uint8_t*>(text.data());
        frame.length = static_cast<int>(text.size());
        ASSERT_TRUE(from->SendFrame(to, frame, true));
    }

    static std::vector<std::string> Drain(P2PNode* node) {
        std::vector<std::string> texts;
        char buffer[64];
        uint32_t size = 0;
        uint64_t from = 0;
        while (node->ReadPacket(buffer, sizeof buffer, &size, &from, kChannel)) {
            texts.emplace_back(buffer, size);
        }
        return texts;
    }

    PacketHub hub{&Clock};
};

TEST_F(Nodes, APeerThatRestartedIsReachedAgainBothWays) {
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21001);
    std::unique_ptr<P2PNode> bob = Make(kBob, 21002);
    Meet(alice.get(), bob.get());
    SendReliable(alice.get(), kBob, "one");
    SendReliable(bob.get(), kAlice, "hi");
    EXPECT_EQ(Drain(bob.get()), std::vector<std::string>{"one"});
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"hi"});

    // Bob's process starts again: a new node for the same user, whose streams begin afresh.
    bob = Make(kBob, 21003);
    Meet(alice.get(), bob.get());
    SendReliable(alice.get(), kBob, "to the old bob");
    Drain(bob.get());    // refused, and answered so that alice learns of the restart
    Drain(alice.get());  // alice starts both streams with bob over
    SendReliable(alice.get(), kBob, "two");
    SendReliable(bob.get(), kAlice, "back");
    for (int i = 0; i < 4; ++i) {
        Now() += P2PNode::kResendMs;
        alice->Pump();
        bob->Pump();
    }
    EXPECT_EQ(Drain(bob.get()), std::vector<std::string>{"two"});
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"back"});
    EXPECT_GE(bob->GetCounters().dropped_stale, 1);
}

TEST_F(Nodes, LateTrafficOfAFormerIncarnationIsDropped) {
    // Speaks only at the end, after the others.
    std::unique_ptr<P2PNode> earliest_bob = Make(kBob, 21014);
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21011);
    std::unique_ptr<P2PNode> old_bob = Make(kBob, 21012);
    std::unique_ptr<P2PNode> new_bob = Make(kBob, 21013);
    alice->SetPeer(kBob, new_bob->Wire().LocalAddress());
    new_bob->SetPeer(kAlice, alice->Wire().LocalAddress());
    old_bob->SetPeer(kAlice, alice->Wire().LocalAddress());
    SendReliable(new_bob.get(), kAlice, "new");
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"new"});
    // The former self's datagram comes from the same registered address as the new one.
    alice->SetPeer(kBob, old_bob->Wire().LocalAddress());
    SendReliable(old_bob.get(), kAlice, "old");
    EXPECT_TRUE(Drain(alice.get()).empty());
    EXPECT_EQ(alice->GetCounters().dropped_stale, 1);
    // However long the one alice knows has been quiet, another incarnation starts anew only
    // once it proves that it hears alice: her answer tells it her incarnation, and its resend
    // carries it.
    Now() += P2PNode::kSilentMs;
    alice->SetPeer(kBob, earliest_bob->Wire().LocalAddress());
    earliest_bob->SetPeer(kAlice, alice->Wire().LocalAddress());
    SendReliable(earliest_bob.get(), kAlice, "clock went back");
    EXPECT_TRUE(Drain(alice.get()).empty());
    earliest_bob->Pump();
    Now() += P2PNode::kResendMs;
    earliest_bob->Pump();
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"clock went back"});
}

// Both sides in step send nothing, so quiet spells past kSilentMs are routine. A datagram that
// fakes the peer's address and id after one is not taken as the peer restarting: the forged
// payload is not delivered, and both streams go on whole and in order.
TEST_F(Nodes, AForgedRestartAfterAQuietSpellIsRefused) {
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21051);
    std::unique_ptr<P2PNode> bob = Make(kBob, 21052);
    Meet(alice.get(), bob.get());
    SendReliable(alice.get(), kBob, "a0");
    SendReliable(bob.get(), kAlice, "b0");
    EXPECT_EQ(Drain(bob.get()), std::vector<std::string>{"a0"});
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"b0"});
    alice->Pump();
    bob->Pump();

    Now() += P2PNode::kSilentMs + 500;
    const std::string forged = "forged";
    for (P2PNode* victim : {alice.get(), bob.get()}) {
        P2PNode* faked = victim == alice.get() ? bob.get() : alice.get();
        P2PFrame frame;
        frame.kind = P2PFrame::Packet;
        frame.channel = kChannel;
        frame.sender = faked->Self();
        frame.sequence = 1;
        frame.incarnation = faked->Incarnation() ^ 0x5A5A5A5Au;
        frame.peer_incarnation = 0;
        frame.payload = reinterpret_cast<const uint8_t*>(forged.data());
        frame.length = static_cast<int>(forged.size());
        uint8_t datagram[P2PFrame::kMaxDatagram];
        hub.Inject(faked->Wire().LocalAddress(), victim->Wire().LocalAddress(), datagram,
                   frame.Write(datagram));
        EXPECT_TRUE(Drain(victim).empty());
        EXPECT_EQ(victim->GetCounters().dropped_stale, 1);
    }

    std::vector<std::string> sentA;
    std::vector<std::string> sentB;
    std::vector<std::string> gotA;
    std::vector<std::string> gotB;
    for (int i = 0; i < 600; ++i) {
        sentA.push_back("a" + std::to_string(i + 1));
        sentB.push_back("b" + std::to_string(i + 1));
        SendReliable(alice.get(), kBob, sentA.back());
        SendReliable(bob.get(), kAlice, sentB.back());
        if (i % 50 == 49) {
            for (const std::string& t : Drain(bob.get())) {
                gotB.push_back(t);
            }
            for (const std::string& t : Drain(alice.get())) {
                gotA.push_back(t);
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        Now() += P2PNode::kResendMs;
        alice->Pump();
        bob->Pump();
        for (const std::string& t : Drain(bob.get())) {
            gotB.push_back(t);
        }
        for (const std::string& t : Drain(alice.get())) {
            gotA.push_back(t);
        }
    }
    EXPECT_EQ(gotB, sentA);
    EXPECT_EQ(gotA, sentB);
}

// An off-path sender fakes bob's address and user id with whatever incarnations it likes: the
// live session is neither reset nor fed its payload, and goes on in order.
TEST_F(Nodes, ForgedFramesDoNotResetALiveSession) {
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21041);
    std::unique_ptr<P2PNode> bob = Make(kBob, 21042);
    Meet(alice.get(), bob.get());
    SendReliable(alice.get(), kBob, "a1");
    SendReliable(bob.get(), kAlice, "b1");
    EXPECT_EQ(Drain(bob.get()), std::vector<std::string>{"a1"});
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"b1"});

    const std::string forged = "forged";
    const uint32_t guesses[][2] = {{bob->Incarnation() + 1, 0},
                                   {bob->Incarnation() + 1, alice->Incarnation() + 1},
                                   {bob->Incarnation(), 0},
                                   {0x7FFFFFFF, 0}};
    uint32_t sequence = 1;
    for (const auto& guess : guesses) {
        P2PFrame frame;
        frame.kind = P2PFrame::Packet;
        frame.channel = kChannel;
        frame.sender = kBob;
        frame.sequence = sequence++;
        frame.incarnation = guess[0];
        frame.peer_incarnation = guess[1];
        frame.payload = reinterpret_cast<const uint8_t*>(forged.data());
        frame.length = static_cast<int>(forged.size());
        uint8_t datagram[P2PFrame::kMaxDatagram];
        hub.Inject(bob->Wire().LocalAddress(), alice->Wire().LocalAddress(), datagram,
                   frame.Write(datagram));
        EXPECT_TRUE(Drain(alice.get()).empty());
    }
    SendReliable(alice.get(), kBob, "a2");
    SendReliable(bob.get(), kAlice, "b2");
    for (int i = 0; i < 4; ++i) {
        Now() += P2PNode::kResendMs;
        alice->Pump();
        bob->Pump();
    }
    EXPECT_EQ(Drain(bob.get()), std::vector<std::string>{"a2"});
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"b2"});
    EXPECT_EQ(alice->GetCounters().dropped_stale, 4);
}

TEST_F(Nodes, ASilentPeerIsOnlyProbedWithTheOldestFrame) {
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21021);
    std::unique_ptr<P2PNode> bob = Make(kBob, 21022);
    Meet(alice.get(), bob.get());
    hub.SetSilenced(bob->Wire().LocalAddress(), true);
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        SendReliable(alice.get(), kBob, text);
    }
    Now() += P2PNode::kResendMs;
    alice->Pump();
    EXPECT_EQ(alice->GetCounters().resent, 1);

    // Bob is back: the probe reaches him, his acknowledgement brings the rest.
    hub.SetSilenced(bob->Wire().LocalAddress(), false);
    for (int i = 0; i < 4; ++i) {
        Now() += P2PNode::kResendMs;
        alice->Pump();
        bob->Pump();
    }
    EXPECT_EQ(Drain(bob.get()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(Nodes, SocketsWithAPeerThatRestartedBreak) {
    std::unique_ptr<P2PNode> alice = Make(kAlice, 21031);
    std::unique_ptr<P2PNode> bob = Make(kBob, 21032);
    P2PSocketTable alice_sockets(alice.get(), &Clock);
    alice->SetSocketTable(&alice_sockets);
    P2PSocketTable bob_sockets(bob.get(), &Clock);
    bob->SetSocketTable(&bob_sockets);
    Meet(alice.get(), bob.get());
    ASSERT_NE(bob_sockets.CreateListenSocket(2), k_HSNetSocketInvalid);
    const SNetSocket_t socket = alice_sockets.CreateConnectionSocket(kBob, 2, 300);
    bob->Pump();
    alice->Pump();
    uint64_t remote = 0;
    int state = 0;
    ASSERT_TRUE(alice_sockets.GetInfo(socket, &remote, &state));
    ASSERT_EQ(state, k_ESNetSocketStateConnected);

    bob->SetSocketTable(nullptr);
    bob = Make(kBob, 21033);
    Meet(alice.get(), bob.get());
    SendReliable(bob.get(), kAlice, "back again");
    // The new bob does not know alice yet: alice answers who she is, and takes the restart from
    // bob's resend, which carries her incarnation.
    alice->Pump();
    bob->Pump();
    Now() += P2PNode::kResendMs;
    bob->Pump();
    alice->Pump();
    ASSERT_TRUE(alice_sockets.GetInfo(socket, &remote, &state));
    EXPECT_EQ(state, k_ESNetSocketStateConnectionBroken);
    EXPECT_EQ(Drain(alice.get()), std::vector<std::string>{"back again"});
}

}  // namespace
