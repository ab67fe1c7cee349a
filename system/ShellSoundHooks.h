#pragma once
// What the sound layer and the sound slot ops ask of the shell: the packages it mounted and the
// blind-help switch.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include <cstdint>

#include "system/Seam.h"

class ShellSoundHooks {
public:
    virtual bool WantBlindHelpSoundsFromSprites();
    // GameState::HasVOPackage: the voice-over package is mounted.
    virtual bool HasVOPackage();
    // GameState::GetLargestMusicFileSize: the largest entry of the music package, 0 when none.
    virtual uint32_t LargestMusicFileSize();

    // The installed answers, else those of a game not started; never null.
    static ShellSoundHooks& Get();
    using Installation = Seam<ShellSoundHooks>::Installation;

protected:
    ~ShellSoundHooks() = default;
};
