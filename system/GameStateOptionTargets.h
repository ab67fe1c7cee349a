#pragma once
// The shell driver's answers to the game option appliers (system/GameOptionTargets.h): the
// rollback delay, the video modes and the command-line switches kept in GameState. GameState::Init
// installs them for the rest of the process. Main thread only.

#include "system/GameOptionTargets.h"

class GameStateOptionTargets final : public GameOptionTargets {
public:
    int GGPODelay() const override;
    void SetGGPODelay(int frames) override;
    VideoModeInfo CurrentVideoMode() const override;
    VideoModeInfo DesiredVideoMode() const override;
    void SetDesiredVideoMode(const VideoModeInfo& mode) override;
    std::vector<DisplayMode> DisplayModes() const override;
    void SetAllowMinimize(bool allow) override;
    bool ResolutionFromCommandLine() const override;
    bool ShouldVSync() const override;

    static void Install();
};
