/*
 * Keeps a current and a desired video mode and brings the first to the second. ToggleFullscreen
 * edits only the desired mode; ApplyDesiredVideoMode compares the two, asks the renderer where
 * needed and, on success, copies desired over current through UpdateVideoModeInfo. The sizes for a
 * toggle come from the scene's video settings, which InitializeVideoSettings fills with defaults
 * and saves. The remaining functions parse resolution text and collect the display modes SDL
 * reports.
 */
#include "system/GameStateVideo.h"

#include <cstdlib>

#include <SDL.h>

#include "include_Z/Scene/Scene.h"
#include "render/Renderer.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/OptionsContainer.h"
#include "system/VideoSettingsSaveData.h"

namespace GameState {

VideoModeInfo currentVideoModeInfo;
VideoModeInfo desiredVideoModeInfo;
std::vector<DEVMODE> videoModes;

// Only compares and changes nothing. Refresh rate, mode index and scale are not looked at, so a
// mode that differs in those alone gives false.
bool SetupVideoModeInfo(const VideoModeInfo& mode) {
    return mode.width != currentVideoModeInfo.width || mode.height != currentVideoModeInfo.height ||
           mode.screenMode != currentVideoModeInfo.screenMode ||
           mode.vsync != currentVideoModeInfo.vsync;
}

void UpdateVideoModeInfo() {
    // The copy comes first so that the viewport and cursor steps run with the new mode in place.
    currentVideoModeInfo = desiredVideoModeInfo;
    if (pRenderer != nullptr) {
        pRenderer->ResetViewportRect();
    }
    OnSetCursorMsg();
}

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kDefaultRefresh = 60;

// A size the video settings lack (read as -1) or hold as nonsense falls back to the default the
// settings start with.
int SettingOr(const OptionsContainer& settings, const char* key, int fallback) {
    const int value = GameOptions::GetAsInt(settings, key);
    // A stored 1920 is kept, while -1 or 0 gives the fallback.
    return value > 0 ? value : fallback;
}

}  // namespace

bool InitializeVideoSettings() {
    if (pScene == nullptr) {
        return false;
    }
    OptionsContainer& settings = pScene->mVideoSettings;
    // 0 is windowed, the value ToggleFullscreen tests for.
    settings.SetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", 0);
    settings.SetOptionInt("OPT_INT_VIDEO_WINDOWED_WIDTH", kDefaultWidth);
    settings.SetOptionInt("OPT_INT_VIDEO_WINDOWED_HEIGHT", kDefaultHeight);
    settings.SetOptionInt("OPT_INT_VIDEO_SCREEN_MODE_INDEX", -1);
    // The resolution strings repeat the default sizes as text, so they must change together with
    // the constants.
    settings.SetOptionString("OPT_STR_WINDOWED_VIDEO_RESOLUTION", "1280x720");
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_WIDTH", kDefaultWidth);
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_HEIGHT", kDefaultHeight);
    settings.SetOptionInt("OPT_INT_VIDEO_FULLSCREEN_REFRESH", kDefaultRefresh);
    settings.SetOptionString("OPT_STR_VIDEO_RESOLUTION", "1280x720 60Hz");
    settings.SetOptionString("OPT_STR_USE_2D_BACKGROUNDS", "3D");
    return theVideoSettingsSaveData.SaveOptionsContainer(settings);
}

void ToggleFullscreen() {
    // The toggle is refused only when both hold, an online fight and scene state 4; in other scene
    // states it goes through even online.
    if (pScene != nullptr && pScene->IsOnlineFight() && pScene->mSceneState == 4) {
        return;
    }
    // Stands in when there is no scene, so that the settings reference below is bound to a live
    // object either way.
    OptionsContainer noSettings;
    noSettings.ResetOptions();
    const OptionsContainer& settings = pScene != nullptr ? pScene->mVideoSettings : noSettings;
    // Decides by the current mode, not the desired one: two toggles before the next apply choose
    // the same target and do not cancel out.
    if (currentVideoModeInfo.screenMode != 0) {
        desiredVideoModeInfo.screenMode = 0;
        desiredVideoModeInfo.width =
            static_cast<float>(SettingOr(settings, "OPT_INT_VIDEO_WINDOWED_WIDTH", kDefaultWidth));
        desiredVideoModeInfo.height = static_cast<float>(
            SettingOr(settings, "OPT_INT_VIDEO_WINDOWED_HEIGHT", kDefaultHeight));
    } else {
        desiredVideoModeInfo.screenMode = 1;
        desiredVideoModeInfo.width = static_cast<float>(
            SettingOr(settings, "OPT_INT_VIDEO_FULLSCREEN_WIDTH", kDefaultWidth));
        desiredVideoModeInfo.height = static_cast<float>(
            SettingOr(settings, "OPT_INT_VIDEO_FULLSCREEN_HEIGHT", kDefaultHeight));
        // Set only on the way to fullscreen; going windowed leaves the last wanted rate as it was.
        desiredVideoModeInfo.refreshRate =
            SettingOr(settings, "OPT_INT_VIDEO_FULLSCREEN_REFRESH", kDefaultRefresh);
    }
    desiredVideoModeInfo.InitializeViewport();
    desiredVideoModeInfo.vsync = bVsync;
}

// The tests run from the largest change to the smallest and the first match wins, so a mode that
// differs in both width and vsync gives Window, not SwapInterval. A difference in refresh rate
// alone gives None.
VideoModeChange DecideVideoModeChange(const VideoModeInfo& desired, const VideoModeInfo& current) {
    if (desired.screenMode != current.screenMode || desired.width != current.width ||
        desired.height != current.height) {
        return VideoModeChange::Window;
    }
    if (desired.vsync != current.vsync) {
        return VideoModeChange::SwapInterval;
    }
    if (desired.modeIndex != current.modeIndex || desired.scaleAmount != current.scaleAmount) {
        return VideoModeChange::ViewOnly;
    }
    return VideoModeChange::None;
}

void ApplyDesiredVideoMode() {
    // Done before the comparison, so a changed switch is enough by itself to give SwapInterval.
    if (bVsync != currentVideoModeInfo.vsync) {
        desiredVideoModeInfo.vsync = bVsync;
    }
    const VideoModeChange change =
        DecideVideoModeChange(desiredVideoModeInfo, currentVideoModeInfo);
    if (change == VideoModeChange::None) {
        return;
    }
    if (change == VideoModeChange::ViewOnly) {
        UpdateVideoModeInfo();
        return;
    }
    // The second argument is true for a Window change and false for SwapInterval. Without a
    // renderer the two modes stay different, so the change waits for a later call.
    if (pRenderer != nullptr &&
        pRenderer->ChangeVideoMode(desiredVideoModeInfo, change == VideoModeChange::Window)) {
        UpdateVideoModeInfo();
    }
}

// For "1280x720" the separator is at index 4, a is 1280, the second number starts at 5 and b is
// 720. Text after the second number is ignored, so "1280x720 60Hz" gives the same sizes. Text that
// starts with a non-digit leaves an empty first part, which reads as 0 and is refused. The outputs
// are written only on success.
bool ParseResolutionString(const std::string& text, float& width, float& height) {
    // The renderer turns the sizes back into ints; a float holds whole numbers up to 2^24
    // exactly, and anything larger (or an overflowing number) is no window size.
    constexpr long kLargestSize = 1L << 24;
    const size_t separator = text.find_first_not_of("0123456789");
    if (separator == std::string::npos) {
        return false;
    }
    const long a = std::strtol(text.substr(0, separator).c_str(), nullptr, 10);
    if (a <= 0 || a > kLargestSize) {
        return false;
    }
    const size_t second = text.find_first_of("0123456789", separator);
    if (second == std::string::npos) {
        return false;
    }
    const long b = std::strtol(text.c_str() + second, nullptr, 10);
    if (b <= 0 || b > kLargestSize) {
        return false;
    }
    width = static_cast<float>(a);
    height = static_cast<float>(b);
    return true;
}

// Nothing here empties the list, so a second call adds the same modes again.
void GetAllVideoDisplayModes() {
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        // SDL reports a failed count as a negative number, which makes the inner loop run zero
        // times.
        const int modes = SDL_GetNumDisplayModes(i);
        for (int j = 0; j < modes; ++j) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(i, j, &mode) == 0) {
                videoModes.push_back(DEVMODE{0, mode.w, mode.h});
            }
        }
    }
}

}  // namespace GameState
