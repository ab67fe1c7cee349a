#include "ui/views/HudDeathCard.h"

#include <gtest/gtest.h>

// A knock-out of side 2 (kind 4) run frame by frame: sweep, drifting fade, overlay fade, gone.
TEST(HudDeathCard, SweepsFadesAndEndsAfterNinetyFrames) {
    HudDeathCard card;
    EXPECT_FALSE(card.Update(0, false, false).active);
    struct Expect {
        int frame;  // 0 is the first frame of the effect
        float x;
        int cardAlpha;
        int overlayAlpha;
    };
    // Not flipped: the card enters from the left edge's mirror and runs to 1280 - 0.
    const Expect table[] = {{0, 0.0f, 255, 255},
                            {14, 1280.0f - 1280.0f / 225.0f, 255, 255},
                            {15, 0.0f, 255, 255},
                            {45, -25.0f, 63, 255},
                            {75, -10000.0f, 0, 255},
                            {89, -10000.0f, 0, 17}};  // overlay alpha within one step of rounding
    HudDeathCard::Step step = card.Update(4, false, false);
    ASSERT_TRUE(step.attach);
    EXPECT_EQ(step.loserMember, 3);
    EXPECT_FLOAT_EQ(step.cardWidth, -720.0f);  // mirrored
    int frame = 0;
    int fightWinStarts = 0;
    for (const Expect& e : table) {
        while (frame < e.frame) {
            step = card.Update(4, false, fightWinStarts > 0);
            fightWinStarts += step.startFightWin ? 1 : 0;
            EXPECT_FALSE(step.attach);
            ++frame;
        }
        EXPECT_TRUE(step.active) << e.frame;
        EXPECT_NEAR(step.cardX, e.x, 0.01f) << e.frame;
        EXPECT_EQ(step.cardAlpha, e.cardAlpha) << e.frame;
        EXPECT_NEAR(step.overlayAlpha, e.overlayAlpha, 1) << e.frame;
    }
    // The fight-win animation starts once, when the card has mostly faded.
    EXPECT_EQ(fightWinStarts, 1);
    step = card.Update(4, false, true);
    EXPECT_TRUE(step.detach);
    EXPECT_FALSE(step.active);
    EXPECT_FALSE(card.Update(4, false, true).detach);
}

TEST(HudDeathCard, AFlippedLoserOfSideOneSweepsTheOtherWayAndOtherEndsShowNothing) {
    HudDeathCard card;
    HudDeathCard::Step step = card.Update(5, true, false);
    EXPECT_EQ(step.loserMember, 0);
    EXPECT_FLOAT_EQ(step.cardWidth, 720.0f);
    EXPECT_FLOAT_EQ(step.cardX, 1280.0f);
    for (int i = 0; i < 30; ++i) {
        step = card.Update(5, false, false);  // the facing read at the start holds
    }
    EXPECT_GT(step.cardX, 1280.0f);
    // The round is reset: the effect ends at once.
    EXPECT_TRUE(card.Update(0, false, false).detach);
    for (int kind : {1, 2, 3, 6, 7}) {
        HudDeathCard other;
        EXPECT_FALSE(other.Update(kind, false, false).active) << kind;
    }
}
