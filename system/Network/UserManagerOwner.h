#pragma once
// What the user manager asks of the matchmaking manager that owns it: whether the platform is
// usable, which lobbies of enabled lobby helpers to follow and who is in them, which of those
// lobbies holds a user, and whether the scene is in a match (no pings then). Main thread.

#include <cstdint>
#include <vector>

class UserManagerOwner {
public:
    virtual bool IsNetworkAvailable() const = 0;
    // The current lobbies of the enabled helpers, in the order ranked, social, spectator,
    // unranked-game (invalid ids left out).
    virtual std::vector<uint64_t> LobbiesToFollow() const = 0;
    // The lobby's members in the platform's member order; empty when it is not a lobby.
    virtual std::vector<uint64_t> LobbyMembers(uint64_t lobby) const = 0;
    // The first followed lobby holding `user`; 0 when none.
    virtual uint64_t GetLobbyThisUserIsIn(uint64_t user) const = 0;
    // Character select, loading, the fight, between rounds or the post-match menu.
    virtual bool IsInMatch() const = 0;

protected:
    ~UserManagerOwner() = default;
};
