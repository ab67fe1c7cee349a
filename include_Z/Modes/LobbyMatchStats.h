#pragma once
// Three running counters of an online player in the social lobby, kept in the local member's
// lobby data after each match: "PLAYS" (matches played), "WINS" (matches won) and, in quarters
// lobbies, "STREAK" (wins in a row). The lobby screen reads them from the member data like any
// other member data. Values are decimal text; an empty or unreadable value counts 0, and a count
// never wraps past the largest 32-bit value. Main thread only.

#include <string>

class LobbyHelper;

class LobbyMatchStats final {
public:
    // What the match end knows of the match.
    struct Match {
        // The scene's match outcome: 1 and 4 player 1 won, 2 and 5 player 2 won.
        int outcome = 0;
        // 0 when this side is player 1 (the room host).
        int playerNumber = 0;
        // This instance only watches the match.
        bool spectating = false;
        // An online or scoreboard fight.
        bool onlineFight = false;
        // The online manager's matchmaking mode (2 social lobbies).
        int matchmakingMode = -1;
    };

    // Adds `match` to the local member's counters in `lobby` (null: nothing). False when nothing
    // was written: no lobby or an empty one, no local member, or spectating.
    static bool Record(LobbyHelper* lobby, const Match& match);
    // The match was won by this side.
    static bool Won(const Match& match);
    // A counter's text as a count: 0 for an empty or unreadable text.
    static int ReadCount(const std::string& text);
};
