/*
 * Checks the spectator's side of a match: which calls it refuses, when it starts to play, and how
 * it reports the loss of its host or of frames. Player 1 is the host that relays the confirmed
 * inputs, and the watcher buffers them before the game plays them. Some tests run the watcher's
 * whole frame, while others only let it receive with Idle and call ggpo_synchronize_input
 * themselves to see the result code. The last group loses the host at three stages and expects one
 * event and one log line for it.
 */
#include "Libraries/ggpo/src/source/backends/SpectatorBackend.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/Libraries/ggpo/src/source/NetMatch.h"

namespace {

using netmatch::CountOf;
using netmatch::kFrameMs;
using netmatch::kUser1;
using netmatch::kUser2;
using netmatch::kWatcher;
using netmatch::OnlineMatch;

using SpectatorSession = OnlineMatch;

TEST_F(SpectatorSession, OperationsOfPlayersAreNotSupported) {
    UseHub(0, 0);
    watcher.StartSpectator(kUser1);
    GGPOSession* session = watcher.Get();
    GGPOPlayer player{};
    GGPOPlayerHandle handle = nullptr;
    GGPONetworkStats stats{};
    uint8_t values[netmatch::kPlayers * netmatch::kInputSize] = {};
    EXPECT_EQ(ggpo_add_player(session, &player, &handle), GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_get_network_stats(session, ggpo_handle_from_int(1), &stats),
              GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_set_frame_delay(session, ggpo_handle_from_int(1), 2),
              GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_disconnect_player(session, ggpo_handle_from_int(1)),
              GGPO_ERRORCODE_NOT_SUPPORTED);
    // Unlike the player operations above, adding local input succeeds, even with an invalid
    // handle.
    EXPECT_EQ(ggpo_add_local_input(session, GGPO_INVALID_HANDLE, values, 20),
              GGPO_ERRORCODE_SUCCESS);
    EXPECT_EQ(ggpo_synchronize_input(session, values, sizeof values, nullptr),
              GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    EXPECT_EQ(ggpo_set_disconnect_timeout(session, 3000), GGPO_ERRORCODE_SUCCESS);
    // Frame numbers start at 0, so -1 means that nothing has been played or confirmed yet.
    EXPECT_EQ(ggpo_get_current_frame(session), -1);
    EXPECT_EQ(ggpo_get_last_confirmed_frame(session), -1);
    EXPECT_FALSE(ggpo_get_is_rollback(session));
    EXPECT_EQ(watcher.game.started_game, "Vantorelle");
}

// A spectator still holds buffered frames when its host vanishes. They are to be shown first, and
// the disconnection is reported afterwards.
TEST_F(SpectatorSession, AHostThatLeavesIsReportedOnceItsFramesAreShown) {
    UseHub(20, 0);
    p1.StartPlayer(kUser2, {kWatcher});
    p2.StartPlayer(kUser1);
    watcher.StartSpectator(kUser1);
    // Nothing plays before the host has sent 60 frames.
    int first_played_at_host_frame = -1;
    for (int i = 0; i < 3000 && watcher.game.state.frame < 100; ++i) {
        Tick();
        if (first_played_at_host_frame < 0 && watcher.game.state.frame > 0) {
            // Noted at the first played frame only, since the host's count keeps growing while the
            // watcher plays.
            first_played_at_host_frame = ggpo_get_last_confirmed_frame(p1.Get());
        }
    }
    ASSERT_GE(watcher.game.state.frame, 100);
    EXPECT_GE(first_played_at_host_frame, 60);

    // Read before Close, because the host's session can't be asked afterwards.
    const int host_confirmed = ggpo_get_last_confirmed_frame(p1.Get());
    p1.Close();
    for (int i = 0; i < 1500 && CountOf(watcher.game, 1013) == 0; ++i) {
        HostCapture::Now() += kFrameMs;
        watcher.Frame();
    }
    EXPECT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_DISCONNECTED_AFTER_LAST_FRAME), 1);
    // Every frame the host confirmed reached the screen before the host was reported gone.
    EXPECT_GE(watcher.game.state.frame, host_confirmed - 1);
    EXPECT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_CONNECTION_INTERRUPTED), 1);
    const std::vector<std::string> lines = host.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "GGPO DISCONNECT PLACE 5");
}

TEST_F(SpectatorSession, PlayBeginsWithFrameZeroOnceSixtyFramesAreBuffered) {
    UseHub(20, 0);
    p1.StartPlayer(kUser2, {kWatcher});
    p2.StartPlayer(kUser1);
    watcher.StartSpectator(kUser1);
    uint8_t values[netmatch::kPlayers * netmatch::kInputSize];
    GGPOErrorCode result = GGPO_ERRORCODE_NOT_SYNCHRONIZED;
    int received_when_playing = -1;
    for (int i = 0; i < 3000 && result != GGPO_ERRORCODE_SUCCESS; ++i) {
        HostCapture::Now() += kFrameMs;
        p1.Frame();
        p2.Frame();
        // Idle takes in the network traffic without playing, so that the direct call below is the
        // one that may start playback.
        watcher.Idle();
        // Read before the call, so that each answer is compared with what the buffer held at that
        // moment. With 59 as the last received frame the call must still refuse, and with 60 it
        // must succeed.
        const int received =
            static_cast<ggpo::SpectatorBackend*>(watcher.Get())->Host().GetLastReceivedFrame();
        result = ggpo_synchronize_input(watcher.Get(), values, sizeof values, nullptr);
        if (result != GGPO_ERRORCODE_SUCCESS) {
            EXPECT_EQ(result, GGPO_ERRORCODE_NOT_SYNCHRONIZED);
            EXPECT_LT(received, 60);
            EXPECT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_RUNNING), 0);
        } else {
            received_when_playing = received;
        }
    }
    ASSERT_EQ(result, GGPO_ERRORCODE_SUCCESS);
    EXPECT_GE(received_when_playing, 60);
    EXPECT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_RUNNING), 1);
    // Frame 0 holds both players' first inputs: nothing before the input delay.
    uint8_t expected[netmatch::kPlayers * netmatch::kInputSize] = {};
    EXPECT_EQ(std::vector<uint8_t>(values, values + sizeof values),
              std::vector<uint8_t>(expected, expected + sizeof expected));
}

// The ring holds a fixed number of frames, and a frame one ring length later takes the same slot.
// Frame kInputRing lands where frame 0 was, so a watcher that still wants frame 0 finds a later
// one and must report a gap instead of playing it.
TEST_F(SpectatorSession, AFrameOverwrittenByOneARingLaterIsAGap) {
    UseHub(0, 0);
    p1.StartPlayer(kUser2, {kWatcher});
    p2.StartPlayer(kUser1);
    watcher.StartSpectator(kUser1);
    // The watcher takes every frame in but plays none, so the ring laps.
    const auto* spectator = static_cast<ggpo::SpectatorBackend*>(watcher.Get());
    // The extra 70 frames go past the point where frame 0 is overwritten and also past the 60
    // needed to begin playing.
    for (int i = 0; i < 6000 && spectator->Host().GetLastReceivedFrame() <
                                    ggpo::SpectatorBackend::kInputRing + 70;
         ++i) {
        HostCapture::Now() += kFrameMs;
        p1.Frame();
        p2.Frame();
        watcher.Idle();
    }
    ASSERT_GE(spectator->Host().GetLastReceivedFrame(), ggpo::SpectatorBackend::kInputRing + 70);
    uint8_t values[netmatch::kPlayers * netmatch::kInputSize];
    watcher.Activate();
    // The game asks again for the frame that is not there: the answer stays, the report does not
    // repeat.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ggpo_synchronize_input(watcher.Get(), values, sizeof values, nullptr),
                  GGPO_ERRORCODE_GENERAL_FAILURE);
    }
    EXPECT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_DISCONNECTED_STREAM_GAP), 1);
    EXPECT_EQ(host.Lines(), std::vector<std::string>{"GGPO DISCONNECT PLACE 6"});
}

}  // namespace

namespace {

// A host that goes away while the spectator synchronises, buffers or plays, and the one event and
// log line the game gets for it.
struct HostLoss {
    // Chooses the branch in the test and also ends up in the test's name, so it must consist of
    // characters that gtest accepts there.
    const char* stage;
    int loss_percent;
    GGPOEventCode code;
    const char* line;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in place
// of raw bytes.
void PrintTo(const HostLoss& loss, std::ostream* out) {
    *out << loss.stage << " at " << loss.loss_percent << "% loss";
}

class SpectatorHostLoss : public OnlineMatch, public ::testing::WithParamInterface<HostLoss> {
protected:
    void WatcherFrame() {
        // The clock moves while the host stays unserved, which is what lets its silence grow into
        // a timeout.
        HostCapture::Now() += kFrameMs;
        watcher.Frame();
    }
};

const HostLoss kHostLosses[] = {
    {"synchronizing", 0, GGPO_EVENTCODE_DISCONNECTED_WHILE_SYNCING, "GGPO DISCONNECT PLACE 3"},
    {"buffering", 40, GGPO_EVENTCODE_DISCONNECTED_WHILE_BUFFERING, "GGPO DISCONNECT PLACE 4"},
    {"playing", 40, GGPO_EVENTCODE_DISCONNECTED_AFTER_LAST_FRAME, "GGPO DISCONNECT PLACE 5"},
};

// The game keeps calling for 600 frames after the report, because a condition that remains true
// could easily be reported again on each of them.
TEST_P(SpectatorHostLoss, IsReportedOnceHoweverLongTheGameGoesOn) {
    const HostLoss& loss = GetParam();
    UseHub(20, loss.loss_percent);
    const std::string stage = loss.stage;
    if (stage == "synchronizing") {
        // The host never answers.
        watcher.StartSpectator(kUser1);
    } else {
        p1.StartPlayer(kUser2, {kWatcher});
        watcher.StartSpectator(kUser1);
        if (stage == "buffering") {
            // Player 2 is not started here, so the host can't confirm any frame. The watcher
            // completes its handshake but gets nothing to play, which holds it in the buffering
            // stage.
            for (int i = 0;
                 i < 6000 && CountOf(watcher.game, GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER) == 0;
                 ++i) {
                HostCapture::Now() += kFrameMs;
                p1.Idle();
                watcher.Frame();
            }
            ASSERT_EQ(CountOf(watcher.game, GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER), 1);
        } else {
            p2.StartPlayer(kUser1);
            for (int i = 0; i < 12000 && watcher.game.state.frame < 100; ++i) {
                Tick();
            }
            ASSERT_GE(watcher.game.state.frame, 100);
        }
        p1.Close();
        // In the buffering case player 2 was never started, so Close has to accept such a peer.
        p2.Close();
    }
    int frames_after_report = 0;
    // Of the 4000 passes 600 must follow the report, so the loss has to be noticed by pass 3401 at
    // the latest.
    for (int i = 0; i < 4000 && frames_after_report < 600; ++i) {
        WatcherFrame();
        frames_after_report += CountOf(watcher.game, loss.code) > 0 ? 1 : 0;
    }
    ASSERT_EQ(frames_after_report, 600) << "never reported";
    for (int code = GGPO_EVENTCODE_DISCONNECTED_WHILE_SYNCING;
         code <= GGPO_EVENTCODE_DISCONNECTED_STREAM_GAP; ++code) {
        // The code for the stage must come exactly once and its neighbours not at all, so a loss
        // reported under a second name fails too.
        EXPECT_EQ(CountOf(watcher.game, code), code == loss.code ? 1 : 0) << "event " << code;
    }
    EXPECT_EQ(host.Lines(), std::vector<std::string>{loss.line});
}

INSTANTIATE_TEST_SUITE_P(Stages, SpectatorHostLoss, ::testing::ValuesIn(kHostLosses),
                         [](const ::testing::TestParamInfo<HostLoss>& info) {
                             return std::string(info.param.stage);
                         });

}  // namespace
