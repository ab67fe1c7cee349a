/*
 * Checks how the game loop decides to draw, skip or sleep, on a fake clock that moves only by the
 * stated work and the recorded sleeps. Each frame has a budget of 1/60 second, about 16.67 ms;
 * time beyond it becomes debt that later short frames pay off. The pacing state lives in GameState
 * globals, so Pacer resets it for each test.
 */
#include "system/FramePacing.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "system/FrameSyncTimer.h"
#include "system/GameState.h"
#include "tests/system/FakeFrameClock.h"

namespace {

using GameState::PacingDecision;

// One paced frame that spends `workMs` before the drawing decision and `renderMs` drawing.
struct Pacer {
    // Declared before the timer, so the fake clock is installed when the timer is built and
    // removed only after the timer is gone.
    FakeFrameClock clock;
    std::unique_ptr<FrameSyncTimer> timer = std::make_unique<FrameSyncTimer>();

    Pacer() {
        GameState::_pFrameSyncTimer = timer.get();
        GameState::ResetPacing();
    }
    // Runs before the members are destroyed, so the global never points at a deleted timer.
    ~Pacer() { GameState::_pFrameSyncTimer = nullptr; }

    PacingDecision Frame(double workMs, double renderMs = 0.0) {
        clock.AdvanceMs(workMs);
        const PacingDecision decision = GameState::PacingBeginFrame();
        // A skipped frame spends no renderMs and does not call PacingEndDrawnFrame.
        if (decision != PacingDecision::Skip) {
            clock.AdvanceMs(renderMs);
            GameState::PacingEndDrawnFrame();
        }
        return decision;
    }
};

TEST(FramePacing, FramesOnTimeAreAllDrawnAndSleepTheRest) {
    Pacer pacer;
    const double start = pacer.clock.NowSeconds();
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(pacer.Frame(8.0, 2.0), PacingDecision::Draw) << "frame " << frame;
    }
    ASSERT_EQ(pacer.clock.Sleeps().size(), 60u);
    // 8 ms of work and 2 ms of drawing leave about 6.67 ms to sleep.
    for (int ms : pacer.clock.Sleeps()) {
        EXPECT_GE(ms, 5);
        EXPECT_LE(ms, 7);
    }
    // Whole-millisecond sleeps keep the loop at 60 frames per second on average.
    EXPECT_NEAR(pacer.clock.NowSeconds() - start, 1.0, 0.02);
}

TEST(FramePacing, LateFrameSkipsDrawingUntilCaughtUp) {
    Pacer pacer;
    // 40 ms overruns the budget by about 23.3 ms. A 1 ms frame pays back about 15.7, leaving 7.7,
    // which is still skipped; the next one clears the debt and is drawn.
    EXPECT_EQ(pacer.Frame(40.0), PacingDecision::Skip);
    EXPECT_EQ(GameState::iNumStillbornFrames, 1);
    EXPECT_EQ(pacer.Frame(1.0), PacingDecision::Skip);
    EXPECT_EQ(pacer.Frame(1.0), PacingDecision::Draw);
    EXPECT_EQ(GameState::iNumStillbornFrames, 0);
    EXPECT_FALSE(pacer.clock.Sleeps().empty());
}

TEST(FramePacing, NeverSkipsMoreThanThreeFramesInARow) {
    Pacer pacer;
    // Each 30 ms frame adds about 13.3 ms of debt, so the fourth is drawn although still late, and
    // the fifth starts a new run of skips.
    const std::vector<PacingDecision> expected = {
        PacingDecision::Skip, PacingDecision::Skip, PacingDecision::Skip,
        PacingDecision::DrawAfterStillborn, PacingDecision::Skip};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        EXPECT_EQ(pacer.Frame(30.0), expected[frame]) << "frame " << frame;
    }
    EXPECT_TRUE(pacer.clock.Sleeps().empty());
}

TEST(FramePacing, LongStallIsDrawnAtOnceAndForgiven) {
    Pacer pacer;
    EXPECT_EQ(pacer.Frame(2000.0), PacingDecision::DrawAfterStall);
    EXPECT_EQ(GameState::iNumStillbornFrames, 0);
    // The debt was forgotten: the next ordinary frame is drawn and sleeps its surplus.
    EXPECT_EQ(pacer.Frame(5.0), PacingDecision::Draw);
    ASSERT_EQ(pacer.clock.Sleeps().size(), 1u);
    // 16.67 less 5 leaves 11.67 ms, cut to whole milliseconds.
    EXPECT_EQ(pacer.clock.Sleeps().back(), 11);
}

TEST(FramePacing, SlowDrawingIsChargedToTheDebt) {
    Pacer pacer;
    EXPECT_EQ(pacer.Frame(1.0, 30.0), PacingDecision::Draw);
    // 1 + 30 ms leaves about 14.3 ms of debt, which the next 1 ms frame can pay off in time to be
    // drawn.
    EXPECT_GT(GameState::fAccumulatedDT, 0.0055f);
    EXPECT_TRUE(pacer.clock.Sleeps().empty());
    EXPECT_EQ(pacer.Frame(1.0), PacingDecision::Draw);
}

}  // namespace
