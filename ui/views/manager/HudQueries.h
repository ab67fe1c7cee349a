#pragma once
// What the fight HUD asks of the game: its component of the scene (HudState), the online name
// tags, the round's end reason and the teams' character names. This base answers as a game
// without a fight (one component of nothing for the program's life, no names, no reason);
// None() is that game. Main thread only.

#include <string>
#include <vector>

struct HudState;

class HudQueries {
public:
    HudQueries() = default;
    HudQueries(const HudQueries&) = delete;
    HudQueries& operator=(const HudQueries&) = delete;

    // The fight HUD's component of the scene (ui/views/HudState.h): what the HUD screen reads
    // and keeps. Without a scene, one component of nothing that lives as long as the program.
    virtual HudState& Hud();
    // The fight HUD's name tag of side `side` (0 or 1) in an online fight: this machine's player
    // is named by the platform's persona name, the opponent by what the online layer knows of
    // them ("" while it knows nothing). Without a scene, or for another side, "".
    virtual std::string OnlinePlayerName(int side) const;
    // The round's end reason as the scene holds it now (1-6; 0 while the round is fought or
    // without a scene): the round-result message comes before the HUD's facts are refreshed.
    virtual int RoundEndReason() const;
    // The character names of side 0 or 1's fighters in team order, and in *point the position of
    // its point among them (-1 without one). Without a fight: none.
    virtual std::vector<std::string> TeamCharacterNames(int side, int* point) const;

    // The answers of a game without a scene.
    static HudQueries& None();

protected:
    ~HudQueries() = default;
};
