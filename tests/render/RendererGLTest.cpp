// Needs a real X display (the test command provides Xvfb with Mesa's software OpenGL).

#include "render/Renderer.h"

#include <memory>

#include <SDL.h>

#include <gtest/gtest.h>

#include "system/VideoModeInfo.h"

namespace {

// Holds SDL's video subsystem open around each test. The renderers are locals of the test bodies,
// so they are destroyed before TearDown quits the subsystem.
class RendererGLTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(RendererGLTest, OpensTheWindowWithAtLeastOpenGL21AndPresents) {
    VideoModeInfo mode;
    auto renderer = std::make_unique<Renderer>();
    renderer->Init(mode);
    EXPECT_TRUE(renderer->GetGLMajorVersion() > 2 ||
                (renderer->GetGLMajorVersion() == 2 && renderer->GetGLMinorVersion() >= 1));
    ASSERT_NE(SDL_GL_GetCurrentWindow(), nullptr);
    // Nothing is queued, so this presents empty frames; the second call checks that the first left
    // the renderer usable.
    renderer->SubmitDrawCommands();
    renderer->SubmitDrawCommands();
}

TEST_F(RendererGLTest, ChangeVideoModeResizesTheWindowAndFitsTheViewport) {
    VideoModeInfo mode;
    auto renderer = std::make_unique<Renderer>();
    renderer->Init(mode);
    VideoModeInfo smaller;
    smaller.width = 800;
    smaller.height = 600;
    EXPECT_TRUE(renderer->ChangeVideoMode(smaller, true));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // ChangeVideoMode writes the fitted viewport back into the mode it was given. A 16:9 picture
    // 800 wide is 800 * 9 / 16 = 450 high, and (600 - 450) / 2 = 75 centres it.
    EXPECT_FLOAT_EQ(smaller.viewportHeight, 450.0f);
    EXPECT_FLOAT_EQ(smaller.viewportY, 75.0f);
}

}  // namespace
