#pragma once
// What the title, start-up and menu screens ask of the game shell, which sits above them: the
// start-up switches, the raw input of the frame, the menu input read from it, quitting and the
// beta switch. The shell driver installs the game's answers at start-up; until then, and in the
// screens' own tests, each answers as a shell without a window (no switches, no input, nothing
// quits). A seam of the system/Seam.h shape. Main thread only.

#include "system/Seam.h"

class InputManager;

class ScreenShell {
public:
    // One frame of menu input for both players; each array: [0] both, [1] player 1, [2] player
    // 2 (InputUtil::ParseMenuInput).
    struct MenuInput {
        bool accept[3] = {};
        bool back[3] = {};
        int vertical[3] = {};
        int horizontal[3] = {};
        bool start[3] = {};
        // +1 Hard Punch, -1 Hard Kick.
        int page[3] = {};
    };

    virtual bool NoMainMenuMode();
    virtual bool ShuttingDown();
    // The frame's raw input, or null.
    virtual const InputManager* Input();
    virtual MenuInput ReadMenuInput();
    // Ends the process after this frame.
    virtual void QuitGame();
    // The beta build runs (allowed and switched on).
    virtual bool BetaActive();
    // Switches between the beta and release data (relaunches).
    virtual void SetBetaEnabled(bool beta);
    // Asks the player to confirm switching to the beta build: opens the "BetaSwitch" dialog,
    // whose answer lands in the option "OPT_STR_BETASWITCH_NO_SAVE". A shell without a window
    // opens nothing.
    virtual void PromptBetaSwitch();
    virtual bool HasArtGallery();
    virtual bool ReplaysEnabled();
    // "-nomenuwrap".
    virtual bool MenuWrapDisabled();
    // The typing mode was switched on.
    virtual bool TypingModeEnabled();

    // The installed answers, else those of a shell without a window.
    static ScreenShell& Get();
    // The shell a screen is built with (its row in VantorelleScreens.cpp hands it over): every
    // call answers through whatever is installed at the time of the call, so a screen may
    // outlive an installation. Screens take this in their constructor instead of calling Get.
    static ScreenShell& Current();
    using Installation = Seam<ScreenShell>::Installation;

protected:
    ~ScreenShell() = default;
};
