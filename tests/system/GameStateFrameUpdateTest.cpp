// GameState::FrameUpdate driven with a fake clock and a scene, without a window.

#include <memory>

#include <SDL.h>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Controls/DefaultButtons.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "system/FramePacing.h"
#include "system/FrameSyncTimer.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/InputManager.h"
#include "system/MainLoop.h"
#include "system/Profiler.h"
#include "system/SaveData.h"
#include "system/SystemHelper.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"

namespace {

// Drives GameState::FrameUpdate with a real scene, input manager, frame timer and profiler that
// the fixture owns and lends to the game through its static pointers. Time comes from the fake
// clock, so a test moves the clock, runs an update and then reads the fight's frame counter, the
// recorded sleeps or the inputs. StartFight puts the scene into a fight before frames are counted.
// The offline delay tests skip the frame and call ApplyOfflineInputDelay directly, which finds its
// options through the same scene pointer.
class FrameUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::pScene = mScene.get();
        GameState::pInput = mInput.get();
        GameState::_pFrameSyncTimer = mTimer.get();
        Profiler::s_pProfiler = mProfiler.get();
        GameState::ResetPacing();
        // The offline delay rings are process-wide: each test starts with them empty.
        ZInput none[2];
        // Needs pScene already set. A new scene has no delay option, and a call without a delay
        // empties the rings.
        GameState::ApplyOfflineInputDelay(none);
    }
    // Runs before the fixture's members are destroyed, so the static pointers are cleared while
    // their objects still exist. The flags are process-wide and would otherwise carry over into
    // the next test.
    void TearDown() override {
        GameState::pScene = nullptr;
        GameState::pInput = nullptr;
        GameState::_pFrameSyncTimer = nullptr;
        Profiler::s_pProfiler = nullptr;
        GameState::bNOFrameSkip = false;
        GameState::bAllowDebugFrameByFrameKeys = false;
        theSystemHelper.SetOverlayActive(false);
    }

    // A running fight of `fightType`, past its first frame (which would set up a new round).
    void StartFight(int fightType) {
        // Writes just these four fields. The frame counter, pause flag and options stay as they
        // were, so a second call within a test changes the fight type and little else.
        mScene->mSceneState = 4;
        mScene->mStateJustEntered = false;
        mScene->mFight.mMatchState = 7;
        mScene->mFightType = fightType;
    }

    // Runs `frames` frames of 16 ms; returns how many advanced the fight.
    int RunFrames(int frames) {
        // The result is a difference, so successive calls in one test each count their own frames.
        // It falls below `frames` when slow motion, a stop or the overlay holds the fight.
        const int before = mScene->mFight.mFightFrameNumber;
        for (int frame = 0; frame < frames; ++frame) {
            mClock.AdvanceMs(16.0);
            GameState::FrameUpdate();
        }
        return mScene->mFight.mFightFrameNumber - before;
    }

    // One frame in which `key` is pressed, then released before the next.
    void PressKey(int key) {
        // The key is down for exactly one update. That update's progress is discarded, so a
        // caller's next RunFrames count starts after it.
        mInput->OnKeyDown(key, false);
        RunFrames(1);
        mInput->OnKeyUp(key, false);
    }

    // Declared first, so it is constructed before the timer and profiler and destroyed after them.
    FakeFrameClock mClock;
    std::unique_ptr<Scene> mScene = std::make_unique<Scene>();
    std::unique_ptr<InputManager> mInput = std::make_unique<InputManager>();
    std::unique_ptr<FrameSyncTimer> mTimer = std::make_unique<FrameSyncTimer>();
    std::unique_ptr<Profiler> mProfiler = std::make_unique<Profiler>();
};

TEST_F(FrameUpdateTest, EachCallIsOneSceneFrame) {
    const int before = SoundEffect::_gSoundFrameNumber;
    for (int frame = 0; frame < 5; ++frame) {
        // Five steps of 4 ms make 20 ms, little more than one 16 ms frame, yet five frames are
        // expected: the count follows the calls, not the elapsed time.
        mClock.AdvanceMs(4.0);
        GameState::FrameUpdate();
    }
    EXPECT_EQ(SoundEffect::_gSoundFrameNumber, before + 5);
}

TEST_F(FrameUpdateTest, FastFramesSleepAndLateFramesSkipDrawing) {
    // 10 ms of a 16 ms frame are used up, so the remaining 6 ms are slept.
    mClock.AdvanceMs(10.0);
    GameState::FrameUpdate();
    ASSERT_EQ(mClock.Sleeps().size(), 1u);
    EXPECT_EQ(mClock.Sleeps().back(), 6);
    EXPECT_TRUE(GameState::bAutoFrameSkipIsActive);

    // 45 ms is well past one frame, so one frame goes undrawn. The sleep list keeps its single
    // earlier entry, showing that the late frame did not sleep.
    mClock.AdvanceMs(45.0);
    GameState::FrameUpdate();
    EXPECT_EQ(GameState::iNumStillbornFrames, 1);
    EXPECT_EQ(mClock.Sleeps().size(), 1u);
}

TEST_F(FrameUpdateTest, NoFrameSkipDrawsEveryMenuFrameWithoutSleeping) {
    GameState::bNOFrameSkip = true;
    for (int frame = 0; frame < 3; ++frame) {
        // The frames take 1, 60 and 1 ms. The late middle one must neither skip drawing nor leave
        // accumulated time behind for the third.
        mClock.AdvanceMs(frame == 1 ? 60.0 : 1.0);
        GameState::FrameUpdate();
        EXPECT_EQ(GameState::iNumStillbornFrames, 0);
        EXPECT_EQ(GameState::fAccumulatedDT, 0.0f);
    }
    EXPECT_TRUE(mClock.Sleeps().empty());
    EXPECT_FALSE(GameState::bAutoFrameSkipIsActive);
}

TEST_F(FrameUpdateTest, PracticeSpeedsAdvanceTheirShareOfFrames) {
    struct Case {
        int speed;
        int advancedOf20;
    };
    // The shares are all, three quarters, half, a quarter and a tenth. Twenty frames hold whole
    // cycles of each, so the counts are exact.
    const Case cases[] = {{0, 20}, {1, 15}, {2, 10}, {3, 5}, {4, 2}};
    StartFight(8);
    for (const Case& c : cases) {
        mScene->mPracticeSlowMotion = c.speed;
        // Restarts the cycle, so a count left by the previous speed cannot shift this one's
        // result.
        mScene->mSlowMotionFrameCounter = 0;
        EXPECT_EQ(RunFrames(20), c.advancedOf20) << "speed " << c.speed;
    }
}

TEST_F(FrameUpdateTest, DebugKeysStopTheGameAndStepSingleFrames) {
    GameState::bAllowDebugFrameByFrameKeys = true;
    StartFight(8);
    EXPECT_EQ(RunFrames(10), 10);
    PressKey(189);
    // Slow motion: one frame in ten.
    EXPECT_EQ(RunFrames(10), 1);
    PressKey(189);
    // The slow-motion count left over may release one last frame as the game stops.
    RunFrames(1);
    EXPECT_EQ(RunFrames(10), 0);
    // Pressed while stopped, the key lets one of the next ten frames through. Whatever PressKey's
    // own frame did is outside this count.
    PressKey(189);
    EXPECT_EQ(RunFrames(10), 1);
    // This key returns the fight to full speed: all ten following frames advance.
    PressKey(48);
    EXPECT_EQ(RunFrames(10), 10);
}

TEST_F(FrameUpdateTest, OverlayPausesAnOfflineFightButOnlyHoldsPractice) {
    GameState::bWindowHasFocus = true;
    theSystemHelper.SetOverlayActive(true);
    StartFight(0);
    RunFrames(1);
    EXPECT_TRUE(mScene->mPaused);

    // Clears the pause left by the first fight, so the zero count and the unset flag below are
    // down to the overlay's effect on practice.
    mScene->mPaused = false;
    StartFight(8);
    EXPECT_EQ(RunFrames(3), 0);
    EXPECT_FALSE(mScene->mPaused);

    // Practice was held without being paused, so closing the overlay is enough for the next three
    // frames to advance.
    theSystemHelper.SetOverlayActive(false);
    EXPECT_EQ(RunFrames(3), 3);
}

TEST_F(FrameUpdateTest, SaveDataAndOptionsArriveOverTheFirstTwoFrames) {
    TempDir dir;
    ScopedEnv user("VANTORELLE_USER_ID", "4242");
    PlatformTest::Reset();
    // The storage root, user id and save folder are all in place before the system helper starts,
    // so the loading in the frames below works inside the temporary directory.
    PlatformTest::SetRemoteStorageRoot(dir.file("cloud"));
    ASSERT_TRUE(SteamAPI_Init());
    SaveData::SetSaveRootOverride(dir.file("saves"));
    // Set before the first frame so that the first run has a value to write out. It is stored with
    // a prefix: "default" becomes "S_default".
    mScene->mGameOptions.SetOptionString("OPT_STR_NAME", "default");
    theSystemHelper.Init();

    RunFrames(1);
    EXPECT_TRUE(theSaveData.mLoaded);
    EXPECT_FALSE(theSystemHelper.AreOptionsLoaded());
    RunFrames(1);
    EXPECT_TRUE(theSystemHelper.AreOptionsLoaded());
    // The first run wrote the scene's options into the new main file.
    EXPECT_EQ(theSaveData.Get("OPT_STR_NAME"), "S_default");

    // TearDown does not undo these two settings, so they are reset here, before the temporary
    // directory goes out of scope.
    SaveData::SetSaveRootOverride("");
    PlatformTest::Reset();
}

TEST_F(FrameUpdateTest, SteadyFramesAllocateNothing) {
    TempDir dir;
    ScopedEnv user("VANTORELLE_USER_ID", "4242");
    PlatformTest::Reset();
    PlatformTest::SetRemoteStorageRoot(dir.file("cloud"));
    ASSERT_TRUE(SteamAPI_Init());
    SaveData::SetSaveRootOverride(dir.file("saves"));
    theSystemHelper.Init();

    struct Case {
        const char* name;
        int sceneState;
        int matchState;
        int fightType;
        const char* offlineDelay;  // null: none
    };
    const Case cases[] = {
        {"menu", 1, 0, 0, nullptr},
        {"offline fight", 4, 7, 0, nullptr},
        {"offline fight with input delay", 4, 7, 0, "3"},
        {"practice", 4, 7, 8, "2"},
    };
    // The cases share one scene and run in order, so each writes every field it depends on,
    // including "0" for no delay.
    for (const Case& c : cases) {
        mScene->mSceneState = c.sceneState;
        mScene->mStateJustEntered = false;
        mScene->mFight.mMatchState = c.matchState;
        mScene->mFightType = c.fightType;
        GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY",
                         c.offlineDelay != nullptr ? c.offlineDelay : "0");
        // Start-up work (save data, options, first-use growth of buffers) happens here.
        RunFrames(10);
        // The fake clock records sleeps in a list. Room for the 120 measured frames is made
        // beforehand, so the test's own bookkeeping does not count as an allocation.
        mClock.ReserveSleeps(120);
        // Created after the warm-up and the reservation, so that it counts the steady frames
        // alone.
        const AllocationCounter counter;
        RunFrames(120);
        EXPECT_EQ(counter.Count(), 0u)
            << c.name << ": first allocation of " << counter.FirstSize() << " bytes";
    }

    SaveData::SetSaveRootOverride("");
    PlatformTest::Reset();
}

TEST_F(FrameUpdateTest, OfflineInputDelayIsCappedAtItsRing) {
    StartFight(0);
    GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", "1000000");
    const int cap = GameState::kMaxOfflineDelayFrames;
    // Three frames past the cap check delayed output as well as the filling phase. At frame cap +
    // 1 the source is frame 1, giving directions 1 and 5.
    for (int frame = 0; frame < cap + 3; ++frame) {
        ZInput inputs[2] = {ZInput(frame % 8, false), ZInput((frame + 4) % 8, false)};
        GameState::ApplyOfflineInputDelay(inputs);
        // Fresh while the ring fills, then the input of `cap` frames earlier.
        const int source = frame < cap ? frame : frame - cap;
        EXPECT_EQ(inputs[0].GetDir(), source % 8) << "frame " << frame;
        EXPECT_EQ(inputs[1].GetDir(), (source + 4) % 8) << "frame " << frame;
    }
}

}  // namespace

TEST_F(FrameUpdateTest, OfflineInputDelayHoldsInputsBackByTheOptionsFrames) {
    StartFight(0);
    GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", "2");
    // Frame f feeds direction f % 8 for player 1 and (f + 4) % 8 for player 2.
    struct Expect {
        int p1;
        int p2;
    };
    // The first two frames pass the fresh input while the queue fills; from then on the input of
    // two frames earlier comes out.
    const Expect expected[] = {{0, 4}, {1, 5}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // Frame 2 returns frame 0's pair (0, 4), and frame 5 returns frame 3's pair (3, 7). The offset
    // of four between the players would expose swapped queues.
    for (int frame = 0; frame < 6; ++frame) {
        ZInput inputs[2] = {ZInput(frame % 8, false), ZInput((frame + 4) % 8, false)};
        GameState::ApplyOfflineInputDelay(inputs);
        EXPECT_EQ(inputs[0].GetDir(), expected[frame].p1) << "frame " << frame;
        EXPECT_EQ(inputs[1].GetDir(), expected[frame].p2) << "frame " << frame;
    }
}

TEST_F(FrameUpdateTest, OfflineInputDelaySwitchedOnAgainStartsWithFreshInputs) {
    StartFight(0);
    int frame = 0;
    // Each call feeds the next frame number as the direction, so the returned direction tells
    // which frame's input came out.
    const auto next = [&frame] {
        ZInput inputs[2] = {ZInput(frame % 8, false), ZInput(frame % 8, false)};
        ++frame;
        GameState::ApplyOfflineInputDelay(inputs);
        return inputs[0].GetDir();
    };
    GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", "2");
    // Feeds frames 0 to 2. The third call returns frame 0's input and leaves those of frames 1 and
    // 2 queued.
    for (int i = 0; i < 3; ++i) {
        next();
    }
    GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", "0");
    // With the delay off, frame 3 passes straight through and the queued inputs are dropped.
    EXPECT_EQ(next(), 3);
    GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", "2");
    EXPECT_EQ(next(), 4);
    EXPECT_EQ(next(), 5);
    // Frames 4 and 5 refilled the queue, so frame 6 returns frame 4's input. Had the old queue
    // survived, frames 1 and 2 would have come out instead.
    EXPECT_EQ(next(), 4);
}

TEST_F(FrameUpdateTest, NoOfflineInputDelayWithoutTheOptionOrOnline) {
    struct Case {
        const char* value;  // null: option absent
        int fightType;
    };
    const Case cases[] = {{nullptr, 0}, {"0", 0}, {"-3", 0}, {"2", 1}};
    for (const Case& c : cases) {
        // The last case's scene goes first: its installations end before the next scene's start.
        GameState::pScene = nullptr;
        // Destroyed explicitly, because assigning a new scene directly would construct it while
        // the old one still existed. GameState's pointer is already null, so it never dangles.
        mScene.reset();
        mScene = std::make_unique<Scene>();
        GameState::pScene = mScene.get();
        StartFight(c.fightType);
        if (c.value != nullptr) {
            GameOptions::Set(&mScene->mGameOptions, "OPT_INT_OFFLINE_FRAME_DELAY", c.value);
        }
        for (int frame = 0; frame < 4; ++frame) {
            // The directions run 0 to 3 and 7 to 4 and never coincide, so a swap would show. A
            // delay of two would show at frame 2 as direction 0.
            ZInput inputs[2] = {ZInput(frame, false), ZInput(7 - frame, false)};
            GameState::ApplyOfflineInputDelay(inputs);
            EXPECT_EQ(inputs[0].GetDir(), frame) << (c.value ? c.value : "absent");
            EXPECT_EQ(inputs[1].GetDir(), 7 - frame);
        }
    }
}

// A key event pushed into SDL's queue goes through the event pump and the frame's sampling into
// player 1's fight input, with the start-up bindings ('A' is Light Punch on keyboard 1).
TEST_F(FrameUpdateTest, AKeyEventReachesPlayerOnesFightInput) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Both players' maps are cleared before the devices are assigned, so bindings left by earlier
    // code in the process cannot affect the result.
    for (int i = 0; i < 2; ++i) {
        DefaultButtons::ClearKeyboardButtonMap(i);
        DefaultButtons::ClearGamepadButtonMap(i);
    }
    Controller::AssignKeyToPlayer({0, 1});
    Controller::AssignPadToPlayer({0, 1});
    StartFight(0);
    // One frame with no key down comes first, so the later key press is a change from one sample
    // to the next.
    RunFrames(1);

    const auto pumpKey = [](Uint32 type, SDL_Keycode key) {
        SDL_Event event;
        // Zeroes the fields not set below, so the event is not marked as a key repeat.
        SDL_zero(event);
        event.type = type;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // SDL copied the event when it was pushed, so the variable can be reused. The loop drains
        // the whole queue, including events the test did not push.
        while (SDL_PollEvent(&event) != 0) {
            ProcessEvent(&event);
        }
    };
    pumpKey(SDL_KEYDOWN, SDLK_a);
    RunFrames(1);
    ZInput p1;
    ZInput p2;
    ASSERT_TRUE(Controller::GetFightZInput(0, p1));
    ASSERT_TRUE(Controller::GetFightZInput(1, p2));
    EXPECT_EQ(p1.GetButton(ZInput::kJab), ZInput::kPressed);
    EXPECT_EQ(p1.GetButton(ZInput::kP), ZInput::kPressed);
    EXPECT_EQ(p2.GetButton(ZInput::kJab), ZInput::kUp);
    // No new event arrives, but the key is still down, so the button moves from pressed to held.
    RunFrames(1);
    ASSERT_TRUE(Controller::GetFightZInput(0, p1));
    EXPECT_EQ(p1.GetButton(ZInput::kJab), ZInput::kHeld);

    // Both changes land before one update, which must report the button's release and the new
    // direction together.
    pumpKey(SDL_KEYUP, SDLK_a);
    pumpKey(SDL_KEYDOWN, SDLK_RIGHT);
    RunFrames(1);
    ASSERT_TRUE(Controller::GetFightZInput(0, p1));
    EXPECT_EQ(p1.GetButton(ZInput::kJab), ZInput::kReleased);
    EXPECT_EQ(p1.GetDir(), ZInput::kDirForward);
    // Lets go of the last key and samples once more, so no key is left down when the event
    // subsystem closes.
    pumpKey(SDL_KEYUP, SDLK_RIGHT);
    RunFrames(1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
