#pragma once
// The process-wide values the game option appliers set and read, which live in the shell's
// driver above the scene: the rollback input delay, the video mode in use and the wanted one, the
// display's modes, the minimise rule, whether the command line fixed the resolution, and the
// vsync rule. The scene's appliers reach them through Get(); the driver installs its own targets
// for the game's life (GameStateOptionTargets) with an Installed guard. Without one the default
// object answers from its own plain values, which tests read and set. Main thread only.

#include <cstdint>
#include <vector>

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

    // The installed targets, else the default object.
    static GameOptionTargets& Get();

    // Installs `targets` (not owned) for its own life, restoring the previous ones after.
    class Installed final {
    public:
        explicit Installed(GameOptionTargets* targets);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        GameOptionTargets* mPrevious;
    };

    // The default object's values (the installed targets keep theirs elsewhere).
    int mGGPODelay = 2;
    VideoModeInfo mCurrent;
    VideoModeInfo mDesired;
    std::vector<DisplayMode> mModes;
    bool mAllowMinimize = false;
    bool mResolutionFromCommandLine = false;
    bool mVSync = true;
};
