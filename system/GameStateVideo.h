#pragma once
// The video mode in use and the one wanted. Everything that wants another mode edits only the
// wanted one; the frame update applies the difference through the renderer between two frames.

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

// True when `mode` differs from the current one in size, screen mode or vsync.
bool SetupVideoModeInfo(const VideoModeInfo& mode);
// current := desired, viewport reset, cursor rule.
void UpdateVideoModeInfo();
// Writes and saves the default video options; false without a scene.
bool InitializeVideoSettings();
// Alt+Return: windowed <-> fullscreen through the wanted mode (not during an online fight).
void ToggleFullscreen();
// "<a><non-digits><b>" with a, b > 0 gives width a and height b; false otherwise.
bool ParseResolutionString(const std::string& text, float& width, float& height);
// Appends every display mode of every display to videoModes.
void GetAllVideoDisplayModes();

}  // namespace GameState
