#pragma once
// The video mode in use and the one wanted. Everything that wants another mode edits only the
// wanted one; the frame update applies the difference through the renderer between two frames.
// Main thread only.

#include <string>
#include <vector>

#include "system/VideoModeInfo.h"

namespace GameState {

struct DEVMODE {
    int unused = 0;
    int width = 0;
    int height = 0;
};

extern VideoModeInfo currentVideoModeInfo;
extern VideoModeInfo desiredVideoModeInfo;
extern std::vector<DEVMODE> videoModes;

// What the frame update does to bring the current mode to the wanted one.
enum class VideoModeChange {
    None,
    // Size or screen mode: the renderer reshapes the window.
    Window,
    // Only the swap interval: the renderer changes it without touching the window.
    SwapInterval,
    // Only the picture inside the window (mode index, screen-size factor): no renderer call.
    ViewOnly,
};
VideoModeChange DecideVideoModeChange(const VideoModeInfo& desired, const VideoModeInfo& current);
// The frame update's video step: the wanted vsync follows "-novsync"/"-forcevsync" when the
// current mode differs, then the change is applied. A failed renderer change leaves the current
// mode as it was, so the next frame tries again.
void ApplyDesiredVideoMode();

// True when `mode` differs from the current one in size, screen mode or vsync.
bool SetupVideoModeInfo(const VideoModeInfo& mode);
// current := desired, viewport reset, cursor rule.
void UpdateVideoModeInfo();
// Writes the default video options into the scene's video-settings container and saves them;
// false without a scene or when the save fails.
bool InitializeVideoSettings();
// Alt+Return: windowed <-> fullscreen through the wanted mode (not during an online fight), with
// the sizes of the video settings.
void ToggleFullscreen();
// "<a><non-digits><b>" with 0 < a, b <= 2^24 gives width a and height b; false otherwise.
bool ParseResolutionString(const std::string& text, float& width, float& height);
// Appends every display mode of every display to videoModes.
void GetAllVideoDisplayModes();

}  // namespace GameState
