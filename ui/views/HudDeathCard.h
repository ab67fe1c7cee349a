#pragma once
// The knock-out card: when a round ends by a knock-out of one side (round-end kinds 4 and 5),
// the HUD lays a full-screen overlay over the fight and sweeps the loser's card across it, then
// both fade. The effect runs 90 HUD frames counted by this class (display only, not fight
// state): 15 frames of eased sweep, 60 of the card drifting on and fading, 15 of the overlay
// fading. Positions are in the HUD's 1280 x 720 frame (y down). No UI: the HUD attaches, moves
// and detaches its two sprites as each step says.

#include <cstdint>

class HudDeathCard final {
public:
    static constexpr int kFrames = 90;

    struct Step {
        // Attach both pictures this frame (the effect began), or detach them (it ended).
        bool attach = false;
        bool detach = false;
        // While the effect runs: the card's rectangle (its width negative when mirrored) and
        // alpha, the overlay's alpha, and whether the fight-win animation should start now.
        bool active = false;
        float cardX = 0.0f;
        float cardY = 0.0f;
        float cardWidth = 0.0f;
        float cardHeight = 0.0f;
        uint8_t cardAlpha = 255;
        uint8_t overlayAlpha = 255;
        bool startFightWin = false;
        // The card shows the knocked-out point: HUD member 3 (side 2's) for kind 4, 0 for 5.
        int loserMember = -1;
    };

    // One HUD frame. `roundEnd` is the round-end kind; a change into 4 or 5 starts the effect.
    // `flipped`: the loser faces right (or its thrower faces left), so the card is not mirrored.
    // `fightWinRunning`: the HUD's fight-win animation is already playing.
    Step Update(int32_t roundEnd, bool flipped, bool fightWinRunning);
    void Reset();
    bool Active() const { return mActive; }

private:
    int32_t mLastRoundEnd = 0;
    int mFramesLeft = 0;
    bool mActive = false;
    bool mFlipped = false;
    int mLoser = -1;
};
