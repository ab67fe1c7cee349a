#include "platform/impl/LocalSteamNetworking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformNetwork.h"
#include "platform/SteamCallback.h"
#include "tests/platform/PlatformFixture.h"

namespace {

uint32_t& FakeNow() {
    static uint32_t now = 1000;
    return now;
}

uint32_t FakeClock() {
    return FakeNow();
}

uint64_t User(uint32_t account) {
    return CSteamID(account, CSteamID::kUserInstance, k_EUniversePublic, k_EAccountTypeIndividual)
        .ConvertToUint64();
}

const uint64_t kAlice = User(501);
const uint64_t kBob = User(502);

class Networking : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(SteamAPI_Init());
        FakeNow() = 1000;
        PlatformTest::SetNetworkClock(&FakeClock);
    }

    void UseHub(const PlatformTest::HubConditions& conditions) {
        ASSERT_TRUE(PlatformTest::UseNetworkHub(conditions));
        ASSERT_TRUE(PlatformTest::AddHubClient(kAlice));
        ASSERT_TRUE(PlatformTest::AddHubClient(kBob));
    }

    // Everything `user` can read on `channel` now.
    std::vector<std::string> Drain(uint64_t user, int channel) {
        PlatformTest::SetActiveNetworkClient(user);
        std::vector<std::string> packets;
        char buffer[64];
        uint32 size = 0;
        CSteamID from;
        while (SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, channel)) {
            packets.emplace_back(buffer, size);
        }
        return packets;
    }

    void Send(uint64_t from, uint64_t to, const std::string& text, EP2PSend type, int channel) {
        PlatformTest::SetActiveNetworkClient(from);
        ASSERT_TRUE(SteamNetworking()->SendP2PPacket(
            CSteamID(to), text.data(), static_cast<uint32>(text.size()), type, channel));
    }
};

TEST_F(Networking, ReliablePacketsArriveOnceAndInOrderThroughLossDuplicatesAndReordering) {
    PlatformTest::HubConditions conditions;
    conditions.delay_ms = 50;
    conditions.loss_percent = 30;
    conditions.duplicate_percent = 20;
    conditions.reorder_percent = 30;
    conditions.seed = 3;
    UseHub(conditions);
    std::vector<std::string> sent;
    for (int i = 0; i < 200; ++i) {
        sent.push_back("packet " + std::to_string(i));
        Send(kAlice, kBob, sent.back(), k_EP2PSendReliable, 999);
    }
    std::vector<std::string> received;
    for (int i = 0; i < 400 && received.size() < sent.size(); ++i) {
        FakeNow() += 20;
        for (const std::string& packet : Drain(kBob, 999)) {
            received.push_back(packet);
        }
        Drain(kAlice, 999);  // takes the acknowledgements in and resends the rest
    }
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(Drain(kBob, 1).empty());
    PlatformTest::HubCounters hub;
    ASSERT_TRUE(PlatformTest::GetHubCounters(&hub));
    EXPECT_GT(hub.lost, 0);
    EXPECT_GT(hub.duplicated, 0);
    PlatformTest::NetworkCounters alice;
    ASSERT_TRUE(PlatformTest::GetNetworkCounters(kAlice, &alice));
    EXPECT_GT(alice.resent, 0);
}

TEST_F(Networking, UnreliablePacketsKeepTheirChannelAndSender) {
    UseHub({});
    Send(kAlice, kBob, "one", k_EP2PSendUnreliableNoDelay, 1);
    Send(kAlice, kBob, "two", k_EP2PSendUnreliable, 2);
    PlatformTest::SetActiveNetworkClient(kBob);
    uint32 size = 0;
    ASSERT_TRUE(SteamNetworking()->IsP2PPacketAvailable(&size, 2));
    EXPECT_EQ(size, 3u);
    char buffer[8];
    CSteamID from;
    ASSERT_TRUE(SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, 2));
    EXPECT_EQ(std::string(buffer, size), "two");
    EXPECT_EQ(from.ConvertToUint64(), kAlice);
    // A packet larger than the reader's buffer is dropped rather than left blocking the channel.
    ASSERT_FALSE(SteamNetworking()->ReadP2PPacket(buffer, 2, &size, &from, 1));
    EXPECT_FALSE(SteamNetworking()->IsP2PPacketAvailable(&size, 1));
    PlatformTest::NetworkCounters counters;
    ASSERT_TRUE(PlatformTest::GetNetworkCounters(kBob, &counters));
    EXPECT_EQ(counters.dropped_unread, 1);
}

TEST_F(Networking, SendsAreRefusedForUnknownUsersAndBadSizes) {
    UseHub({});
    PlatformTest::SetActiveNetworkClient(kAlice);
    ISteamNetworking* net = SteamNetworking();
    const std::vector<uint8_t> big(ISteamNetworking::kMaxPacketBytes + 1, 1);
    const uint8_t one = 1;
    EXPECT_FALSE(net->SendP2PPacket(CSteamID(User(999)), &one, 1, k_EP2PSendReliable, 1));
    EXPECT_FALSE(net->SendP2PPacket(CSteamID(kBob), big.data(), static_cast<uint32>(big.size()),
                                    k_EP2PSendUnreliable, 1));
    EXPECT_FALSE(net->SendP2PPacket(CSteamID(kBob), &one, 0, k_EP2PSendUnreliable, 1));
    EXPECT_FALSE(net->SendP2PPacket(CSteamID(kBob), &one, 1, k_EP2PSendUnreliable, -1));
    EXPECT_TRUE(net->SendP2PPacket(CSteamID(kBob), &one, 1, k_EP2PSendUnreliable, 1));
}

class SocketReports {
public:
    SocketReports() : mCallback(this, &SocketReports::OnStatus) {}
    void OnStatus(SocketStatusCallback_t* report) { reports.push_back(*report); }
    std::vector<SocketStatusCallback_t> reports;

private:
    CCallback<SocketReports, SocketStatusCallback_t> mCallback;
};

TEST_F(Networking, ConnectionSocketsConnectCarryDataAndReportTheRemoteClosing) {
    UseHub({});
    SocketReports reports;
    PlatformTest::SetActiveNetworkClient(kBob);
    const SNetListenSocket_t listen = SteamNetworking()->CreateListenSocket(2, 0, 0, true);
    ASSERT_NE(listen, k_HSNetSocketInvalid);
    EXPECT_EQ(SteamNetworking()->CreateListenSocket(2, 0, 0, true), k_HSNetSocketInvalid);

    PlatformTest::SetActiveNetworkClient(kAlice);
    const SNetSocket_t socket =
        SteamNetworking()->CreateP2PConnectionSocket(CSteamID(kBob), 2, 300, true);
    ASSERT_NE(socket, k_HSNetSocketInvalid);
    char hello[] = "hello";
    ASSERT_TRUE(SteamNetworking()->SendDataOnSocket(socket, hello, 5, true));

    PlatformTest::SetActiveNetworkClient(kBob);
    uint32 size = 0;
    SNetSocket_t accepted = k_HSNetSocketInvalid;
    ASSERT_TRUE(SteamNetworking()->IsDataAvailable(listen, &size, &accepted));
    char buffer[16];
    ASSERT_TRUE(SteamNetworking()->RetrieveDataFromSocket(accepted, buffer, sizeof buffer, &size));
    EXPECT_EQ(std::string(buffer, size), "hello");
    CSteamID remote;
    int state = 0;
    ASSERT_TRUE(SteamNetworking()->GetSocketInfo(accepted, &remote, &state, nullptr, nullptr));
    EXPECT_EQ(remote.ConvertToUint64(), kAlice);
    EXPECT_EQ(state, k_ESNetSocketStateConnected);

    PlatformTest::SetActiveNetworkClient(kAlice);
    EXPECT_EQ(SteamNetworking()->GetSocketConnectionType(socket), k_ESNetSocketConnectionTypeUDP);
    PlatformTest::SetActiveNetworkClient(kBob);
    ASSERT_TRUE(SteamNetworking()->DestroyListenSocket(listen, true));
    PlatformTest::SetActiveNetworkClient(kAlice);
    EXPECT_EQ(SteamNetworking()->GetSocketConnectionType(socket),
              k_ESNetSocketConnectionTypeNotConnected);

    SteamAPI_RunCallbacks();
    std::vector<int> states;
    for (const SocketStatusCallback_t& report : reports.reports) {
        states.push_back(report.m_eSNetSocketState);
    }
    EXPECT_EQ(states, (std::vector<int>{k_ESNetSocketStateInitiated, k_ESNetSocketStateConnected,
                                        k_ESNetSocketStateConnected,
                                        k_ESNetSocketStateRemoteEndDisconnected}));
    EXPECT_EQ(reports.reports[0].m_hSocket, socket);
    EXPECT_EQ(reports.reports[0].m_hListenSocket, 0u);
}

TEST_F(Networking, AConnectionNobodyAcceptsTimesOut) {
    PlatformTest::HubConditions conditions;
    UseHub(conditions);
    ASSERT_TRUE(PlatformTest::SetHubClientSilenced(kBob, true));
    SocketReports reports;
    PlatformTest::SetActiveNetworkClient(kAlice);
    const SNetSocket_t socket =
        SteamNetworking()->CreateP2PConnectionSocket(CSteamID(kBob), 2, 3, true);
    FakeNow() += 2999;
    int state = 0;
    ASSERT_TRUE(SteamNetworking()->GetSocketInfo(socket, nullptr, &state, nullptr, nullptr));
    EXPECT_EQ(state, k_ESNetSocketStateInitiated);
    FakeNow() += 1;
    ASSERT_TRUE(SteamNetworking()->GetSocketInfo(socket, nullptr, &state, nullptr, nullptr));
    EXPECT_EQ(state, k_ESNetSocketStateTimeoutDuringConnect);
    SteamAPI_RunCallbacks();
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].m_eSNetSocketState, k_ESNetSocketStateInitiated);
    EXPECT_EQ(reports.reports[1].m_eSNetSocketState, k_ESNetSocketStateTimeoutDuringConnect);
    EXPECT_EQ(reports.reports[1].m_hSocket, socket);
}

TEST_F(Networking, TheUdpSocketOnlyHearsRegisteredAddresses) {
    ASSERT_NE(SteamNetworking(), nullptr);
    const uint16_t port = SteamNetworking_GetLocalPort();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(SteamNetworking_RegisterPeer(kBob, "localhost", port));
    EXPECT_FALSE(SteamNetworking_RegisterPeer(0, "127.0.0.1", port));
    // This process talks to itself: its own user id registered at its own port.
    const uint64_t self = SteamUser()->GetSteamID().ConvertToUint64();
    ASSERT_TRUE(SteamNetworking_RegisterPeer(self, "127.0.0.1", port));
    const char text[] = "loop";
    ASSERT_TRUE(SteamNetworking()->SendP2PPacket(CSteamID(self), text, 4, k_EP2PSendReliable, 5));
    ASSERT_TRUE(PlatformTest::WaitForNetwork(1000));
    char buffer[8];
    uint32 size = 0;
    CSteamID from;
    ASSERT_TRUE(SteamNetworking()->ReadP2PPacket(buffer, sizeof buffer, &size, &from, 5));
    EXPECT_EQ(std::string(buffer, size), "loop");
    EXPECT_EQ(from.ConvertToUint64(), self);
}

}  // namespace
