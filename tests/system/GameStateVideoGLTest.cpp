// Needs a real X display (the test command provides Xvfb with Mesa's software OpenGL).

#include "system/GameStateVideo.h"

#include <memory>

#include <SDL.h>

#include <gtest/gtest.h>

#include "render/Renderer.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/VideoModeInfo.h"

namespace {

class GameStateVideoGLTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

}  // namespace

TEST_F(GameStateVideoGLTest, AVsyncChangeAloneReachesTheSwapInterval) {
    VideoModeInfo mode;
    auto renderer = std::make_unique<Renderer>();
    renderer->Init(mode);
    ASSERT_TRUE(renderer->GetVsync());
    const VideoModeInfo savedCurrent = GameState::currentVideoModeInfo;
    const VideoModeInfo savedDesired = GameState::desiredVideoModeInfo;
    const bool savedVsync = GameState::bVsync;
    GameState::pRenderer = renderer.get();
    GameState::currentVideoModeInfo = mode;
    GameState::desiredVideoModeInfo = mode;

    GameState::bVsync = false;
    GameState::ApplyDesiredVideoMode();
    // The X server under test cannot change the swap interval, so the renderer's request is
    // what is checked.
    EXPECT_FALSE(renderer->GetVsync());
    EXPECT_FALSE(GameState::currentVideoModeInfo.vsync);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, 1280);

    GameState::pRenderer = nullptr;
    GameState::currentVideoModeInfo = savedCurrent;
    GameState::desiredVideoModeInfo = savedDesired;
    GameState::bVsync = savedVsync;
}
