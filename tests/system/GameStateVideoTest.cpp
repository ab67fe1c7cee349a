/*
 * Checks how GameState parses resolution text, classifies the difference between two video modes,
 * applies a wanted mode, toggles fullscreen and fills in first-start settings. Most tests write
 * the process-wide current and desired modes, make one call and read the modes back. No renderer
 * is created here, so results are judged by those structs, the scene's settings and the saved
 * file, not by a window.
 */
#include "system/GameStateVideo.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"
#include "tests/system/SaveDataFixture.h"

namespace {

// Keeps the process-wide modes, the scene pointer and the vsync flag as a test found them.
class GameStateVideoTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameState::currentVideoModeInfo = mCurrent;
        GameState::desiredVideoModeInfo = mDesired;
        // A scene made in a test body is destroyed before TearDown runs, so the pointer must not
        // be left behind.
        GameState::pScene = nullptr;
        GameState::bVsync = mVsync;
    }

    // GoogleTest builds a new fixture for each test, so these initialisers run before the body and
    // hold the values it is about to change.
    const VideoModeInfo mCurrent = GameState::currentVideoModeInfo;
    const VideoModeInfo mDesired = GameState::desiredVideoModeInfo;
    const bool mVsync = GameState::bVsync;
};

TEST(GameStateVideo, ParseResolutionString) {
    struct Case {
        std::string text;
        bool ok;
        float width, height;
    };
    // An "x", " by " and a comma all separate the numbers, and text after the height, such as
    // "@60", is ignored. The largest accepted size here, 16777216, is 2^24; a float holds every
    // whole number up to there exactly, so the results can be compared with EXPECT_EQ.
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
        // Sizes no window can have would overflow the renderer's int conversion.
        {"99999999999999999999x720", false, 0, 0},
        {"1280x4294967296", false, 0, 0},
        {"16777216x16777216", true, 16777216, 16777216},
    };
    for (const Case& c : cases) {
        // No accepted size is negative, so -1 shows whether the parser wrote anything. For "1280x"
        // the width must still be -1 afterwards, not the 1280 that was read before the height
        // turned out to be missing.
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

TEST(GameStateVideo, DecideVideoModeChange) {
    using Change = GameState::VideoModeChange;
    struct Case {
        const char* name;
        void (*edit)(VideoModeInfo*);
        Change expected;
    };
    // One answer covers all differences, so the order of precedence matters: vsync together with
    // scale gives SwapInterval, not ViewOnly. A different refresh rate alone counts as no change.
    const Case cases[] = {
        {"same", [](VideoModeInfo*) {}, Change::None},
        {"width", [](VideoModeInfo* m) { m->width = 1920; }, Change::Window},
        {"height", [](VideoModeInfo* m) { m->height = 1080; }, Change::Window},
        {"screen mode", [](VideoModeInfo* m) { m->screenMode = 2; }, Change::Window},
        {"vsync alone", [](VideoModeInfo* m) { m->vsync = !m->vsync; }, Change::SwapInterval},
        {"vsync and scale",
         [](VideoModeInfo* m) {
             m->vsync = !m->vsync;
             m->SetScaleAmount(0.8f);
         },
         Change::SwapInterval},
        {"scale", [](VideoModeInfo* m) { m->SetScaleAmount(0.8f); }, Change::ViewOnly},
        {"mode index", [](VideoModeInfo* m) { m->modeIndex = 3; }, Change::ViewOnly},
        {"refresh rate", [](VideoModeInfo* m) { m->refreshRate = 144; }, Change::None},
    };
    for (const Case& c : cases) {
        // Both modes start from the same defaults, which makes the edit the only difference
        // between them.
        const VideoModeInfo current;
        VideoModeInfo desired;
        c.edit(&desired);
        EXPECT_EQ(GameState::DecideVideoModeChange(desired, current), c.expected) << c.name;
    }
}

TEST_F(GameStateVideoTest, ScaleChangeTakesEffectWithoutTheRenderer) {
    GameState::currentVideoModeInfo = VideoModeInfo();
    GameState::desiredVideoModeInfo = VideoModeInfo();
    // ApplyDesiredVideoMode copies this flag into the desired mode, so it is fixed here to keep an
    // earlier test's value from mattering.
    GameState::bVsync = true;
    GameState::desiredVideoModeInfo.SetScaleAmount(0.8f);
    GameState::ApplyDesiredVideoMode();
    EXPECT_EQ(GameState::currentVideoModeInfo.scaleAmount, 0.8f);
    // The default width of 1280 times 0.8 is 1024; the comparison allows for rounding because 0.8
    // has no exact float value.
    EXPECT_FLOAT_EQ(GameState::currentVideoModeInfo.viewportWidth, 1024.0f);

    // A new window size needs the renderer; without one the current mode stays.
    GameState::desiredVideoModeInfo.width = 1920;
    GameState::ApplyDesiredVideoMode();
    EXPECT_EQ(GameState::currentVideoModeInfo.width, 1280.0f);
}

TEST_F(GameStateVideoTest, VsyncFlagBecomesTheWantedVsync) {
    GameState::currentVideoModeInfo = VideoModeInfo();
    GameState::desiredVideoModeInfo = VideoModeInfo();
    GameState::bVsync = false;
    GameState::ApplyDesiredVideoMode();
    // The desired mode started from the defaults, so the false can only have come from the flag.
    EXPECT_FALSE(GameState::desiredVideoModeInfo.vsync);
}

TEST_F(GameStateVideoTest, ToggleFullscreenUsesTheVideoSettings) {
    auto scene = std::make_unique<Scene>();
    GameState::pScene = scene.get();
    OptionsContainer& settings = scene->mVideoSettings;
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_WIDTH", 1920);
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_HEIGHT", 1080);
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_REFRESH", 144);
    settings.SetOptionInt("OPT_INT_VIDEO_WINDOWED_WIDTH", 1600);
    // The windowed height is missing: the default stands in for it.

    GameState::currentVideoModeInfo.screenMode = 0;
    // The toggle reads the current mode and writes the desired one, which is why the test sets the
    // current screen mode by hand before each call.
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 1);
    EXPECT_EQ(GameState::desiredVideoModeInfo.width, 1920.0f);
    EXPECT_EQ(GameState::desiredVideoModeInfo.height, 1080.0f);
    EXPECT_EQ(GameState::desiredVideoModeInfo.refreshRate, 144);
    EXPECT_FLOAT_EQ(GameState::desiredVideoModeInfo.viewportWidth, 1920.0f);
    // None of the settings above holds a vsync value; it comes from the global flag.
    EXPECT_EQ(GameState::desiredVideoModeInfo.vsync, GameState::bVsync);

    // Fullscreen windowed goes back to windowed, not to fullscreen.
    GameState::currentVideoModeInfo.screenMode = 2;
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 0);
    EXPECT_EQ(GameState::desiredVideoModeInfo.width, 1600.0f);
    // Each missing setting falls back by itself: the stored width of 1600 is kept beside the
    // default height of 720.
    EXPECT_EQ(GameState::desiredVideoModeInfo.height, 720.0f);
}

TEST_F(GameStateVideoTest, ToggleFullscreenIsRefusedDuringAnOnlineFight) {
    auto scene = std::make_unique<Scene>();
    GameState::pScene = scene.get();
    scene->mFightType = 1;
    scene->mSceneState = 4;
    GameState::currentVideoModeInfo.screenMode = 0;
    // Starting from 0 makes a refusal visible, since a toggle that went through would write 1.
    GameState::desiredVideoModeInfo.screenMode = 0;
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 0);
    // The fight type stays 1, so it is the scene state that lifts the refusal: the type alone does
    // not block the toggle.
    scene->mSceneState = 1;
    GameState::ToggleFullscreen();
    EXPECT_EQ(GameState::desiredVideoModeInfo.screenMode, 1);
}

TEST_F(GameStateVideoTest, InitializeVideoSettingsNeedsAScene) {
    // Relies on the scene pointer being null, as the fixture's TearDown leaves it after each test.
    EXPECT_FALSE(GameState::InitializeVideoSettings());
}

// A first start without "videosettings.bin": the save object asks for the defaults, which land in
// the scene's container and in the new file.
class VideoSettingsDefaultsTest : public SaveDataFixture {
protected:
    void TearDown() override {
        GameState::pScene = nullptr;
        // The save object outlives the test, so what it loaded is dropped before the base fixture
        // tears down.
        theVideoSettingsSaveData.UnLoad();
        SaveDataFixture::TearDown();
    }
};

TEST_F(VideoSettingsDefaultsTest, FirstStartWritesAndSavesTheDefaults) {
    auto scene = std::make_unique<Scene>();
    GameState::pScene = scene.get();
    Start(&theVideoSettingsSaveData, false);
    const SaveTable saved = Decode(Read(UserDir() + "/videosettings.bin"));
    struct Case {
        const char* key;
        std::string value;
    };
    const Case cases[] = {
        {"OPT_INT_VIDEO_SCREEN_MODE", "0"},
        {"OPT_INT_VIDEO_WINDOWED_WIDTH", "1280"},
        {"OPT_INT_VIDEO_WINDOWED_HEIGHT", "720"},
        {"OPT_INT_VIDEO_SCREEN_MODE_INDEX", "-1"},
        {"OPT_STR_WINDOWED_VIDEO_RESOLUTION", "1280x720"},
        {"OPT_INT_VIDEO_FULLSCREEN_WIDTH", "1280"},
        {"OPT_INT_VIDEO_FULLSCREEN_HEIGHT", "720"},
        {"OPT_INT_VIDEO_FULLSCREEN_REFRESH", "60"},
        {"OPT_STR_VIDEO_RESOLUTION", "1280x720 60Hz"},
        {"OPT_STR_USE_2D_BACKGROUNDS", "3D"},
    };
    for (const Case& c : cases) {
        // The fallback "<absent>" matches no expected value, so a key missing from the container
        // fails too.
        EXPECT_EQ(GameOptions::GetAsString(scene->mVideoSettings, c.key, "<absent>"), c.value)
            << c.key;
        // The file marks each value with its type, giving "I_1280" for a width and "S_1280x720"
        // for a resolution. Searching backwards from position 0 can only match at the start, so
        // this is a prefix test.
        const bool integer = std::string(c.key).rfind("OPT_INT", 0) == 0;
        const auto it = saved.find(c.key);
        ASSERT_NE(it, saved.end()) << c.key;
        EXPECT_EQ(it->second, (integer ? "I_" : "S_") + c.value) << c.key;
    }
}

}  // namespace
