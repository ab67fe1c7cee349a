// The ping thread between two clients on loopback: each side's thread answers the other's PINGs
// with PONGs on its own socket and queues the PONGs it receives for its main thread. Waits are on
// events with generous deadlines.

#include "system/Network/PingService.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/system/Network/PingClockFixture.h"

namespace {

constexpr uint64_t kAlice = 0x0110000100000001ull;
constexpr uint64_t kBob = 0x0110000100000002ull;
// In host byte order, as SetPeerAddress gets it here; the raw socket address below needs htonl.
constexpr uint32_t kLoopback = 0x7F000001;
constexpr int kDeadlineMs = 20000;

// Waits (yielding) until `done` holds; false after a generous deadline.
template <class F>
bool WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    // The condition is checked before the deadline, so it runs at least once. It may run many
    // times, so it has to tolerate repeated calls, as the draining one below does.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// GoogleTest builds a new fixture for each test, so the exact counter values checked below don't
// carry over from another test.
class PingServicePair : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sides start before any address is exchanged, because a port is known only once its
        // service runs. A failed ASSERT here skips the test body.
        ASSERT_TRUE(mAlice.Start("127.0.0.1"));
        ASSERT_TRUE(mBob.Start("127.0.0.1"));
        ASSERT_NE(mAlice.Port(), 0);
        mAlice.SetPeerAddress(kBob, kLoopback, mBob.Port());
        mBob.SetPeerAddress(kAlice, kLoopback, mAlice.Port());
    }

    // Declared first, so it is constructed before both services and destroyed after them.
    ManualPingClock mClock;
    PingService mAlice;
    PingService mBob;
};

}  // namespace

TEST_F(PingServicePair, AThreadAnswersPingWithPongAndTheOtherQueuesIt) {
    mClock.Advance(500);
    PingPacket ping;
    ping.sequence = 42;
    ping.sendTimeMs = 1234.5f;
    mAlice.Send(kBob, ping, false);
    ASSERT_TRUE(mAlice.WaitForArrival(kDeadlineMs));
    std::vector<PingService::Arrival> arrivals;
    mAlice.TakeArrivals(&arrivals);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].sender, kBob);
    EXPECT_EQ(arrivals[0].packet.kind, PingPacket::Kind::Pong);
    EXPECT_EQ(arrivals[0].packet.sequence, 42);
    EXPECT_EQ(arrivals[0].packet.sendTimeMs, 1234.5f);
    EXPECT_EQ(arrivals[0].packet.pingPort, mBob.Port()) << "every packet names its ping port";
    // The test moves the clock only before the send, so the arrival time can be compared exactly.
    EXPECT_EQ(arrivals[0].arrivalMs, mClock.NowMs());
    EXPECT_EQ(mBob.GetCounters().pingsAnswered, 1);
    EXPECT_EQ(mBob.GetCounters().pongsQueued, 0) << "a PING is answered, never queued";

    // Both ways at once, many times: every PING gets its PONG.
    for (int i = 0; i < 50; ++i) {
        ping.sequence = static_cast<int8_t>(i);
        mAlice.Send(kBob, ping, false);
        mBob.Send(kAlice, ping, false);
    }
    std::vector<PingService::Arrival> atAlice;
    std::vector<PingService::Arrival> atBob;
    // Exactly 50 on each side: a single lost PONG keeps its count short until the deadline, and
    // the check fails.
    EXPECT_TRUE(WaitUntil([&] {
        mAlice.TakeArrivals(&atAlice);
        mBob.TakeArrivals(&atBob);
        return atAlice.size() == 50 && atBob.size() == 50;
    }));
}

TEST_F(PingServicePair, DatagramsFromUnknownAddressesAndShortOnesAreDropped) {
    const int stray = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(stray, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kLoopback);
    to.sin_port = htons(mAlice.Port());
    uint8_t bytes[PingPacket::kBytes];
    PingPacket ping;
    ping.Encode(bytes);
    sendto(stray, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // sendto returns before Alice's thread has handled the datagram. Without this wait,
    // SetPeerAddress below could make the stray known first, and its PING would be answered.
    EXPECT_TRUE(WaitUntil([&] { return mAlice.GetCounters().droppedUnknownSender == 1; }));
    EXPECT_EQ(mAlice.GetCounters().pingsAnswered, 0) << "nobody answers a stranger";

    // The stray socket becomes Bob's address: a short datagram is refused, a whole one answered.
    sockaddr_in self{};
    socklen_t length = sizeof self;
    // The first sendto bound the socket to a port the system chose. The address reported here is
    // still the wildcard, so only the port is used.
    ASSERT_EQ(getsockname(stray, reinterpret_cast<sockaddr*>(&self), &length), 0);
    mAlice.SetPeerAddress(kBob, kLoopback, ntohs(self.sin_port));
    // One byte short of the 16 expected in the answer.
    sendto(stray, bytes, 15, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    EXPECT_TRUE(WaitUntil([&] { return mAlice.GetCounters().droppedMalformed == 1; }));
    sendto(stray, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // Larger than a packet, so an overlong answer shows up as a wrong length instead of being cut
    // to 16.
    uint8_t answer[64];
    const ssize_t got = recv(stray, answer, sizeof answer, 0);
    ASSERT_EQ(got, 16);
    PingPacket pong;
    ASSERT_TRUE(PingPacket::Decode(answer, static_cast<size_t>(got), &pong));
    EXPECT_EQ(pong.kind, PingPacket::Kind::Pong);
    close(stray);
}
