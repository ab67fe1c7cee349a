/*
 * Runs the knock-out card as a countdown. Update arms it when the round-end kind changes to 4 or
 * 5, and each call then describes one frame until the count is used up. Mirroring and loser are
 * latched on the effect's first frame and kept until it ends.
 */
#include "ui/views/HudDeathCard.h"

#include <algorithm>
#include <cstdlib>

void HudDeathCard::Reset() {
    mLastRoundEnd = 0;
    mFramesLeft = 0;
    mActive = false;
    mFlipped = false;
    mLoser = -1;
}

HudDeathCard::Step HudDeathCard::Update(int32_t roundEnd, bool flipped, bool fightWinRunning) {
    Step step;
    const bool knockOut = roundEnd == 4 || roundEnd == 5;
    // Arming needs a change of kind, so a kind that stays at 4 does not replay the effect.
    if (knockOut && roundEnd != mLastRoundEnd) {
        mFramesLeft = kFrames;
    }
    mLastRoundEnd = roundEnd;
    if (mFramesLeft <= 0 || !knockOut) {
        mFramesLeft = 0;
        step.detach = mActive;
        mActive = false;
        return step;
    }
    if (!mActive) {
        mActive = true;
        mFlipped = flipped;
        mLoser = roundEnd == 4 ? 3 : 0;
        step.attach = true;
    }
    step.active = true;
    step.loserMember = mLoser;
    step.cardWidth = mFlipped ? 720.0f : -720.0f;
    step.cardHeight = 720.0f;
    const int d = std::abs(kFrames - mFramesLeft);
    if (d <= 14) {
        const float left = 1.0f - static_cast<float>(d) / 15.0f;
        const float x = left * left * 1280.0f;
        step.cardX = mFlipped ? x : 1280.0f - x;
    } else if (d <= 74) {
        const float g = static_cast<float>(d - 15) / 60.0f;
        step.cardX = mFlipped ? 1280.0f + 50.0f * g : -50.0f * g;
        // The card's alpha reaches 0 at g = 2/3 (d = 55), two frames before the fight-win start is
        // first requested at d = 57.
        step.cardAlpha = static_cast<uint8_t>(std::max(0.0f, 1.0f - 1.5f * g) * 255.0f);
        step.startFightWin = g >= 0.7f && !fightWinRunning;
    } else {
        const float fade = 1.0f - static_cast<float>(d - 75) / 15.0f;
        step.overlayAlpha = static_cast<uint8_t>(std::max(0.0f, fade) * 255.0f);
        step.cardX = -10000.0f;
        step.cardY = -10000.0f;
        step.cardWidth = 10.0f;
        step.cardHeight = 10.0f;
        step.cardAlpha = 0;
    }
    --mFramesLeft;
    return step;
}
