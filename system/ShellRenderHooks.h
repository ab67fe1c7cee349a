#pragma once
// What the renderer asks of the shell's driver: its video mode, the cursor and the DPI switch.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include "system/Seam.h"

struct VideoModeInfo;

class ShellRenderHooks {
public:
    virtual bool DisableHighDPI();
    // GameState::OnSetCursorMsg: shows or hides the mouse cursor for the current mode.
    virtual void OnSetCursorMsg();
    // The video mode in effect.
    virtual const VideoModeInfo& CurrentVideoModeInfo();

    // The installed answers, else those of a game not started; never null.
    static ShellRenderHooks& Get();
    using Installation = Seam<ShellRenderHooks>::Installation;

protected:
    ~ShellRenderHooks() = default;
};
