/*
 * Plays two-player matches, some with a spectator, through the public ggpo calls and checks what
 * both sides saw: events, saved-state checksums, log lines and refusal counters. The fixture tests
 * first call UseHub to set up the simulated link, then start the peers, then step them with Tick,
 * or with Frame after moving the shared clock by hand when one side must stay silent. Agreement
 * between peers is judged by the checksum of a chosen frame, read after both have confirmed that
 * frame. One test leaves the hub aside and forks a second process, so that the same kind of match
 * runs over real UDP sockets on the loopback address.
 */
#include "Libraries/ggpo/src/source/backends/Peer2PeerBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/PlatformNetwork.h"
#include "platform/PlatformTestApi.h"
#include "tests/Libraries/ggpo/src/source/HostCapture.h"
#include "tests/Libraries/ggpo/src/source/NetMatch.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using netmatch::CountOf;
using netmatch::kFrameMs;
using netmatch::kStranger;
using netmatch::kUser1;
using netmatch::kUser2;
using netmatch::kWatcher;
using netmatch::NetPeer;
using netmatch::OnlineMatch;

// The codes of the events about `handle` (plus the handle-less running event) in order.
std::vector<int> EventsAbout(const ToyGame& game, intptr_t handle) {
    std::vector<int> codes;
    for (const GGPOEvent& event : game.full_events) {
        switch (event.code) {
            case GGPO_EVENTCODE_CONNECTED_TO_PEER:
            case GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER:
                // Both kinds of event are read through u.connected, which relies on the player
                // handle lying at the same place in the union for either code.
                if (ggpo_handle_to_int(event.u.connected.player) == handle) {
                    codes.push_back(event.code);
                }
                break;
            case GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER:
                if (ggpo_handle_to_int(event.u.synchronizing.player) == handle) {
                    // The step count is folded into the number so that a skipped or repeated step
                    // shows up in the comparison: code 1001 with count 3 becomes 10013, which
                    // can't collide with the plain four-digit codes.
                    codes.push_back(event.code * 10 + event.u.synchronizing.count);
                }
                break;
            case GGPO_EVENTCODE_RUNNING:
                codes.push_back(event.code);
                break;
            default:
                break;
        }
    }
    return codes;
}

// Covers the whole path at once: handshake, prediction, rollback, time sync and the spectator
// stream, under delay and 10 percent loss. The later expectations depend on these conditions, so a
// gentler link or no lag phase would leave nothing to roll back or to wait for.
TEST_F(OnlineMatch, TwoPlayersAndASpectatorEndInTheSameStateOverALossyLink) {
    UseHub(100, 10);
    p1.StartPlayer(kUser2, {kWatcher});
    p2.StartPlayer(kUser1);
    watcher.StartSpectator(kUser1);
    constexpr int kTarget = 400;
    // The frame has to be named before play begins, because the watcher's checksum is read from
    // kept_checksum and not looked up among saved states as it is for the players.
    watcher.keep_checksum_frame = kTarget;

    bool done = false;
    for (int i = 0; i < 8000 && !done; ++i) {
        // Player 2 lags on passes 201 to 399. That is what later makes player 1 receive time sync
        // events.
        Tick(/*p2_lags=*/i > 200 && i < 400);
        // Reaching the target frame is not enough, since it may have been simulated from predicted
        // input. Once the target is confirmed on both sides, its state no longer depends on a
        // guess and can be compared.
        done = p1.game.state.frame >= kTarget + 60 && p2.game.state.frame >= kTarget + 60 &&
               ggpo_get_last_confirmed_frame(p1.Get()) >= kTarget &&
               ggpo_get_last_confirmed_frame(p2.Get()) >= kTarget &&
               watcher.game.state.frame >= kTarget;
    }
    ASSERT_TRUE(done) << "p1 " << p1.game.state.frame << " p2 " << p2.game.state.frame
                      << " watcher " << watcher.game.state.frame;

    // A rollback can save the same frame again, so the last saved checksum is the one that counts.
    // The test against -1 keeps two missing values from passing as equal.
    const int32_t checksum = p1.game.LastSavedChecksum(kTarget);
    EXPECT_NE(checksum, -1);
    EXPECT_EQ(p2.game.LastSavedChecksum(kTarget), checksum);
    EXPECT_EQ(watcher.kept_checksum, checksum);
    // Peers never compare state checksums, so the session asks the game for none.
    EXPECT_EQ(std::count(p1.game.checksums_asked.begin(), p1.game.checksums_asked.end(), true), 0);
    // An empty list would also contain no true entry, so this shows that states really were saved
    // and the zero count above means something.
    EXPECT_FALSE(p1.game.checksums_asked.empty());

    // One complete handshake as EventsAbout encodes it: connected (1000), synchronizing steps 1 to
    // 4 (10011 to 10014), then synchronized (1002). The exact match also means that lost and
    // resent messages must not repeat a step towards the game.
    const std::vector<int> handshake = {1000, 10011, 10012, 10013, 10014, 1002};
    // The handles differ by role: a player's handle is its number, player 1's spectator has 1000,
    // and the watcher knows its host as 0.
    std::vector<int> p1_about_p2 = EventsAbout(p1.game, 2);
    std::vector<int> p1_about_watcher = EventsAbout(p1.game, 1000);
    std::vector<int> p2_about_p1 = EventsAbout(p2.game, 1);
    std::vector<int> watcher_about_host = EventsAbout(watcher.game, 0);
    std::vector<int> expected = handshake;
    expected.push_back(GGPO_EVENTCODE_RUNNING);
    // Player 1 waits for both its opponent and its spectator, in whatever order they finish.
    EXPECT_EQ(p1_about_p2.back(), GGPO_EVENTCODE_RUNNING);
    // The running event has just been checked to be last. It is taken out here so that the rest
    // can be compared with the bare handshake.
    p1_about_p2.erase(std::remove(p1_about_p2.begin(), p1_about_p2.end(), 1003), p1_about_p2.end());
    EXPECT_EQ(p1_about_p2, handshake);
    EXPECT_EQ(p1_about_watcher.back(), GGPO_EVENTCODE_RUNNING);
    EXPECT_EQ(p2_about_p1, expected);
    EXPECT_EQ(watcher_about_host, expected);
    EXPECT_EQ(CountOf(p1.game, GGPO_EVENTCODE_RUNNING), 1);

    // Player 2 fell behind for a while, so player 1 was asked to wait.
    EXPECT_GT(CountOf(p1.game, GGPO_EVENTCODE_TIMESYNC), 0);
    for (const GGPOEvent& event : p1.game.full_events) {
        if (event.code == GGPO_EVENTCODE_TIMESYNC) {
            // A request to wait must name at least one frame, because zero would stop nothing, and
            // it must stay within 75 so that a single event can't freeze the game for long.
            EXPECT_GE(event.u.timesync.frames_ahead, 1);
            EXPECT_LE(event.u.timesync.frames_ahead, 75);
        }
    }
    // Predictions went wrong under the delay and were rolled back.
    EXPECT_GT(CountOf(p1.game, GGPO_EVENTCODE_ROLLBACK_START), 0);
    // Starts and ends have to pair up, or the game would be left believing that it is still
    // replaying.
    EXPECT_EQ(CountOf(p1.game, GGPO_EVENTCODE_ROLLBACK_START),
              CountOf(p1.game, GGPO_EVENTCODE_ROLLBACK_END));

    PlatformTest::HubCounters hub;
    ASSERT_TRUE(PlatformTest::GetHubCounters(&hub));
    // Without a packet really lost, the test would pass without having tried the recovery from
    // loss.
    EXPECT_GT(hub.lost, 0);
    EXPECT_TRUE(host.printed.empty()) << host.printed;
}

// Cuts player 2 off in the middle of play and follows the two stages of a silence: first a warning
// that the connection is interrupted, then the disconnection.
TEST_F(OnlineMatch, ASilencedPeerIsInterruptedThenDisconnected) {
    UseHub(30, 0);
    p1.StartPlayer(kUser2);
    p2.StartPlayer(kUser1);
    for (int i = 0; i < 2000 && p1.game.state.frame < 120; ++i) {
        Tick();
    }
    ASSERT_GE(p1.game.state.frame, 120);

    // Silencing happens at the hub, so player 1 gets no farewell and has to find out by its own
    // timeout.
    ASSERT_TRUE(PlatformTest::SetHubClientSilenced(kUser2, true));
    const int frame_at_silence = p1.game.state.frame;
    bool disconnected = false;
    for (int i = 0; i < 1000 && !disconnected; ++i) {
        // Tick would step player 2 as well, so the clock is moved by hand and player 1 runs by
        // itself. Without the clock step no timeout could ever expire.
        HostCapture::Now() += kFrameMs;
        p1.Frame();
        disconnected = CountOf(p1.game, GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER) > 0;
    }
    ASSERT_TRUE(disconnected);

    // Positions in the event list stand in for times. Starting at -1 lets the check below tell an
    // event that never came from one at index 0.
    int interrupted_at = -1;
    int disconnected_at = -1;
    for (size_t i = 0; i < p1.game.full_events.size(); ++i) {
        const GGPOEvent& event = p1.game.full_events[i];
        if (event.code == GGPO_EVENTCODE_CONNECTION_INTERRUPTED) {
            interrupted_at = static_cast<int>(i);
            EXPECT_EQ(ggpo_handle_to_int(event.u.connection_interrupted.player), 2);
            // The event carries the time left, not the whole limit: with five seconds of permitted
            // silence, 4000 ms remain when the warning is given.
            EXPECT_EQ(event.u.connection_interrupted.disconnect_timeout, 4000);
        }
        if (event.code == GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER) {
            disconnected_at = static_cast<int>(i);
            EXPECT_EQ(ggpo_handle_to_int(event.u.disconnected.player), 2);
        }
    }
    ASSERT_GE(interrupted_at, 0);
    EXPECT_LT(interrupted_at, disconnected_at);
    EXPECT_EQ(host.Lines(), std::vector<std::string>{"GGPO DISCONNECT PLACE 2"});

    // The match goes on alone: player 2's input is empty and flagged.
    for (int i = 0; i < 30; ++i) {
        HostCapture::Now() += kFrameMs;
        ASSERT_EQ(p1.Frame(), GGPO_ERRORCODE_SUCCESS);
    }
    // The flags are a bit mask with one bit for each player, counted from player 1 at bit 0.
    // Player 2 is therefore 1 << 1, which is 2.
    EXPECT_EQ(p1.last_flags, 2);
    // More than 30, because player 1 also advanced on predicted input between the silence and the
    // disconnection.
    EXPECT_GT(p1.game.state.frame, frame_at_silence + 30);
    // A second disconnect of the same player gets its own error code, so a game that reacts late
    // can tell it from a bad handle.
    EXPECT_EQ(ggpo_disconnect_player(p1.Get(), ggpo_handle_from_int(2)),
              GGPO_ERRORCODE_ALREADY_DISCONNECTED);
}

// Here the game itself drops the player. The frames after the last real input had been guessed, so
// they must be simulated again with empty input before the match goes on.
TEST_F(OnlineMatch, DisconnectingTheRemotePlayerReplaysFromItsLastFrameWithEmptyInput) {
    UseHub(30, 0);
    p1.StartPlayer(kUser2);
    p2.StartPlayer(kUser1);
    for (int i = 0; i < 2000 && p1.game.state.frame < 100; ++i) {
        Tick();
    }
    // Player 2 stops; player 1 runs on predicting for a few frames.
    for (int i = 0; i < 5; ++i) {
        // With player 2 not stepped, no new input is produced for player 1, and the gap between
        // its last remote frame and its current frame opens up.
        HostCapture::Now() += kFrameMs;
        ASSERT_EQ(p1.Frame(), GGPO_ERRORCODE_SUCCESS);
    }
    const auto* backend = static_cast<ggpo::Peer2PeerBackend*>(p1.Get());
    const int last_remote = backend->PlayerEndpoint(2)->GetLastReceivedFrame();
    const int current = ggpo_get_current_frame(p1.Get());
    // There must be predicted frames to replay. If both numbers were equal, the expectations below
    // would not exercise a rollback.
    ASSERT_LT(last_remote, current);
    // The counters are noted just before the call, so that the differences below belong to the
    // disconnection and not to earlier rollbacks.
    const int advances_before = p1.game.advances;
    const size_t events_before = p1.game.events.size();

    p1.Activate();
    ASSERT_EQ(ggpo_disconnect_player(p1.Get(), ggpo_handle_from_int(2)), GGPO_ERRORCODE_SUCCESS);
    // The replay covers the distance back to the present. With a last remote frame of 98 and a
    // current frame of 105, the game would be advanced seven times.
    EXPECT_EQ(p1.game.advances - advances_before, current - last_remote);
    // The order matters to the game: the corrected state is complete before it hears that the
    // player is gone.
    EXPECT_EQ(std::vector<int>(p1.game.events.begin() + static_cast<long>(events_before),
                               p1.game.events.end()),
              (std::vector<int>{GGPO_EVENTCODE_ROLLBACK_START, GGPO_EVENTCODE_ROLLBACK_END,
                                GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER}));
    EXPECT_EQ(p1.game.full_events.back().u.disconnected.player, ggpo_handle_from_int(2));
    EXPECT_EQ(host.Lines(), std::vector<std::string>{"GGPO DISCONNECT PLACE 2"});
    // The replay happens inside the call and ends where it began, so the disconnection neither
    // skips nor repeats a frame for the player.
    EXPECT_EQ(ggpo_get_current_frame(p1.Get()), current);
}

// Player 1 acts as the spectator's host, so its own connection stays healthy when player 2 is
// dropped. The news has to travel in the stream and can't come from a timeout on the watcher's
// side.
TEST_F(OnlineMatch, ASpectatorIsToldAtOnceWhenAPlayerLeaves) {
    UseHub(30, 0);
    p1.StartPlayer(kUser2, {kWatcher});
    p2.StartPlayer(kUser1);
    watcher.StartSpectator(kUser1);
    for (int i = 0; i < 4000 && watcher.game.state.frame < 100; ++i) {
        Tick();
    }
    ASSERT_GE(watcher.game.state.frame, 100);

    p1.Activate();
    ASSERT_EQ(ggpo_disconnect_player(p1.Get(), ggpo_handle_from_int(2)), GGPO_ERRORCODE_SUCCESS);
    // Player 1 plays on alone; its spectator plays out what it was sent and hears of the
    // departure from player 1 within two seconds, long before its own five-second silence
    // timeout could tell it.
    bool told = false;
    for (int i = 0; i < 120 && !told; ++i) {
        HostCapture::Now() += kFrameMs;
        ASSERT_EQ(p1.Frame(), GGPO_ERRORCODE_SUCCESS);
        watcher.Frame();
        told = CountOf(watcher.game, GGPO_EVENTCODE_DISCONNECTED_AFTER_LAST_FRAME) > 0;
    }
    EXPECT_TRUE(told);
    // The watcher was at frame 100 or a little later, so passing 150 shows that it went on playing
    // and did not stop at the moment of the disconnection.
    EXPECT_GT(watcher.game.state.frame, 150);
}

// Checks two separate limits on spectators: how many fit in a session, and until when they can
// join.
TEST_F(OnlineMatch, SpectatorsAreBoundedAndOnlyAdmittedWhileSynchronizing) {
    UseHub(0, 0);
    p1.StartPlayer(kUser2);
    GGPOPlayer watcher_player{};
    watcher_player.type = GGPO_PLAYER_SPECTATOR;
    // The address field carries a peer's number as decimal text. No peer here starts under 77, so
    // these spectators stay silent.
    std::snprintf(watcher_player.ip_address, sizeof watcher_player.ip_address, "%d", 77);
    const int limit = ggpo::Peer2PeerBackend::SpectatorLimit(2);
    EXPECT_EQ(limit, 13);
    for (int i = 0; i < limit; ++i) {
        // The same address is added again and again: duplicates are accepted and each takes a
        // place of its own. The handle pointer may be null.
        EXPECT_EQ(ggpo_add_player(p1.Get(), &watcher_player, nullptr), GGPO_ERRORCODE_SUCCESS);
    }
    EXPECT_EQ(ggpo_add_player(p1.Get(), &watcher_player, nullptr), GGPO_ERRORCODE_SPECTATORS_FULL);

    p2.StartPlayer(kUser1);
    // Player 2 has no spectators of its own and so gets going before player 1 does.
    for (int i = 0; i < 3000 && !Running(p2); ++i) {
        Tick();
    }
    ASSERT_TRUE(Running(p2));
    // The silent spectators hold player 1 back for 20 seconds, then the match starts without them.
    for (int i = 0; i < 2000 && !Running(p1); ++i) {
        Tick();
    }
    ASSERT_TRUE(Running(p1));
    // Player 2 has no spectator yet, so lack of room can't be the reason for this refusal. It is
    // refused because the session is already running.
    EXPECT_EQ(ggpo_add_player(p2.Get(), &watcher_player, nullptr),
              GGPO_ERRORCODE_SPECTATORS_CLOSED);
}

TEST_F(OnlineMatch, BadHandlesAndSizesAreRefused) {
    UseHub(0, 0);
    p1.StartPlayer(kUser2);
    uint8_t input[netmatch::kInputSize] = {};
    // Player 2 is never started in this test, so the handshake can't finish and local input has to
    // be turned away.
    EXPECT_EQ(ggpo_add_local_input(p1.Get(), p1.local_handle, input, sizeof input),
              GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    GGPONetworkStats stats{};
    // With two players the valid handles are 1 and 2. The checks use 3 and 0 to probe just beyond
    // both ends.
    EXPECT_EQ(ggpo_get_network_stats(p1.Get(), ggpo_handle_from_int(3), &stats),
              GGPO_ERRORCODE_BAD_PLAYER_HANDLE);
    EXPECT_EQ(ggpo_set_frame_delay(p1.Get(), ggpo_handle_from_int(0), 2),
              GGPO_ERRORCODE_BAD_PLAYER_HANDLE);
    GGPOPlayer third{};
    third.type = GGPO_PLAYER_REMOTE;
    third.player_num = 3;
    GGPOPlayerHandle handle = nullptr;
    EXPECT_EQ(ggpo_add_player(p1.Get(), &third, &handle),
              GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE);
    EXPECT_TRUE(ggpo_is_using_p2p_connection_mode(p1.Get()));

    GGPOSession* session = nullptr;
    const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
    // Three players of 20 bytes make 60 bytes a frame, and two of 25 in the spectating call make
    // 50. Five players of 4 bytes make only 20, so that case is about the number of players and
    // not the size.
    EXPECT_EQ(ggpo_start_session(&session, &callbacks, "Vantorelle", 3, 20, 0, 0xFFFFFFFFu),
              GGPO_ERRORCODE_GENERAL_FAILURE);
    // A failed start must leave the pointer null, so that the caller has nothing to close.
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(ggpo_start_session(&session, &callbacks, "Vantorelle", 5, 4, 0, 0xFFFFFFFFu),
              GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(ggpo_start_spectating(&session, &callbacks, "Vantorelle", 2, 25, 0, "1", 0),
              GGPO_ERRORCODE_GENERAL_FAILURE);
}

}  // namespace

namespace {

// Sends raw bytes to `to` on the players' channel as `from` would.
void SendAs(uint64_t from, uint64_t to, const uint8_t* data, int length) {
    // The active client stays switched to the sender after the call. A failed ASSERT in this
    // helper leaves the helper but not the calling test.
    ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(from));
    ASSERT_TRUE(SteamNetworking()->SendP2PPacket(CSteamID(to), data, static_cast<uint32>(length),
                                                 k_EP2PSendUnreliableNoDelay, 1));
}

// Feeds a running match bad input at three levels: protocol messages from the real opponent, a
// valid message from a stranger, and raw datagrams below the protocol. The match must still end in
// equal states, and the counters must show why things were dropped.
TEST_F(OnlineMatch, MalformedAndForeignMessagesAreDroppedWithoutHarm) {
    UseHub(20, 0);
    p1.StartPlayer(kUser2);
    p2.StartPlayer(kUser1);
    for (int i = 0; i < 2000 && p1.game.state.frame < 60; ++i) {
        Tick();
    }
    ASSERT_GE(p1.game.state.frame, 60);
    auto* backend1 = static_cast<ggpo::Peer2PeerBackend*>(p1.Get());
    auto* backend2 = static_cast<ggpo::Peer2PeerBackend*>(p2.Get());
    // The magic number comes from the sender's endpoint and the sequence number from the
    // receiver's.
    const ggpo::UdpProtocol* p2_to_p1 = backend2->PlayerEndpoint(1);
    const ggpo::UdpProtocol* p1_from_p2 = backend1->PlayerEndpoint(2);

    // Messages carrying player 2's own magic and a current sequence number.
    auto make = [&](uint8_t type) {
        // With a matching magic and sequence number a message isn't turned away for its header, so
        // the defect under test is what gets noticed.
        ggpo::UdpMsg msg(type);
        msg.magic = p2_to_p1->GetMagicNumber();
        msg.sequence_number = p1_from_p2->GetLastReceivedSequence();
        return msg;
    };
    uint8_t bytes[ggpo::UdpMsg::kMaxSize];
    struct Case {
        const char* name;
        ggpo::UdpMsg msg;
        int cut;   // bytes to send, 0 = all
        int flip;  // byte to flip after writing, -1 = none
    };
    std::vector<Case> cases;
    {
        ggpo::UdpMsg oversized = make(ggpo::UdpMsg::Input);
        // One byte over what the protocol takes, which is counted below as BadInputSize.
        oversized.input.input_size = 49;
        oversized.input.num_bits = 1;
        cases.push_back({"oversized input", oversized, 0, -1});
        ggpo::UdpMsg absurd = make(ggpo::UdpMsg::Input);
        // Two billion still fits a signed 32-bit frame number, so the value arrives intact and has
        // to be rejected for being far from the match, not for overflowing.
        absurd.input.start_frame = 2000000000;
        absurd.input.ack_frame = 2000000000;
        absurd.input.input_size = netmatch::kInputSize;
        absurd.input.num_bits = 3;  // three unchanged inputs
        cases.push_back({"absurd frames", absurd, 0, -1});
        ggpo::UdpMsg ack = make(ggpo::UdpMsg::InputAck);
        // Acknowledges frames that were never sent. Believing it would throw away input that the
        // opponent still needs.
        ack.input_ack.ack_frame = 1999999999;
        cases.push_back({"absurd ack", ack, 0, -1});
        ggpo::UdpMsg reply = make(ggpo::UdpMsg::QualityReply);
        // A round trip taken as now minus pong would come out at minus 100000 ms and upset the
        // time sync.
        reply.quality_reply.pong = HostCapture::Now() + 100000;
        cases.push_back({"pong from the future", reply, 0, -1});
        cases.push_back({"truncated input", make(ggpo::UdpMsg::Input), 20, -1});
        cases.push_back({"wrong checksum", make(ggpo::UdpMsg::KeepAlive), 0, 4});
        ggpo::UdpMsg unknown = make(200);
        cases.push_back({"unknown type", unknown, 0, -1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int size = c.msg.Write(bytes, sizeof bytes);
        ASSERT_GT(size, 0);
        if (c.flip >= 0) {
            // The flip comes after Write has filled in the checksum, so the bytes no longer agree
            // with it. Flipping a field before writing would merely give a different valid
            // message.
            bytes[c.flip] ^= 0x40;
        }
        SendAs(kUser2, kUser1, bytes, c.cut > 0 ? c.cut : size);
    }
    // A stranger speaks the protocol too, and is not listened to.
    ggpo::UdpMsg request(ggpo::UdpMsg::SyncRequest);
    // The request stays in the shared buffer and becomes the payload of the claimed datagram
    // below, so the buffer must not be written in between.
    request.magic = 99;
    const int request_size = request.Write(bytes, sizeof bytes);
    SendAs(kStranger, kUser1, bytes, request_size);
    // Below the protocol: a runt, an oversized datagram and one from nobody's address.
    const uint8_t runt[5] = {'V', 'T', 2, 1, 0};
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kUser2, kUser1, runt, sizeof runt));
    const std::vector<uint8_t> huge(9000, 0x55);
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kUser2, kUser1, huge.data(), huge.size()));
    // A well-formed datagram that claims to come from player 2, once from an address nobody has
    // and once from the stranger's.
    std::vector<uint8_t> claim = {'V', 'T', 2, 1, 1, 0};
    // The identifier goes in with its highest byte first. An id of 1002, which is 0x3EA, would end
    // in the bytes 03 EA.
    for (int shift = 56; shift >= 0; shift -= 8) {
        claim.push_back(static_cast<uint8_t>(kUser2 >> shift));
    }
    // The payload size is written into a single low byte, so this construction holds for requests
    // shorter than 256 bytes.
    claim.insert(claim.end(), {0, 0, 0, 1, 0, 0, 0, 0, 0, static_cast<uint8_t>(request_size)});
    claim.insert(claim.end(), {0, 0, 0, 1, 0, 0, 0, 0});  // incarnations
    claim.insert(claim.end(), bytes, bytes + request_size);
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(0, kUser1, claim.data(), claim.size()));
    ASSERT_TRUE(PlatformTest::InjectHubDatagram(kStranger, kUser1, claim.data(), claim.size()));

    // The match has to play well past the injected messages, because a corrupted input queue would
    // show only in later states.
    constexpr int kTarget = 200;
    bool done = false;
    for (int i = 0; i < 3000 && !done; ++i) {
        Tick();
        done = p1.game.state.frame >= kTarget + 20 && p2.game.state.frame >= kTarget + 20 &&
               ggpo_get_last_confirmed_frame(p1.Get()) >= kTarget &&
               ggpo_get_last_confirmed_frame(p2.Get()) >= kTarget;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(p1.game.LastSavedChecksum(kTarget), p2.game.LastSavedChecksum(kTarget));
    EXPECT_EQ(CountOf(p1.game, GGPO_EVENTCODE_DISCONNECTED_REMOTE_PLAYER), 0);

    const ggpo::MsgRefusals& refusals = backend1->PlayerTransport().Refusals();
    // Exact counts tie a reason to its case: the oversized input, the one cut to 20 bytes and the
    // one with the flipped byte. The other cases must not add to these three.
    EXPECT_EQ(refusals.Get(ggpo::MsgRefusal::BadInputSize), 1);
    EXPECT_EQ(refusals.Get(ggpo::MsgRefusal::TooShort), 1);
    EXPECT_EQ(refusals.Get(ggpo::MsgRefusal::BadChecksum), 1);
    PlatformTest::NetworkCounters counters;
    ASSERT_TRUE(PlatformTest::GetNetworkCounters(kUser1, &counters));
    // In order, these are the runt, the 9000-byte datagram, the claim from address 0 and the claim
    // from the stranger's address.
    EXPECT_EQ(counters.dropped_short, 1);
    EXPECT_EQ(counters.dropped_long, 1);
    EXPECT_EQ(counters.dropped_unknown_address, 1);
    EXPECT_EQ(counters.dropped_wrong_sender, 1);
    // Player 1 never answered the stranger.
    ASSERT_TRUE(PlatformTest::SetActiveNetworkClient(kStranger));
    uint32 waiting = 0;
    EXPECT_FALSE(SteamNetworking()->IsP2PPacketAvailable(&waiting, 1));
}

}  // namespace

namespace {

constexpr int kUdpTarget = 300;

// One side of a match over this process's own UDP socket on 127.0.0.1. The two sides swap their
// ports through the pipes. Answers the checksum of frame kUdpTarget once confirmed, or -1.
int32_t PlayOverUdp(int player_num, int write_fd, int read_fd) {
    const uint64_t self = player_num == 1 ? kUser1 : kUser2;
    const uint64_t opponent = player_num == 1 ? kUser2 : kUser1;
    // The identity is put into the environment before SteamAPI_Init, so that the two processes
    // come up as different users.
    ScopedEnv user("VANTORELLE_USER_ID", player_num == 1 ? "1001" : "1002");
    ScopedEnv delay("ggpo.network.delay", nullptr);
    HostCapture host;
    HostCapture::Now() = 1000;
    PlatformTest::Reset();
    if (!SteamAPI_Init()) {
        return -1;
    }
    PlatformTest::SetNetworkClock(&netmatch::TestClock);
    uint16_t port = SteamNetworking_GetLocalPort();
    uint16_t other = 0;
    // Both sides write first and read second. Two bytes fit into a pipe without a reader, whereas
    // reading first on both sides would block them forever.
    if (port == 0 || write(write_fd, &port, sizeof port) != sizeof port ||
        read(read_fd, &other, sizeof other) != sizeof other ||
        !SteamNetworking_RegisterPeer(opponent, "127.0.0.1", other)) {
        return -1;
    }
    int32_t checksum = -1;
    {
        // The inner block ends the peer's life before the platform is reset below, so the session
        // can still use the network while it closes.
        NetPeer peer(self, player_num);
        peer.StartPlayer(opponent);
        // The other process may be descheduled for a while: silence must not end the match.
        ggpo_set_disconnect_timeout(peer.Get(), 0);
        ggpo_set_disconnect_notify_start(peer.Get(), 0);
        int lose = 0;
        int linger = 150;  // passes after the goal, so the other side gets what it still needs
        for (int i = 0; i < 6000 && linger > 0; ++i) {
            HostCapture::Now() += kFrameMs;
            PlatformTest::WaitForNetwork(2);
            // Frames that the session asks this side to give up are added up and paid off one per
            // pass with Idle, which keeps the connection served without advancing the game. A
            // request for three frames costs three passes.
            lose += peer.TakeFramesToLose();
            if (lose > 0) {
                --lose;
                peer.Idle();
            } else {
                peer.Frame();
            }
            if (peer.game.state.frame >= kUdpTarget + 30 &&
                ggpo_get_last_confirmed_frame(peer.Get()) >= kUdpTarget) {
                --linger;
            }
        }
        // The loop can also end by running out of passes, so the goal is tested again. Otherwise a
        // state that rests on predicted input might be reported.
        if (ggpo_get_last_confirmed_frame(peer.Get()) >= kUdpTarget) {
            checksum = peer.game.LastSavedChecksum(kUdpTarget);
        }
    }
    PlatformTest::Reset();
    return checksum;
}

// The two pipes carry first the ports in both directions and then the child's checksum, in the
// same byte stream. The order of reads in the parent must therefore match the order of writes in
// the child.
TEST(Peer2PeerBackend, TwoProcessesPlayTheSameMatchOverLoopbackUdp) {
    int to_child[2];
    int to_parent[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(to_parent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int32_t checksum = PlayOverUdp(2, to_parent[1], to_child[0]);
        const bool written = write(to_parent[1], &checksum, sizeof checksum) == sizeof checksum;
        // Leaves at once, so that the child does not return into the test runner and go on with
        // the remaining tests.
        _exit(written ? 0 : 1);
    }
    // The parent gives up the child's ends. With its own copy of the write end still open, the
    // read below would never see the end of the stream if the child died early.
    close(to_child[0]);
    close(to_parent[1]);
    const int32_t mine = PlayOverUdp(1, to_child[1], to_parent[0]);
    // Differs from the -1 of a failed match, so a value that was never received can be told apart.
    int32_t theirs = -2;
    const ssize_t got = read(to_parent[0], &theirs, sizeof theirs);
    int status = 0;
    waitpid(child, &status, 0);
    close(to_child[1]);
    close(to_parent[0]);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof theirs));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // If both sides failed, they would agree on -1, so equality alone would not prove that a match
    // took place.
    EXPECT_NE(mine, -1);
    EXPECT_EQ(theirs, mine);
}

}  // namespace

namespace {

// A lossy, slow link on several hub seeds: each seed loses a different run of handshake messages.
class LossyHandshake : public OnlineMatch, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LossyHandshake, CompletesOnBothSidesAndTheMatchPlaysOn) {
    UseHub(50, 30, GetParam());
    p1.StartPlayer(kUser2);
    p2.StartPlayer(kUser1);
    // Well inside the 5 s a running peer waits for a silent one.
    constexpr int kHandshakeTicks = 10000 / kFrameMs;
    // Both sides are asked on every pass, because one can be running while the other still misses
    // the last handshake message. Stopping at the first would hide a handshake that completes on
    // one side.
    for (int i = 0; i < kHandshakeTicks && !(Running(p1) && Running(p2)); ++i) {
        Tick();
    }
    ASSERT_TRUE(Running(p1) && Running(p2))
        << "p1 running " << Running(p1) << ", p2 running " << Running(p2);

    constexpr int kTarget = 300;
    // Goes on until the slower side has confirmed the target, with a limit so that a stalled match
    // fails instead of hanging.
    for (int i = 0; i < 4000 && (ggpo_get_last_confirmed_frame(p1.Get()) < kTarget ||
                                 ggpo_get_last_confirmed_frame(p2.Get()) < kTarget);
         ++i) {
        Tick();
    }
    ASSERT_GE(ggpo_get_last_confirmed_frame(p1.Get()), kTarget);
    ASSERT_GE(ggpo_get_last_confirmed_frame(p2.Get()), kTarget);
    EXPECT_EQ(p1.game.LastSavedChecksum(kTarget), p2.game.LastSavedChecksum(kTarget));
    // Walks the whole range of disconnect codes on both sides, so that a match which finished
    // after dropping somebody does not count as a success.
    for (int code = GGPO_EVENTCODE_DISCONNECTED_FROM_PEER;
         code <= GGPO_EVENTCODE_DISCONNECTED_SPECTATOR; ++code) {
        EXPECT_EQ(CountOf(p1.game, code), 0) << "player 1, event " << code;
        EXPECT_EQ(CountOf(p2.game, code), 0) << "player 2, event " << code;
    }
    EXPECT_TRUE(host.printed.empty()) << host.printed;
}

INSTANTIATE_TEST_SUITE_P(HubSeeds, LossyHandshake, ::testing::Values(1u, 2u, 4u, 8u, 9u, 11u));

}  // namespace
