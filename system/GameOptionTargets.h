#pragma once
// The process-wide values the game option appliers set and read, which live in the shell's
// driver above the scene: the rollback input delay, the video mode in use and the wanted one, the
// display's modes, the minimise rule, whether the command line fixed the resolution, and the
// vsync rule. A seam of the system/Seam.h shape: the scene's appliers reach them through Get(); the
// driver installs its own targets for the game's life (GameStateOptionTargets). Without them the
// default object answers from its own plain values, which tests read and set. Main thread only.

#include <cstdint>
#include <vector>

#include "system/Seam.h"
#include "system/VideoModeInfo.h"

class GameOptionTargets {
public:
    struct DisplayMode {
        int32_t refresh = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    GameOptionTargets() = default;
    GameOptionTargets(const GameOptionTargets&) = delete;
    GameOptionTargets& operator=(const GameOptionTargets&) = delete;
    virtual ~GameOptionTargets() = default;

    virtual int GGPODelay() const { return mGGPODelay; }
    virtual void SetGGPODelay(int frames) { mGGPODelay = frames; }
    virtual VideoModeInfo CurrentVideoMode() const { return mCurrent; }
    virtual VideoModeInfo DesiredVideoMode() const { return mDesired; }
    virtual void SetDesiredVideoMode(const VideoModeInfo& mode) { mDesired = mode; }
    virtual std::vector<DisplayMode> DisplayModes() const { return mModes; }
    virtual void SetAllowMinimize(bool allow) { mAllowMinimize = allow; }
    virtual bool ResolutionFromCommandLine() const { return mResolutionFromCommandLine; }
    virtual bool ShouldVSync() const { return mVSync; }

    // The installed targets, else the default object; never null.
    static GameOptionTargets& Get();
    using Installation = Seam<GameOptionTargets>::Installation;

    // The default object's values (the installed targets keep theirs elsewhere).
    int mGGPODelay = 2;
    VideoModeInfo mCurrent;
    VideoModeInfo mDesired;
    std::vector<DisplayMode> mModes;
    bool mAllowMinimize = false;
    bool mResolutionFromCommandLine = false;
    bool mVSync = true;
};
