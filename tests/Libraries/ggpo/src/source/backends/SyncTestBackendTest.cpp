/*
 * Runs ggpo's sync-test session through its public functions, with a toy game behind the
 * callbacks. The shared loop plays a frame as idle, one input per player, fetch the joined input,
 * step the game, advance the session. At every tenth frame the session loads an older state and
 * calls the game's advance callback once per frame to replay, which lands in the same simulate
 * step as a live frame. The tests then compare what the session printed, which events it sent and
 * which states the game saved, loaded and freed.
 */
#include "Libraries/ggpo/src/source/backends/SyncTestBackend.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Libraries/ggpo/src/source/HostCapture.h"
#include "tests/Libraries/ggpo/src/source/ToyGame.h"
#include "tests/common/TempDir.h"

namespace {

constexpr int kInputSize = 20;
constexpr int kPlayers = 2;

using SessionPtr = std::unique_ptr<GGPOSession, GGPOSessionCloser>;

// The game shell's sync-test loop around the toy game: two players, 20 bytes each, checks every
// 10 frames with a check distance of 5.
class SyncTestRun {
public:
    // The hook captures this, so the object must stay at the address it was built at. It runs
    // Simulate for each replayed frame and remembers whether the session reported a rollback from
    // inside the callback.
    explicit SyncTestRun(bool deterministic) : game(deterministic) {
        const GGPOSessionCallbacks callbacks = ToyGame::Callbacks();
        GGPOSession* started = nullptr;
        EXPECT_EQ(
            ggpo_start_synctest(&started, &callbacks, "Vantorelle", kPlayers, kInputSize, 5, 10),
            GGPO_ERRORCODE_SUCCESS);
        session.reset(started);
        game.on_advance = [this] {
            rollback_seen_in_advance = rollback_seen_in_advance || ggpo_get_is_rollback(Get());
            Simulate();
        };
    }

    GGPOSession* Get() const { return session.get(); }

    // Frame calls this for live frames and the advance hook for replayed ones, so both take the
    // same path. The game step has to sit between synchronize, which delivers the input, and
    // advance, which ends the frame. A failed ASSERT returns from this method only, not from its
    // caller.
    void Simulate() {
        uint8_t inputs[kPlayers * kInputSize];
        // Starts at -1, so the 0 expected below must have been written by the session.
        int flags = -1;
        ASSERT_EQ(ggpo_synchronize_input(Get(), inputs, sizeof inputs, &flags),
                  GGPO_ERRORCODE_SUCCESS);
        EXPECT_EQ(flags, 0);
        game.Step(inputs, kPlayers, kInputSize);
        ASSERT_EQ(ggpo_advance_frame(Get()), GGPO_ERRORCODE_SUCCESS);
    }

    void Frame(int frame) {
        // Idle comes first because the session refuses local input until its first idle has sent
        // the running event.
        ASSERT_EQ(ggpo_idle(Get(), 5), GGPO_ERRORCODE_SUCCESS);
        // Frame 10 gives p1 a first byte of 1, and p2 a first byte of 2 and a last byte of 10; the
        // rest stay zero. Neighbouring frames always differ in that last byte.
        uint8_t p1[kInputSize] = {static_cast<uint8_t>(frame % 3)};
        uint8_t p2[kInputSize] = {static_cast<uint8_t>(frame % 5 == 0 ? 2 : 1)};
        p2[kInputSize - 1] = static_cast<uint8_t>(frame);
        ASSERT_EQ(ggpo_add_local_input(Get(), ggpo_handle_from_int(0), p1, kInputSize),
                  GGPO_ERRORCODE_SUCCESS);
        ASSERT_EQ(ggpo_add_local_input(Get(), ggpo_handle_from_int(1), p2, kInputSize),
                  GGPO_ERRORCODE_SUCCESS);
        Simulate();
    }

    // Frame numbers restart at 0 on each call, so a second call repeats the input pattern while
    // the session's own frame count goes on.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame(frame);
        }
    }

    HostCapture host;
    ToyGame game;
    // Declared after game and so destroyed before it: closing the session returns saved states
    // through the game's callbacks, which need a live game.
    SessionPtr session;
    bool rollback_seen_in_advance = false;
};

// The zero padding is part of the expected text: 42 prints as 00000042, and a minus sign takes one
// of the eight places, so -42 prints as -0000042.
std::string MatchLine(int checksum, int frame) {
    char line[96];
    std::snprintf(line, sizeof line, "Checksum %08d for frame %d matches.", checksum, frame);
    return line;
}

}  // namespace

// 25 frames give checks at 10 and 20; the last five frames are played but not checked, so no lines
// are expected for them.
TEST(SyncTestBackend, DeterministicGameMatchesAtEveryCheck) {
    SyncTestRun run(true);
    run.Frames(25);
    EXPECT_EQ(run.game.started_game, "Vantorelle");

    // Saves: frame 0 (before the first frame), then frames 1..25 plus 2 x 10 replayed frames.
    ASSERT_GE(run.game.saved_checksums.size(), 11u);
    // The sync test compares checksums: it asks for every one.
    EXPECT_EQ(std::count(run.game.checksums_asked.begin(), run.game.checksums_asked.end(), false),
              0);
    std::vector<std::string> expected;
    for (int check = 0; check < 2; ++check) {
        expected.push_back("====== ROLLBACK START =============");
        // Indexes 0 to 10 hold frames 0 to 10, and 11 to 20 hold the replay of frames 1 to 10.
        // Live frame 11 therefore sits at index 21, hence the shift by 10 in the second check.
        for (int frame = check * 10 + 1; frame <= check * 10 + 10; ++frame) {
            // A straight run saves frame f as its (f + 1)th state until the first check.
            const int checksum =
                check == 0 ? run.game.saved_checksums[frame] : run.game.saved_checksums[frame + 10];
            expected.push_back(MatchLine(checksum, frame));
        }
        expected.push_back("====== ROLLBACK END =============");
    }
    EXPECT_EQ(run.host.Lines(), expected);
    EXPECT_EQ(run.game.events,
              (std::vector<int>{GGPO_EVENTCODE_RUNNING, GGPO_EVENTCODE_ROLLBACK_START,
                                GGPO_EVENTCODE_ROLLBACK_END, GGPO_EVENTCODE_ROLLBACK_START,
                                GGPO_EVENTCODE_ROLLBACK_END}));
    // One load per check, then ten replayed frames each: 2 loads and 2 x 10 advances. Replayed
    // frames end in ggpo_advance_frame too, yet they start no further check.
    EXPECT_EQ(run.game.loads, 2);
    EXPECT_EQ(run.game.advances, 20);
    EXPECT_TRUE(run.rollback_seen_in_advance);
    EXPECT_FALSE(ggpo_get_is_rollback(run.Get()));
    EXPECT_EQ(ggpo_get_current_frame(run.Get()), 25);
    // This backend still answers -1 after 25 frames.
    EXPECT_EQ(ggpo_get_last_confirmed_frame(run.Get()), -1);
    EXPECT_EQ(run.game.state.frame, 25);
    EXPECT_TRUE(run.game.logged_files.empty());
}

TEST(SyncTestBackend, FirstCheckReplaysFromFrameZero) {
    SyncTestRun run(true);
    run.Frames(10);
    // Frame 0 was saved by the first synchronize, then loaded by the check at frame 10.
    EXPECT_EQ(run.game.saved_frames.front(), 0);
    EXPECT_EQ(run.game.loads, 1);
    // The replay saves its frames again, so the newest save is frame 10 once more.
    EXPECT_EQ(run.game.saved_frames.back(), 10);
    // Nine more frames reach frame 19, one short of the next check, so the load count must not
    // move.
    run.Frames(9);
    EXPECT_EQ(run.game.loads, 1);
}

TEST(SyncTestBackend, BrokenGameReportsEachMismatchAndDumpsBothStates) {
    TempDir dir;
    SyncTestRun run(false);
    run.game.log_dir = dir.path();
    run.Frames(10);

    const std::vector<std::string> lines = run.host.Lines();
    // Twelve lines are the start banner, one mismatch for each of frames 1 to 10, and the end
    // banner; lines[n] therefore belongs to frame n.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.front(), "====== ROLLBACK START =============");
    EXPECT_EQ(lines.back(), "====== ROLLBACK END =============");
    int replayed_checksum = 0;
    int recorded_checksum = 0;
    // The replayed checksum is printed first and the recorded one second. A result of 2 means both
    // numbers were parsed.
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "Checksum for frame 1 does not match saved (%d != %d)",
                          &replayed_checksum, &recorded_checksum),
              2)
        << lines[1];
    EXPECT_EQ(recorded_checksum, run.game.saved_checksums[1]);
    EXPECT_NE(replayed_checksum, recorded_checksum);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[10].rfind("Checksum for frame 10 does not match saved (", 0), 0u);

    // Each mismatch logs two files, original then replay: frame n has indexes 2(n - 1) and 2(n -
    // 1) + 1, which puts the replay of frame 10 at 19.
    ASSERT_EQ(run.game.logged_files.size(), 20u);
    EXPECT_EQ(run.game.logged_files[0], "synclogs\\state-0001-original.log");
    EXPECT_EQ(run.game.logged_files[1], "synclogs\\state-0001-replay.log");
    EXPECT_EQ(run.game.logged_files[19], "synclogs\\state-0010-replay.log");
    EXPECT_EQ(dir.read("synclogs/state-0001-original.log").size(), sizeof(ToyGame::State));
    EXPECT_EQ(dir.read("synclogs/state-0001-replay.log").size(), sizeof(ToyGame::State));
    // The session goes on.
    run.Frames(3);
    EXPECT_EQ(ggpo_get_current_frame(run.Get()), 13);
}

TEST(SyncTestBackend, LocalInputBeforeTheFirstIdleIsRefused) {
    SyncTestRun run(true);
    uint8_t input[kInputSize] = {};
    EXPECT_EQ(ggpo_add_local_input(run.Get(), ggpo_handle_from_int(0), input, kInputSize),
              GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    EXPECT_TRUE(run.game.events.empty());
    EXPECT_EQ(ggpo_idle(run.Get(), 5), GGPO_ERRORCODE_SUCCESS);
    // A second idle must not send the running event again.
    EXPECT_EQ(ggpo_idle(run.Get(), 5), GGPO_ERRORCODE_SUCCESS);
    EXPECT_EQ(run.game.events, std::vector<int>{GGPO_EVENTCODE_RUNNING});
    EXPECT_EQ(ggpo_add_local_input(run.Get(), ggpo_handle_from_int(0), input, kInputSize),
              GGPO_ERRORCODE_SUCCESS);
}

TEST(SyncTestBackend, TwoPlayersFillTheirHalvesOfOneInput) {
    SyncTestRun run(true);
    ggpo_idle(run.Get(), 5);
    uint8_t p1[kInputSize];
    uint8_t p2[kInputSize];
    // The two value ranges, 1 to 20 and 100 to 119, do not overlap, so each joined byte shows
    // which player it came from.
    for (int i = 0; i < kInputSize; ++i) {
        p1[i] = static_cast<uint8_t>(i + 1);
        p2[i] = static_cast<uint8_t>(100 + i);
    }
    ASSERT_EQ(ggpo_add_local_input(run.Get(), ggpo_handle_from_int(0), p1, kInputSize), 0);
    ASSERT_EQ(ggpo_add_local_input(run.Get(), ggpo_handle_from_int(1), p2, kInputSize), 0);
    uint8_t both[kPlayers * kInputSize];
    ASSERT_EQ(ggpo_synchronize_input(run.Get(), both, sizeof both, nullptr), 0);
    EXPECT_EQ(both[0], 1);
    EXPECT_EQ(both[19], 20);
    EXPECT_EQ(both[20], 100);
    EXPECT_EQ(both[39], 119);
    // The next frame starts from zeros.
    ASSERT_EQ(ggpo_advance_frame(run.Get()), 0);
    ASSERT_EQ(ggpo_synchronize_input(run.Get(), both, sizeof both, nullptr), 0);
    EXPECT_EQ(both[0], 0);
    EXPECT_EQ(both[39], 0);
}

TEST(SyncTestBackend, PlayerHandlesAreNumberMinusOne) {
    SyncTestRun run(true);
    const struct {
        int player_num;
        GGPOErrorCode result;
        intptr_t handle;
    } cases[] = {
        {1, GGPO_ERRORCODE_SUCCESS, 0},
        {2, GGPO_ERRORCODE_SUCCESS, 1},
        {0, GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE, -7},
        {3, GGPO_ERRORCODE_PLAYER_NUMBER_OUT_OF_RANGE, -7},
    };
    for (const auto& c : cases) {
        GGPOPlayer player{};
        player.size = sizeof player;
        player.type = GGPO_PLAYER_LOCAL;
        player.player_num = c.player_num;
        // The preset -7 shows that a refused player leaves the caller's handle unwritten.
        GGPOPlayerHandle handle = ggpo_handle_from_int(-7);
        EXPECT_EQ(ggpo_add_player(run.Get(), &player, &handle), c.result) << c.player_num;
        EXPECT_EQ(ggpo_handle_to_int(handle), c.handle) << c.player_num;
    }
    GGPOPlayerHandle handle = nullptr;
    EXPECT_EQ(ggpo_add_player(run.Get(), nullptr, &handle), GGPO_ERRORCODE_GENERAL_FAILURE);
}

// The joined input holds 48 bytes, and a player's part starts at handle x size. For handle 1, size
// 24 ends exactly at 48 and is accepted, while 25 ends at 50. The size passed counts here, not the
// 20 given at session start.
TEST(SyncTestBackend, BadInputArgumentsAreRefused) {
    SyncTestRun run(true);
    ggpo_idle(run.Get(), 5);
    uint8_t bytes[48] = {};
    const struct {
        intptr_t handle;
        const void* values;
        int size;
        GGPOErrorCode result;
    } cases[] = {
        {2, bytes, kInputSize, GGPO_ERRORCODE_BAD_PLAYER_HANDLE},
        {-1, bytes, kInputSize, GGPO_ERRORCODE_BAD_PLAYER_HANDLE},
        {1, bytes, 25, GGPO_ERRORCODE_GENERAL_FAILURE},  // 50 bytes
        {0, bytes, 49, GGPO_ERRORCODE_GENERAL_FAILURE},
        {0, bytes, -1, GGPO_ERRORCODE_GENERAL_FAILURE},
        {0, nullptr, 4, GGPO_ERRORCODE_GENERAL_FAILURE},
        {1, bytes, 24, GGPO_ERRORCODE_SUCCESS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ggpo_add_local_input(run.Get(), ggpo_handle_from_int(c.handle), c.values, c.size),
                  c.result)
            << c.handle << " " << c.size;
    }
    // Larger than the refused length of 49, so that length is wrong for the session and not for
    // this buffer.
    uint8_t out[64];
    EXPECT_EQ(ggpo_synchronize_input(run.Get(), out, 49, nullptr), GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(ggpo_synchronize_input(run.Get(), nullptr, 4, nullptr),
              GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(ggpo_synchronize_input(run.Get(), out, 48, nullptr), GGPO_ERRORCODE_SUCCESS);
}

TEST(SyncTestBackend, KeepsTheBaseAnswersItDoesNotOverride) {
    SyncTestRun run(true);
    GGPONetworkStats stats{};
    // A preset value shows that the call reports success without filling in the stats.
    stats.round_trip_ms = 77;
    EXPECT_EQ(ggpo_set_frame_delay(run.Get(), ggpo_handle_from_int(0), 2),
              GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_set_disconnect_timeout(run.Get(), 5000), GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_set_disconnect_notify_start(run.Get(), 1000), GGPO_ERRORCODE_NOT_SUPPORTED);
    EXPECT_EQ(ggpo_disconnect_player(run.Get(), ggpo_handle_from_int(0)), GGPO_ERRORCODE_SUCCESS);
    EXPECT_EQ(ggpo_get_network_stats(run.Get(), ggpo_handle_from_int(0), &stats),
              GGPO_ERRORCODE_SUCCESS);
    EXPECT_EQ(stats.round_trip_ms, 77);
    EXPECT_EQ(ggpo_client_chat(run.Get(), "hello"), GGPO_ERRORCODE_SUCCESS);
    // The setter has no effect here: the mode still reads true afterwards.
    ggpo_set_p2p_connection_mode(run.Get(), false);
    EXPECT_TRUE(ggpo_is_using_p2p_connection_mode(run.Get()));
    ggpo_log(run.Get(), "frame %d\n", 3);
    ggpo_set_ggpo_logging(run.Get(), true);
    EXPECT_TRUE(run.host.printed.empty());
}

// Seventeen frames pass the check at 10, so states saved again during a replay are part of the
// count.
TEST(SyncTestBackend, ClosingReturnsEverySavedState) {
    auto run = std::make_unique<SyncTestRun>(true);
    run->Frames(17);
    EXPECT_GT(run->game.live_buffers, 0);
    // The release passes ownership to this explicit close, so the destructor does not close the
    // session a second time. The game is still alive to count the returned buffers.
    EXPECT_EQ(ggpo_close_session(run->session.release()), GGPO_ERRORCODE_SUCCESS);
    EXPECT_EQ(run->game.live_buffers, 0);
}
