#pragma once
// What the shell's utilities (save data, input, clipboard) ask of the shell's driver.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include "system/Seam.h"

class ShellSystemHooks {
public:
    // The "-savedatabughelp" switch.
    virtual bool DoSavedataBUGHELP();
    // Puts important text on the clipboard (and tells the player), whatever the
    // copy-important-text switch says.
    virtual void CopyImportantTextToClipboard(const char* text);
    // GameState::ResetKeys and GameState::InitializeVideoSettings: the save's result.
    virtual bool ResetKeys();
    virtual bool InitializeVideoSettings();
    // Command-line switches.
    virtual bool AllowLegacyJoystick();
    // A system overlay (the platform's) is open.
    virtual bool IsSysUIOpen();

    // The installed answers, else those of a game not started; never null.
    static ShellSystemHooks& Get();
    using Installation = Seam<ShellSystemHooks>::Installation;

protected:
    ~ShellSystemHooks() = default;
};
