#include "ui/views/manager/RemoteCharSelect2.h"

#include <gtest/gtest.h>

#include "include_Z/Controls/Controller.h"
#include "tests/ui/views/PeerLinks.h"
#include "ui/views/CharSelectStates.h"

TEST_F(PeerLinks, RecordsCrossAndAHangUpReachesTheOtherSide) {
    RemoteCharSelect2::SyncData mine;
    mine.selectState = CS_PICK_COLOR;
    mine.team[1].characterIndex = 3;
    mine.team[1].palette = 2;
    mine.worldIndex = 1;
    mine.selectDone = 1;
    Use(0);
    links[0].UpdateMyState(mine);
    RemoteCharSelect2::SyncData theirs;
    theirs.worldIndex = 77;
    links[1].GetRemoteState(&theirs);
    EXPECT_EQ(theirs.worldIndex, 77);  // nothing received yet: untouched
    for (int i = 0; i < 30; ++i) {
        Tick();
    }
    ASSERT_TRUE(links[1].IsConnected());
    links[1].GetRemoteState(&theirs);
    EXPECT_EQ(theirs, mine);

    Use(0);
    links[0].HangUp(false, true);
    EXPECT_FALSE(links[0].mLinkLive);
    for (int i = 0; i < 3; ++i) {
        Tick();
    }
    EXPECT_TRUE(links[1].mHungUp);
    EXPECT_FALSE(links[1].mLinkLive);
}

TEST_F(PeerLinks, ASilentOpponentTimesTheLinkOut) {
    ASSERT_TRUE(PlatformTest::SetHubClientSilenced(kBob, true));
    for (uint32_t i = 0; i < RemoteCharSelect2::kTimeoutTicks; ++i) {
        Now() += 17;
        Use(0);
        links[0].Tick();
    }
    EXPECT_TRUE(links[0].mLinkLive);
    Use(0);
    links[0].Tick();
    EXPECT_FALSE(links[0].mLinkLive);
    EXPECT_TRUE(links[0].mHungUp);
    EXPECT_FALSE(links[0].mFirstPacketReceived);
}

TEST_F(PeerLinks, ForgedAndStalePacketsAreDropped) {
    for (int i = 0; i < 20; ++i) {
        Tick();
    }
    ASSERT_TRUE(links[1].IsConnected());
    RemoteCharSelect2::SyncData before;
    links[1].GetRemoteState(&before);
    // A packet as if from Alice, with a session id she never used.
    uint8_t forged[RemoteCharSelect2::kPacketBytes] = {};
    forged[0] = 200;   // sequence
    forged[8] = 0x55;  // session id
    forged[20] = CS_DONE;
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kAlice, kBob, forged, sizeof forged));
    // A packet of the wrong size.
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kAlice, kBob, forged, 20));
    Use(1);
    links[1].Tick();
    RemoteCharSelect2::SyncData after;
    links[1].GetRemoteState(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(links[1].IsConnected());
}

namespace {

// A rollback session that records the switch to its fallback connection mode.
class FakeSession final : public RemoteCharSelect2::RollbackSession {
public:
    bool Exists() override { return exists; }
    void SetP2PConnectionMode(bool on) override { fallback = on; }
    bool IsUsingP2PConnectionMode() override { return fallback; }
    bool exists = true;
    bool fallback = false;
};

SocketStatusCallback_t Report(unsigned socket, unsigned listen, int state) {
    SocketStatusCallback_t report;
    report.m_hSocket = socket;
    report.m_hListenSocket = listen;
    report.m_eSNetSocketState = state;
    return report;
}

}  // namespace

TEST_F(PeerLinks, ASocketLostAfterItConnectedMovesTheSessionToPeerToPeerPackets) {
    FakeSession session;
    RemoteCharSelect2::RollbackSession::Installation install(&session);
    Use(0);
    links[0].CreateSteamSockets(CSteamID(kBob));
    unsigned listen = 0;
    unsigned connect = 0;
    links[0].GetSteamSockets(listen, connect);
    ASSERT_NE(listen, RemoteCharSelect2::kNoSocket);
    ASSERT_NE(connect, RemoteCharSelect2::kNoSocket);
    EXPECT_FALSE(links[0].IsUsingBadNetworking());

    // A disconnect before the connection was initiated is not believed.
    SocketStatusCallback_t report = Report(connect, 0, k_ESNetSocketStateRemoteEndDisconnected);
    links[0].OnSocketStatusCallback(&report);
    EXPECT_FALSE(session.fallback);
    unsigned still = 0;
    links[0].GetSteamSockets(listen, still);
    EXPECT_EQ(still, connect);

    // Reports about other sockets change nothing either.
    report = Report(connect + 100, 0, k_ESNetSocketStateInitiated);
    links[0].OnSocketStatusCallback(&report);
    report = Report(connect + 100, 0, k_ESNetSocketStateConnectionBroken);
    links[0].OnSocketStatusCallback(&report);
    EXPECT_FALSE(session.fallback);

    report = Report(connect, 0, k_ESNetSocketStateConnectionBroken);
    links[0].OnSocketStatusCallback(&report);
    EXPECT_TRUE(session.fallback);
    EXPECT_TRUE(links[0].IsUsingBadNetworking());
    // Loopback peers talk directly: no relay.
    EXPECT_FALSE(links[0].IsUsingP2PPacketRelay());
    links[0].GetSteamSockets(listen, connect);
    EXPECT_EQ(listen, RemoteCharSelect2::kNoSocket);
    EXPECT_EQ(connect, RemoteCharSelect2::kNoSocket);
    // The link itself goes on.
    EXPECT_TRUE(links[0].mLinkLive);

    // Without a session the link's own flag answers.
    session.exists = false;
    EXPECT_TRUE(links[0].IsUsingBadNetworking());
}

TEST_F(PeerLinks, SocketsThatNeverConnectCountAsLostAfterAMinute) {
    FakeSession session;
    RemoteCharSelect2::RollbackSession::Installation install(&session);
    // Only Alice opens sockets: Bob has no listen socket for hers to reach.
    Use(0);
    links[0].CreateSteamSockets(CSteamID(kBob));
    const uint32_t start = Now();
    // Each frame is 17 ms; the sockets are lost in the first frame past the minute.
    while (Now() + 17 - start <= RemoteCharSelect2::kSocketCheckMs) {
        Tick();
        ASSERT_FALSE(session.fallback) << Now() - start;
    }
    Tick();
    EXPECT_TRUE(session.fallback);
    unsigned listen = 0;
    unsigned connect = 0;
    links[0].GetSteamSockets(listen, connect);
    EXPECT_EQ(connect, RemoteCharSelect2::kNoSocket);
    EXPECT_TRUE(links[0].IsConnected());
}

TEST_F(PeerLinks, AHangUpClosesTheSockets) {
    Use(0);
    links[0].CreateSteamSockets(CSteamID(kBob));
    links[0].HangUp(true, true);
    unsigned listen = 0;
    unsigned connect = 0;
    links[0].GetSteamSockets(listen, connect);
    EXPECT_EQ(listen, RemoteCharSelect2::kNoSocket);
    EXPECT_EQ(connect, RemoteCharSelect2::kNoSocket);
    EXPECT_TRUE(links[0].mHungUp);
}

TEST_F(PeerLinks, ARecordCountsAsDeliveredOnlyOnceTheOpponentAcknowledgedIt) {
    for (int i = 0; i < 30; ++i) {
        Tick();
    }
    ASSERT_TRUE(links[0].IsConnected());
    ASSERT_TRUE(links[1].IsConnected());
    EXPECT_TRUE(links[0].MyStateDelivered());
    RemoteCharSelect2::SyncData accepted;
    accepted.status = 1;
    Use(0);
    links[0].UpdateMyState(accepted);
    EXPECT_FALSE(links[0].MyStateDelivered());
    // The opponent's machine is starved: however often this side sends, nothing is confirmed.
    for (int i = 0; i < 40; ++i) {
        Now() += 17;
        Use(0);
        links[0].Tick();
    }
    EXPECT_FALSE(links[0].MyStateDelivered());
    // Had this side changed its record now, the opponent would read every waiting packet in its
    // next frame and keep only the last: the acceptance would never be seen there.
    Tick();
    EXPECT_EQ(links[1].TheirStatus(), 1);
    Tick();
    EXPECT_TRUE(links[0].MyStateDelivered());
    // A new session starts with its default record, not with the former session's count.
    Use(0);
    links[0].HangUp(true, true);
    links[0].Init(CSteamID(kBob), true);
    Use(1);
    links[1].HangUp(true, true);
    links[1].Init(CSteamID(kAlice), false);
    for (int i = 0; i < 30; ++i) {
        Tick();
    }
    EXPECT_TRUE(links[0].MyStateDelivered());
    EXPECT_TRUE(links[1].MyStateDelivered());
}

// Seat 2 online is played with the local player's own devices and button map (player 1's): the
// link of player 2 switches the controller's remote seat-2 mode on; player 1's leaves it alone.
TEST_F(PeerLinks, PlayerTwosLinkPlaysTheLocalSeatWithPlayerOnesDevices) {
    Controller::SetRemoteMultiP2Mode(false);
    Use(0);
    links[0].HangUp(true, true);
    links[0].Init(CSteamID(kBob), true);
    EXPECT_FALSE(Controller::IsRemoteMultiP2Mode());
    Use(1);
    links[1].HangUp(true, true);
    links[1].Init(CSteamID(kAlice), false);
    EXPECT_TRUE(Controller::IsRemoteMultiP2Mode());
    Controller::SetRemoteMultiP2Mode(false);
}
