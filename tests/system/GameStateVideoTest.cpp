#include "system/GameStateVideo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GameStateCommandLine.h"

namespace {

TEST(GameStateVideo, ParseResolutionString) {
    struct Case {
        std::string text;
        bool ok;
        float width, height;
    };
    const std::vector<Case> cases = {
        {"1280x720", true, 1280, 720},
        {"1280 by 720", true, 1280, 720},
        {"1920,1080@60", true, 1920, 1080},
        {"x720", false, 0, 0},
        {"0x720", false, 0, 0},
        {"1280x0", false, 0, 0},
        {"1280", false, 0, 0},
        {"", false, 0, 0},
        {"1280x", false, 0, 0},
    };
    for (const Case& c : cases) {
        float width = -1.0f;
        float height = -1.0f;
        EXPECT_EQ(GameState::ParseResolutionString(c.text, width, height), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(width, c.width) << c.text;
            EXPECT_EQ(height, c.height) << c.text;
        } else {
            EXPECT_EQ(width, -1.0f) << c.text;
        }
    }
}

TEST(GameStateVideo, ToggleFullscreenFlipsTheWantedMode) {
    const VideoModeInfo savedCurrent = GameState::currentVideoModeInfo;
    const VideoModeInfo savedDesired = GameState::desiredVideoModeInfo;

    GameState::currentVideoModeInfo.screenMode = 2;
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 0);

    GameState::currentVideoModeInfo.screenMode = 0;
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 1);
    EXPECT_EQ(GameState::desiredVideoModeInfo.vsync, GameState::bVsync);

    GameState::currentVideoModeInfo = savedCurrent;
    GameState::desiredVideoModeInfo = savedDesired;
}

}  // namespace
