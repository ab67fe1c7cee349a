#pragma once
// What the matchmaking manager needs of the layers above the shell's utilities: the trophy
// service's stat increment, the menu error sound, the platform-invite record of the game flow,
// the peer link's early connection to an opponent and the online manager's lobby-match set-up.
// The game installs it; without an installation the stat is incremented on the platform's user
// stats directly, the invite is kept here, and the rest does nothing. Main thread only.

#include <cstdint>

#include "system/Seam.h"

class MatchmakingHooks {
public:
    static MatchmakingHooks& Get();
    using Installation = Seam<MatchmakingHooks>::Installation;

    virtual ~MatchmakingHooks() = default;

    // Reads the 32-bit user stat, adds 1 and writes it back (not yet stored to the service):
    // the new value, -1 when reading or writing failed, 0 when the trophy back end is off.
    virtual int IncrementStat(const char* name);
    virtual void PlayMenuErrorSFX() {}
    // The lobby of a platform join request, for the game flow to join later.
    virtual void SetInvite(uint64_t lobby) { mInvite = lobby; }
    virtual uint64_t GetInviteLobby() { return mInvite; }
    // Opens the peer link's connection to the opponent ahead of the match.
    virtual void PreconnectOpponent(uint64_t /*opponent*/) {}
    // A social lobby match starts: the online manager's lobby-match task.
    virtual void SetupUnrankedLobbyConnectionInformation() {}

private:
    uint64_t mInvite = 0;
};
