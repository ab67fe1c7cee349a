#include "ui/views/HudMarkers.h"

#include <gtest/gtest.h>

namespace {

// A view 1280 wide and 720 tall over the stage's x 0..1280 and y 0..720: a stage unit is a pixel.
HudMarkers::Fight Fight() {
    return HudMarkers::Fight{};
}

// A fighter at x, its feet at y, 96 tall.
HudMarkers::Fighter At(float x, float y) {
    HudMarkers::Fighter f;
    f.present = true;
    f.x = x;
    f.extentBottom = y;
    f.extentTop = y + 96.0f;
    return f;
}

}  // namespace

TEST(HudMarkers, APointNearlyOutOfTheViewIsMarkedFromTheSideItLeft) {
    struct Case {
        float feet;
        bool shown;
        bool down;
        float y;
    };
    const Case cases[] = {
        {300.0f, false, false, 0.0f},  // well inside: no marker
        // Its head (raised by 80) near the bottom: over it, pointing down, 420 above its feet.
        {-100.0f, true, true, 400.0f},
        // High above the view: under the top edge's limit, pointing up at it.
        {700.0f, true, false, 140.0f},
    };
    for (const Case& c : cases) {
        const HudMarkers::Marker m = HudMarkers::Point(Fight(), At(640.0f, c.feet));
        EXPECT_EQ(m.shown, c.shown) << c.feet;
        if (c.shown) {
            EXPECT_EQ(m.down, c.down) << c.feet;
            EXPECT_FLOAT_EQ(m.x, 640.0f);
            EXPECT_FLOAT_EQ(m.y, c.y) << c.feet;
        }
    }
}

TEST(HudMarkers, NothingIsMarkedWhenTheStateOrTheFightSaysSo) {
    HudMarkers::Fighter low = At(100.0f, -100.0f);
    ASSERT_TRUE(HudMarkers::Point(Fight(), low).shown);
    HudMarkers::Fight fight = Fight();
    fight.superDarkens = true;
    EXPECT_FALSE(HudMarkers::Point(fight, low).shown);
    fight = Fight();
    fight.matchState = 14;
    EXPECT_FALSE(HudMarkers::Point(fight, low).shown);
    HudMarkers::Fighter tagged = low;
    tagged.noMarker = true;
    EXPECT_FALSE(HudMarkers::Point(Fight(), tagged).shown);
    HudMarkers::Fighter thrown = low;
    thrown.thrown = true;
    EXPECT_FALSE(HudMarkers::Point(Fight(), thrown).shown);
    EXPECT_FALSE(HudMarkers::Point(Fight(), HudMarkers::Fighter()).shown);
}

TEST(HudMarkers, OnlyAnAttackingOrMarkedVulnerableAssistIsMarkedAndTheSecondWins) {
    HudMarkers::Fighter first = At(200.0f, 300.0f);
    HudMarkers::Fighter second = At(900.0f, 300.0f);
    EXPECT_FALSE(HudMarkers::Assist(Fight(), first, second).shown);
    first.assistAttacking = true;
    HudMarkers::Marker m = HudMarkers::Assist(Fight(), first, second);
    ASSERT_TRUE(m.shown);
    EXPECT_FLOAT_EQ(m.x, 200.0f);
    EXPECT_TRUE(m.down);
    EXPECT_FLOAT_EQ(m.y, 140.0f);  // 420 above its feet is the view's top: kept below it
    // A vulnerable-marked assist counts unless fully invincible.
    second.markWhenVulnerable = true;
    second.invincible = 7;
    EXPECT_FLOAT_EQ(HudMarkers::Assist(Fight(), first, second).x, 200.0f);
    second.invincible = 3;
    EXPECT_FLOAT_EQ(HudMarkers::Assist(Fight(), first, second).x, 900.0f);
    HudMarkers::Fight dark = Fight();
    dark.superDarkens = true;
    EXPECT_FALSE(HudMarkers::Assist(dark, first, second).shown);
}
