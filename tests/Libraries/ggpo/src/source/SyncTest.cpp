/*
 * Runs the sync layer against a toy game to check saving, prediction, rollback, input delay and
 * disconnects. LocalFrame offers a local input and, if it is accepted, RunFrame fetches both
 * players' inputs, steps the game and moves the frame count on; a rollback comes back into
 * RunFrame through the game's advance callback. Remote delivers player 2's inputs on time, late or
 * not at all, and the tests compare the game's counters and state with what those inputs call for.
 */
#include "Libraries/ggpo/src/source/Sync.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Libraries/ggpo/src/source/HostCapture.h"
#include "tests/Libraries/ggpo/src/source/ToyGame.h"

using ggpo::GameInput;
using ggpo::Sync;
using ggpo::UdpMsg;

namespace {

constexpr int kSize = 4;
constexpr int kPlayers = 2;

// Player 1 is local, player 2 remote; the toy game runs on whatever the sync layer hands it.
class SyncHarness {
public:
    SyncHarness() : sync(status) {
        Sync::Config config;
        config.callbacks = ToyGame::Callbacks();
        config.num_prediction_frames = Sync::kMaxPredictionFrames;
        config.num_players = kPlayers;
        config.input_size = kSize;
        sync.Init(config);
        // Called for each frame replayed in a rollback. No local input is added here, since the
        // queue still holds the one from the first run.
        game.on_advance = [this] {
            rolling_back_seen = rolling_back_seen || sync.InRollback();
            RunFrame();
        };
    }

    void RunFrame() {
        uint8_t inputs[kPlayers * kSize];
        last_flags = sync.SynchronizeInputs(inputs, sizeof inputs);
        seen_local.push_back(inputs[0]);
        seen_remote.push_back(inputs[kSize]);
        game.Step(inputs, kPlayers, kSize);
        // Saves the state for the new frame, so it has to follow the step; the other way round,
        // the saved state would lack this frame's inputs.
        sync.IncrementFrame();
    }

    // Adds the local input and, when the barrier lets it in, runs the frame.
    bool LocalFrame(uint8_t first_byte) {
        // The frame is left at -1 because the sync layer places a local input by its own frame
        // count.
        GameInput input = Input(-1, first_byte);
        if (!sync.AddLocalInput(0, &input)) {
            return false;
        }
        RunFrame();
        return true;
    }

    void Remote(int frame, uint8_t first_byte) {
        GameInput input = Input(frame, first_byte);
        sync.AddRemoteInput(1, &input);
    }

    static GameInput Input(int frame, uint8_t first_byte) {
        // Reference lays out its bytes the same way; the two must stay alike for the final states
        // to be comparable.
        const uint8_t bytes[kSize] = {first_byte, 0, 0, first_byte};
        GameInput input;
        input.init(frame, bytes, kSize);
        return input;
    }

    // Declared before `sync` and so destroyed after it: Sync hands its saved states back to the
    // game when it is destroyed.
    ToyGame game;
    UdpMsg::connect_status status[kPlayers];
    Sync sync;
    int last_flags = 0;
    bool rolling_back_seen = false;
    std::vector<int> seen_local;
    std::vector<int> seen_remote;
};

// The toy's state after running the given inputs with nothing predicted.
ToyGame::State Reference(const std::vector<uint8_t>& local, const std::vector<uint8_t>& remote) {
    ToyGame game;
    for (size_t i = 0; i < local.size(); ++i) {
        const uint8_t inputs[kPlayers * kSize] = {local[i],  0, 0, local[i],
                                                  remote[i], 0, 0, remote[i]};
        game.Step(inputs, kPlayers, kSize);
    }
    return game.state;
}

}  // namespace

TEST(Sync, FirstLocalInputSavesFrameZeroThenEachIncrementSaves) {
    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 3; ++frame) {
        h->Remote(frame, 0);
        ASSERT_TRUE(h->LocalFrame(1));
    }
    // Three frames give four saves: frame 0 before the first step, then one after each step.
    EXPECT_EQ(h->game.saved_frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(h->sync.GetFrameCount(), 3);
    EXPECT_EQ(h->sync.GetLastSavedFrame().frame, 3);
}

TEST(Sync, PredictionBarrierRefusesTheThirtySeventhUnconfirmedFrame) {
    auto h = std::make_unique<SyncHarness>();
    h->sync.SetLastConfirmedFrame(0);
    for (int frame = 0; frame <= 35; ++frame) {
        ASSERT_TRUE(h->LocalFrame(1)) << frame;
    }
    const int saves = h->game.saves;
    // 36 - 0 = 36 frames ahead is refused, while 35 was let in. The refusal leaves the frame count
    // and the saves untouched, so the same frame can be retried once frame 1 is confirmed: 36 - 1
    // = 35.
    EXPECT_FALSE(h->LocalFrame(1));  // frame 36, confirmed 0
    EXPECT_EQ(h->sync.GetFrameCount(), 36);
    EXPECT_EQ(h->game.saves, saves);
    h->sync.SetLastConfirmedFrame(1);
    EXPECT_TRUE(h->LocalFrame(1));
}

TEST(Sync, WrongPredictionRollsBackAndResimulatesWithTheRealInputs) {
    std::vector<uint8_t> local;
    std::vector<uint8_t> remote;
    for (int frame = 0; frame < 14; ++frame) {
        local.push_back(static_cast<uint8_t>(frame % 3));
        // Player 2 sends 1 up to frame 9, 2 on frames 10 and 11, then 1 again, so a repeated 1 is
        // wrong on two frames and right on the last two.
        remote.push_back(frame < 10 ? 1 : (frame < 12 ? 2 : 1));
    }
    const ToyGame::State expected = Reference(local, remote);

    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 14; ++frame) {
        if (frame < 10) {
            h->Remote(frame, remote[frame]);
        }
        ASSERT_TRUE(h->LocalFrame(local[frame]));
    }
    // Frames 10..13 ran on the prediction "1, as before".
    EXPECT_EQ(h->sync.GetFrameCount(), 14);
    for (int frame = 10; frame < 14; ++frame) {
        h->Remote(frame, remote[frame]);
    }
    EXPECT_EQ(h->sync.GetQueue(1)->GetFirstIncorrectFrame(), 10);
    h->game.events.clear();
    // Loads the state of frame 10 once and replays 14 - 10 = 4 frames, including 12 and 13, whose
    // guesses were right but whose starting state was not.
    h->sync.CheckSimulation(0);

    EXPECT_EQ(h->game.events,
              (std::vector<int>{GGPO_EVENTCODE_ROLLBACK_START, GGPO_EVENTCODE_ROLLBACK_END}));
    EXPECT_EQ(h->game.loads, 1);
    EXPECT_EQ(h->game.advances, 4);
    EXPECT_TRUE(h->rolling_back_seen);
    EXPECT_FALSE(h->sync.InRollback());
    EXPECT_EQ(h->sync.GetFrameCount(), 14);
    // The corrected game must end exactly where a run without any prediction ends.
    EXPECT_EQ(h->game.state.frame, expected.frame);
    EXPECT_EQ(h->game.state.mix, expected.mix);
    EXPECT_EQ(h->game.state.pos[1], expected.pos[1]);
    EXPECT_EQ(h->sync.GetQueue(1)->GetFirstIncorrectFrame(), -1);
    // Nothing left to correct.
    h->sync.CheckSimulation(0);
    EXPECT_EQ(h->game.loads, 1);
}

TEST(Sync, CorrectPredictionNeedsNoRollback) {
    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 6; ++frame) {
        if (frame < 3) {
            h->Remote(frame, 4);
        }
        ASSERT_TRUE(h->LocalFrame(1));
    }
    // Frames 3 to 5 ran on a repeated 4, which is what now arrives, so no state is loaded and no
    // event is raised.
    for (int frame = 3; frame < 6; ++frame) {
        h->Remote(frame, 4);
    }
    h->sync.CheckSimulation(0);
    EXPECT_EQ(h->game.loads, 0);
    EXPECT_TRUE(h->game.events.empty());
}

TEST(Sync, InputDelayChangesShiftRepeatAndDropLocalInputs) {
    auto h = std::make_unique<SyncHarness>();
    h->sync.SetFrameDelay(0, 2);
    for (int frame = 0; frame < 16; ++frame) {
        if (frame == 5) {
            h->sync.SetFrameDelay(0, 4);
        }
        // Frames 12 and 13 already hold inputs 9 and 10, so inputs 11 and 12 are dropped; input
        // 13, made on frame 12, lands on 12 + 2 = 14.
        if (frame == 10) {
            h->sync.SetFrameDelay(0, 2);
        }
        h->Remote(frame, 0);
        // A dropped input still counts as accepted: LocalFrame answers true and the frame runs.
        ASSERT_TRUE(h->LocalFrame(static_cast<uint8_t>(frame + 1)));
    }
    // Delay 2: frames 0 and 1 are empty; raising to 4 repeats input 5 on frames 7 and 8; lowering
    // back to 2 drops the inputs made on frames 10 and 11.
    EXPECT_EQ(h->seen_local, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 13, 14}));
}

TEST(Sync, DisconnectedPlayerGetsZerosAfterItsLastFrame) {
    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 25; ++frame) {
        h->Remote(frame, 3);
    }
    // Marks player 2 as disconnected with 20 as its last frame. Its queue holds inputs up to frame
    // 24, yet zeros are handed out from frame 21 on.
    h->status[1] = {true, 20};
    std::vector<int> flags;
    for (int frame = 0; frame < 23; ++frame) {
        ASSERT_TRUE(h->LocalFrame(1));
        flags.push_back(h->last_flags);
    }
    EXPECT_EQ(flags[20], 0);
    EXPECT_EQ(h->seen_remote[20], 3);
    // The flag is a bit per player index: 1 << 1 = 2 for player 2.
    EXPECT_EQ(flags[21], 2);
    EXPECT_EQ(h->seen_remote[21], 0);
    EXPECT_EQ(h->seen_remote[22], 0);
}

TEST(Sync, ConfirmedInputsFlagWhatIsMissing) {
    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 4; ++frame) {
        h->Remote(frame, static_cast<uint8_t>(10 + frame));
        ASSERT_TRUE(h->LocalFrame(static_cast<uint8_t>(20 + frame)));
    }
    uint8_t values[kPlayers * kSize];
    EXPECT_EQ(h->sync.GetConfirmedInputs(values, sizeof values, 2), 0);
    EXPECT_EQ(values[0], 22);
    EXPECT_EQ(values[kSize], 12);
    // Neither player has an input for frame 7, so both bits are set, 1 + 2 = 3, and the 22 left
    // from the previous call is overwritten with 0.
    EXPECT_EQ(h->sync.GetConfirmedInputs(values, sizeof values, 7), 3);
    EXPECT_EQ(values[0], 0);
    // A buffer too small for player 2 gets only player 1.
    uint8_t small[kSize + 1] = {};
    EXPECT_EQ(h->sync.GetConfirmedInputs(small, sizeof small, 2), 0);
    EXPECT_EQ(small[0], 22);
    EXPECT_EQ(small[kSize], 0);
}

TEST(Sync, ImpossibleRollbackTargetsOnlyReportTheDebugError) {
    HostCapture host;
    auto h = std::make_unique<SyncHarness>();
    for (int frame = 0; frame < 50; ++frame) {
        h->Remote(frame, 0);
        ASSERT_TRUE(h->LocalFrame(1));
        // Confirming each frame keeps the prediction barrier from stopping the loop before frame
        // 50.
        h->sync.SetLastConfirmedFrame(frame);
    }
    h->sync.AdjustSimulation(60);  // later than the current frame
    EXPECT_EQ(host.debug_error, 1);
    // Cleared so that the value checked next can only come from the second call.
    host.debug_error = 0;
    h->sync.AdjustSimulation(5);  // no longer among the 38 saved states
    EXPECT_EQ(host.debug_error, 2);
    EXPECT_TRUE(h->game.events.empty());
    EXPECT_EQ(h->game.loads, 0);
    EXPECT_EQ(h->sync.GetFrameCount(), 50);
    // With the state of frame 50 saved last, the 38 kept states are those of frames 13 to 50.
    EXPECT_FALSE(h->sync.LoadFrame(5));
    EXPECT_TRUE(h->sync.LoadFrame(50));
}

TEST(Sync, EverySavedStateGoesBackToTheGame) {
    ToyGame game;
    UdpMsg::connect_status status[1];
    auto sync = std::make_unique<Sync>(status);
    Sync::Config config;
    config.callbacks = ToyGame::Callbacks();
    config.num_prediction_frames = Sync::kMaxPredictionFrames;
    config.num_players = 1;
    config.input_size = kSize;
    sync->Init(config);
    for (int frame = 0; frame < 100; ++frame) {
        GameInput input = SyncHarness::Input(-1, 1);
        ASSERT_TRUE(sync->AddLocalInput(0, &input));
        sync->IncrementFrame();
        // Lets the loop pass the prediction barrier and lets the queue drop old inputs.
        sync->SetLastConfirmedFrame(frame);
        ASSERT_LE(game.live_buffers, Sync::kSavedFrames);
    }
    // 100 frames make 101 saves, more than there are slots, so a reused slot must first give its
    // old buffer back to the game.
    EXPECT_EQ(game.live_buffers, Sync::kSavedFrames);
    // Confirmed frames leave the queue.
    EXPECT_LT(sync->GetQueue(0)->GetLength(), 3);
    // Destroying the sync layer has to free the states still held; `game` must be alive to take
    // them.
    sync.reset();
    EXPECT_EQ(game.live_buffers, 0);
}
