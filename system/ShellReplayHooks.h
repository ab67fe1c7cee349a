#pragma once
// What replays ask of the shell: whether they are on, their folder, and the netcode log an
// online replay keeps.
// The driver installs its answers at the start of GameState::Init (GameStateShellHooks); until
// then, and in the tests of the lower libraries, each hook answers as a game that has not
// started. Tests install their own doubles through Installation. Main thread only.

#include <string>
#include <vector>

#include "system/Seam.h"

class ShellReplayHooks {
public:
    // Replays (GameState): "-enablereplays" given and the replay folder known; the folder (ending
    // in '/', empty while unknown); making it, false when replays are off; the online fight's
    // netcode log lines, which an online replay keeps after its records. A game not started has
    // replays off.
    virtual bool AreReplaysEnabled();
    virtual std::string ReplaySaveFolder();
    virtual bool CreateReplaySaveFolder();
    virtual std::vector<std::string> GGPOLogLines();

    // The installed answers, else those of a game not started; never null.
    static ShellReplayHooks& Get();
    using Installation = Seam<ShellReplayHooks>::Installation;

protected:
    ~ShellReplayHooks() = default;
};
