#pragma once
// One player's hunger meter as plain state: the character that carries it keeps a hunger amount
// (1000 full), a level 1-4 and a count of extra ravenous pips; the meter shows the level, a fill,
// a glow when level 1 is full, veins at level 2 and a tooth row for the pips. Each Update says
// which animations to play; the HUD plays them. Shown only while the character is on point.

#include <string>
#include <vector>

class HudHungerMeter final {
public:
    // Transition kinds between neighbouring levels.
    enum Transition { kNone = 0, k4To3, k3To2, k2To1, k1To2, k2To3, k3To4 };

    static Transition TransitionFor(int from, int to);
    // The animation of a transition (player 1's names; "P2_" for player 2), or for kNone the
    // new level's own on-animation.
    static std::string AnimationFor(Transition kind, int level, int player);
    // The fill frame: 1000 when level 1 is full, else 1000 - amount clamped to 1..1000.
    static int FillFrame(float amount, int level);

    struct Step {
        // Animations to play, in order (the HUD stops what they replace).
        std::vector<std::string> play;
        int fillFrame = 0;
        // -1 leaves the pips; otherwise the bar texture (0-3) to show.
        int pipTexture = -1;
        bool glow = false;
    };
    // One HUD update for player `player` (0 or 1): `onPoint` says the carrier is the point.
    Step Update(bool onPoint, float amount, int level, int pips, int player);
    void Reset();
    // The running transition animation ended (the HUD's animation-ended handler says so).
    void TransitionEnded() { mTransitionRunning = false; }
    int ShownLevel() const { return mShownLevel; }

private:
    std::string Name(const char* stem, int player) const;
    int mShownLevel = -1;
    int mShownPips = -1;
    bool mTransitionRunning = false;
    bool mVeins = false;
    bool mGlow = false;
};
