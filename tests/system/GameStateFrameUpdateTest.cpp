// GameState::FrameUpdate driven with a fake clock and a scene, without a window.

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/FramePacing.h"
#include "system/FrameSyncTimer.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/Profiler.h"
#include "tests/system/FakeFrameClock.h"

namespace {

class FrameUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::pScene = mScene.get();
        GameState::_pFrameSyncTimer = mTimer.get();
        Profiler::s_pProfiler = mProfiler.get();
        GameState::ResetPacing();
    }
    void TearDown() override {
        GameState::pScene = nullptr;
        GameState::_pFrameSyncTimer = nullptr;
        Profiler::s_pProfiler = nullptr;
        GameState::bNOFrameSkip = false;
    }

    FakeFrameClock mClock;
    std::unique_ptr<Scene> mScene = std::make_unique<Scene>();
    std::unique_ptr<FrameSyncTimer> mTimer = std::make_unique<FrameSyncTimer>();
    std::unique_ptr<Profiler> mProfiler = std::make_unique<Profiler>();
};

TEST_F(FrameUpdateTest, EachCallIsOneSceneFrame) {
    const int before = SoundEffect::_gSoundFrameNumber;
    for (int frame = 0; frame < 5; ++frame) {
        mClock.AdvanceMs(4.0);
        GameState::FrameUpdate();
    }
    EXPECT_EQ(SoundEffect::_gSoundFrameNumber, before + 5);
}

TEST_F(FrameUpdateTest, FastFramesSleepAndLateFramesSkipDrawing) {
    mClock.AdvanceMs(10.0);
    GameState::FrameUpdate();
    ASSERT_EQ(mClock.Sleeps().size(), 1u);
    EXPECT_EQ(mClock.Sleeps().back(), 6);
    EXPECT_TRUE(GameState::bAutoFrameSkipIsActive);

    mClock.AdvanceMs(45.0);
    GameState::FrameUpdate();
    EXPECT_EQ(GameState::iNumStillbornFrames, 1);
    EXPECT_EQ(mClock.Sleeps().size(), 1u);
}

TEST_F(FrameUpdateTest, NoFrameSkipDrawsEveryMenuFrameWithoutSleeping) {
    GameState::bNOFrameSkip = true;
    for (int frame = 0; frame < 3; ++frame) {
        mClock.AdvanceMs(frame == 1 ? 60.0 : 1.0);
        GameState::FrameUpdate();
        EXPECT_EQ(GameState::iNumStillbornFrames, 0);
        EXPECT_EQ(GameState::fAccumulatedDT, 0.0f);
    }
    EXPECT_TRUE(mClock.Sleeps().empty());
    EXPECT_FALSE(GameState::bAutoFrameSkipIsActive);
}

TEST_F(FrameUpdateTest, PracticeSpeedFourAdvancesOneFrameInTen) {
    mScene->mSceneState = 4;
    mScene->mMatchState = 7;
    mScene->mFightType = 8;
    mScene->mPracticeSlowMotion = 4;
    int counters[10];
    for (int frame = 0; frame < 10; ++frame) {
        mClock.AdvanceMs(16.0);
        GameState::FrameUpdate();
        counters[frame] = mScene->mSlowMotionFrameCounter;
    }
    // Nine held frames count up; the tenth resets the counter and advances.
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_EQ(counters[frame], frame + 1);
    }
    EXPECT_EQ(counters[9], 0);
}

}  // namespace
