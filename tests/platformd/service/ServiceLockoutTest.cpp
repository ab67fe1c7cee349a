// Nobody can keep a player out by holding connections: thousands of sockets that never sign in
// and clients that dribble a frame a byte at a time are closed after their time-outs or refused
// past their address's share, while a player from another address signs in and chats. Idle and
// never-signed-in connections are closed after their time-outs.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>

#include "tests/platformd/service/RawClient.h"
#include "tests/platformd/service/ServiceHarness.h"

namespace {

constexpr int kIdleSockets = 5000;
constexpr int kSlowClients = 100;

// The test holds both ends of every connection in this process.
void RaiseFileLimit(rlim_t wanted) {
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    files.rlim_cur = files.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    ASSERT_GE(files.rlim_cur, wanted) << "the open-file hard limit is too low for this test";
}

// A player signs in with the game's own client, opens a lobby and has its chat come back.
void PlayerSignsInAndChats(const ServiceHarness& service, uint32_t account) {
    TestClient player(service.Address(), account, "Player");
    const SteamAPICall_t call = player.matchmaking.CreateLobby(k_ELobbyTypePublic, 4);
    ASSERT_NE(call, k_uAPICallInvalid);
    ASSERT_TRUE(ServiceHarness::PumpUntil(
        {&player}, [&] { return !player.sink.All<LobbyCreated_t>(call).empty(); }));
    const LobbyCreated_t created = player.sink.All<LobbyCreated_t>(call).at(0);
    ASSERT_EQ(created.m_eResult, k_EResultOK);
    const char text[] = "still here";
    ASSERT_TRUE(
        player.matchmaking.SendLobbyChatMsg(CSteamID(created.m_ulSteamIDLobby), text, sizeof text));
    EXPECT_TRUE(ServiceHarness::PumpUntil(
        {&player}, [&] { return !player.sink.All<LobbyChatMsg_t>().empty(); }));
}

}  // namespace

TEST(ServiceLockout, IdleSocketsAndSlowFramesDoNotKeepAPlayerOut) {
    RaiseFileLimit(2 * (kIdleSockets + kSlowClients) + 256);
    struct Case {
        const char* what;
        size_t connections;
        size_t perAddress;
    };
    const Case cases[] = {
        // The attackers' address reaches its share; the rest of theirs are refused at once.
        {"per-address share", 4096, 64},
        // No share: the service fills, and the oldest connection not signed in gives way.
        {"service full", 300, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceLimits limits;
        limits.maxConnections = c.connections;
        limits.maxConnectionsPerAddress = c.perAddress;
        limits.signInTimeoutMs = 2000;
        limits.frameTimeoutMs = 2000;
        ServiceHarness service(limits);
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < kIdleSockets; ++i) {
            idle.push_back(std::make_unique<RawClient>(service.Port(), "127.0.0.2"));
            ASSERT_TRUE(idle.back()->Connected()) << i;
        }
        // Each slow client has sent the first bytes of a greeting and keeps the rest back.
        const std::vector<uint8_t> hello = frame::Encode(msg::kHello, 1, RawClient::Hello(7000));
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < kSlowClients; ++i) {
            slow.push_back(std::make_unique<RawClient>(service.Port(), "127.0.0.3"));
            ASSERT_TRUE(slow.back()->Connected()) << i;
            slow.back()->SendBytes({hello.begin(), hello.begin() + 3});
        }
        PlayerSignsInAndChats(service, 1);
        for (auto& client : slow) {
            client->SendBytes({hello[3]});  // one more byte: still no whole frame
        }
        for (size_t i = 0; i < slow.size(); ++i) {
            EXPECT_TRUE(slow[i]->AwaitClosed()) << "slow client " << i << " still open";
        }
        for (size_t i = 0; i < idle.size(); ++i) {
            ASSERT_TRUE(idle[i]->AwaitClosed()) << "idle socket " << i << " still open";
        }
        // Everything of theirs gone, a second player gets in as well.
        PlayerSignsInAndChats(service, 2);
    }
}

TEST(ServiceLockout, ConnectionsAreClosedAfterTheirTimeOuts) {
    ServiceLimits limits;
    limits.signInTimeoutMs = 300;
    limits.frameTimeoutMs = 300;
    limits.idleTimeoutMs = 300;
    ServiceHarness service(limits);
    const std::vector<uint8_t> hello = frame::Encode(msg::kHello, 1, RawClient::Hello(5));

    RawClient silent(service.Port());
    RawClient halfGreeting(service.Port());
    ASSERT_TRUE(halfGreeting.SendBytes({hello.begin(), hello.begin() + 6}));
    RawClient idle(service.Port());
    ASSERT_EQ(idle.SignIn(3), msg::kOk);
    RawClient halfFrame(service.Port());
    ASSERT_EQ(halfFrame.SignIn(4), msg::kOk);
    const std::vector<uint8_t> list = frame::Encode(msg::kListLobbies, 9, msg::ListLobbies{});
    ASSERT_TRUE(halfFrame.SendBytes({list.begin(), list.begin() + 5}));
    // A lobby member is no idler: it waits there for others.
    RawClient member(service.Port());
    ASSERT_EQ(member.SignIn(6), msg::kOk);
    msg::LobbyEntered entered;
    ASSERT_TRUE(member.Await(msg::kLobbyEntered,
                             member.Send(msg::kCreateLobby, msg::CreateLobby{2, 4}), &entered));
    ASSERT_EQ(entered.result, msg::kOk);
    // Opened after the member's last frame: once it is closed, the member has been silent for
    // longer than the idle time-out.
    RawClient later(service.Port());

    EXPECT_TRUE(silent.AwaitClosed()) << "never signed in";
    EXPECT_TRUE(halfGreeting.AwaitClosed()) << "greeting never finished";
    EXPECT_TRUE(idle.AwaitClosed()) << "signed in, in no lobby, silent";
    EXPECT_TRUE(halfFrame.AwaitClosed()) << "signed in, a frame never finished";
    ASSERT_TRUE(later.AwaitClosed());
    msg::LobbyList lobbies;
    ASSERT_TRUE(member.Await(msg::kLobbyList, member.Send(msg::kListLobbies, msg::ListLobbies{}),
                             &lobbies));
    EXPECT_EQ(lobbies.lobbies.size(), 1u);
}
