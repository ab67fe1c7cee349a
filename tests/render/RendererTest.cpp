#include "render/Renderer.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "system/VideoModeInfo.h"
#include "tests/system/NoDisplay.h"

namespace {

TEST(RendererDeathTest, NoOpenGLWindowIsAFatalError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NoDisplay noDisplay;
    // The dummy video driver the unit tests run with offers no OpenGL.
    EXPECT_EXIT(
        {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            VideoModeInfo mode;
            Renderer renderer;
            renderer.Init(mode);
        },
        ::testing::ExitedWithCode(255), "Unable to create SDL Window");
}

}  // namespace
