/*
 * Feeds hand-made SDL events to ProcessEvent, and once through the real SDL queue to RunMainLoop,
 * then checks what reached the input manager and the GameState globals. Input is checked in two
 * steps: events are delivered first, and SampleInputs then makes them visible to the state
 * getters. Since the globals are shared by the whole process, the fixture sets them up and
 * restores them around each test.
 */
#include "system/MainLoop.h"

#include <memory>

#include <SDL.h>

#include <gtest/gtest.h>

#include "system/GameState.h"
#include "system/GameStateVideo.h"
#include "system/InputManager.h"
#include "tests/system/FakeFrameClock.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// A live input manager behind GameState::pInput and clean shutdown and video state.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::pInput = mInput.get();
        GameState::ShutdownRequest = false;
        mSavedCurrent = GameState::currentVideoModeInfo;
        mSavedDesired = GameState::desiredVideoModeInfo;
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so pInput does not outlive the manager
        // it points to.
        GameState::pInput = nullptr;
        GameState::ShutdownRequest = false;
        GameState::currentVideoModeInfo = mSavedCurrent;
        GameState::desiredVideoModeInfo = mSavedDesired;
    }

    std::unique_ptr<InputManager> mInput = std::make_unique<InputManager>();

private:
    VideoModeInfo mSavedCurrent;
    VideoModeInfo mSavedDesired;
};

// The program name is skipped, and no quotes are added: "two words" can't be told from two
// arguments afterwards.
TEST(MainLoop, JoinsArgumentsWithSingleBlanks) {
    const char* none[] = {"vantorelle"};
    EXPECT_EQ(JoinCommandLine(1, none), "");
    const char* args[] = {"vantorelle", "-res", "1920x1080", "two words"};
    EXPECT_EQ(JoinCommandLine(4, args), "-res 1920x1080 two words");
}

TEST_F(MainLoopTest, AltReturnTogglesFullscreenWithoutReachingInput) {
    // The toggle starts from the current mode and writes the desired one: 0 here becomes a request
    // for 1.
    GameState::currentVideoModeInfo.screenMode = 0;
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    ProcessEvent(&down);
    mInput->SampleInputs();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 1);
    EXPECT_EQ(mInput->GetRawKeyState(13), 0);

    // Presses the key past ProcessEvent, so that there is something to release. The key-up must
    // get through even with Alt held, or Return would stay down.
    mInput->OnKeyDown(13, false);
    SDL_Event up = KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    ProcessEvent(&up);
    mInput->SampleInputs();
    EXPECT_EQ(mInput->GetRawKeyState(13), 0);
}

// The counterpart of the Alt case: without the modifier the same key must not be swallowed.
TEST_F(MainLoopTest, PlainReturnReachesInput) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
    ProcessEvent(&down);
    mInput->SampleInputs();
    EXPECT_EQ(mInput->GetRawKeyState(13), 1);
}

TEST_F(MainLoopTest, MouseLeavingTheWindowReleasesTheButtons) {
    // No button-up event follows, so the leave event alone has to clear all three. SDL counts its
    // buttons from 1, the input manager from 0.
    for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        ProcessEvent(&event);
    }
    mInput->SampleInputs();
    // Shows that a press had really arrived; otherwise the zeros below would prove nothing.
    EXPECT_EQ(mInput->GetMouseButtonState(1), 1);
    SDL_Event leave = WindowEvent(SDL_WINDOWEVENT_LEAVE);
    ProcessEvent(&leave);
    mInput->SampleInputs();
    for (int button = 0; button < 3; ++button) {
        EXPECT_EQ(mInput->GetMouseButtonState(button), 0) << button;
    }
}

TEST_F(MainLoopTest, QuitAndCloseRequestShutdown) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ProcessEvent(&quit);
    EXPECT_TRUE(GameState::ShutdownRequest);
    // Cleared again so that the close event has to set it by itself.
    GameState::ShutdownRequest = false;
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    ProcessEvent(&close);
    EXPECT_TRUE(GameState::ShutdownRequest);
}

TEST_F(MainLoopTest, QuitMidBurstStillDrainsTheBurstAndRunsOneFrame) {
    FakeFrameClock clock;
    // SDL_PushEvent needs the event subsystem running; the call at the end of the test balances
    // this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Queued behind the quit: a loop that stopped reading at the quit would never see this key.
    // SDLK_a is 97 but is read back at 65, so raw key states are not indexed by SDL keycode.
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
    SDL_PushEvent(&key);

    EXPECT_EQ(RunMainLoop(), 1);
    // The frame sampled the key that arrived after the quit event.
    EXPECT_EQ(mInput->GetRawKeyState(65), 1);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
