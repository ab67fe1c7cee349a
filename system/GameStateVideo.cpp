#include "system/GameStateVideo.h"

#include <cstdlib>

#include <SDL.h>

#include "include_Z/Scene/Scene.h"
#include "render/Renderer.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"

namespace GameState {

VideoModeInfo currentVideoModeInfo;
VideoModeInfo desiredVideoModeInfo;
std::vector<DEVMODE> videoModes;

bool SetupVideoModeInfo(const VideoModeInfo& mode) {
    return mode.width != currentVideoModeInfo.width || mode.height != currentVideoModeInfo.height ||
           mode.screenMode != currentVideoModeInfo.screenMode ||
           mode.vsync != currentVideoModeInfo.vsync;
}

void UpdateVideoModeInfo() {
    currentVideoModeInfo = desiredVideoModeInfo;
    if (pRenderer != nullptr) {
        pRenderer->ResetViewportRect();
    }
    OnSetCursorMsg();
}

// TODO: write the default video options into the scene's video-settings container and save them
// once the option containers and save data exist; until then there is nothing to save into.
bool InitializeVideoSettings() {
    return false;
}

void ToggleFullscreen() {
    if (pScene != nullptr && pScene->IsOnlineFight() && pScene->mSceneState == 4) {
        return;
    }
    // TODO: read the five sizes from the video-settings container once it exists; these are the
    // defaults that container starts with.
    const int fullscreenWidth = 1280;
    const int fullscreenHeight = 720;
    const int fullscreenRefresh = 60;
    const int windowedWidth = 1280;
    const int windowedHeight = 720;
    if (currentVideoModeInfo.screenMode != 0) {
        desiredVideoModeInfo.screenMode = 0;
        desiredVideoModeInfo.width = static_cast<float>(windowedWidth);
        desiredVideoModeInfo.height = static_cast<float>(windowedHeight);
    } else {
        desiredVideoModeInfo.screenMode = 1;
        desiredVideoModeInfo.width = static_cast<float>(fullscreenWidth);
        desiredVideoModeInfo.height = static_cast<float>(fullscreenHeight);
        desiredVideoModeInfo.refreshRate = fullscreenRefresh;
    }
    desiredVideoModeInfo.InitializeViewport();
    desiredVideoModeInfo.vsync = bVsync;
}

bool ParseResolutionString(const std::string& text, float& width, float& height) {
    const size_t separator = text.find_first_not_of("0123456789");
    if (separator == std::string::npos) {
        return false;
    }
    const long a = std::strtol(text.substr(0, separator).c_str(), nullptr, 10);
    if (a <= 0) {
        return false;
    }
    const size_t second = text.find_first_of("0123456789", separator);
    if (second == std::string::npos) {
        return false;
    }
    const long b = std::strtol(text.c_str() + second, nullptr, 10);
    if (b <= 0) {
        return false;
    }
    width = static_cast<float>(a);
    height = static_cast<float>(b);
    return true;
}

void GetAllVideoDisplayModes() {
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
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
