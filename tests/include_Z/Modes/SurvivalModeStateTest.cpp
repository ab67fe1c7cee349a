/*
 * Checks the survival arithmetic on plain state: the damage factor for a number of wins at a node,
 * and the life carried into the next fight from the time left and each member's health.
 */
#include "include_Z/Modes/SurvivalModeState.h"

#include <gtest/gtest.h>

TEST(SurvivalModeState, DamageGrowsWithWinsAndAtTheBossNodes) {
    // Each win adds 1 percent, so 7 wins at node 40 give 1.07, but without a current node (-1) the
    // factor stays 1. At node 180, 60 wins give 1.6 times 1.25, which is 2.0; 600 wins would give
    // 8.75 and are held at 6.
    const struct {
        int wins;
        int node;
        float factor;
    } cases[] = {
        {0, -1, 1.0f},   {30, -1, 1.0f},   {0, 100, 1.25f},
        {60, 180, 2.0f}, {600, 180, 6.0f}, {7, 40, 1.07f},
    };
    for (const auto& c : cases) {
        SurvivalModeState s;
        s.Start();
        s.wins = c.wins;
        s.currentNode = c.node;
        EXPECT_FLOAT_EQ(s.DamageModifier(), c.factor) << c.wins << " wins at node " << c.node;
    }
}

TEST(SurvivalModeState, RestoreCarriesLifePlusTheTimeShare) {
    SurvivalModeState s;
    s.Start();
    // 40 seconds left: 20 half-seconds, minus the one win, is a 19 percent share.
    const float share = s.Restore(40 * 125, {{true, true, false}}, {{500.0f, 990.0f, 0.0f}},
                                  {{1000.0f, 1000.0f, 1000.0f}});
    EXPECT_FLOAT_EQ(share, 0.19f);
    EXPECT_EQ(s.wins, 1);
    // 500 of 1000 plus the share is 0.69. The second member would reach 1.18 and is capped at full
    // life, and the third, whose flag is false, gets nothing.
    EXPECT_FLOAT_EQ(s.carriedHealth[0], 0.69f);
    EXPECT_FLOAT_EQ(s.carriedHealth[1], 1.0f);
    EXPECT_FLOAT_EQ(s.carriedHealth[2], 0.0f);
    EXPECT_TRUE(s.restoreDone);
    EXPECT_FALSE(s.firstLap);
    // Little time left gives the 5 percent floor; a knocked-out member keeps a sliver of life.
    s.wins = 30;
    EXPECT_FLOAT_EQ(s.Restore(3 * 125, {{true, false, false}}, {{-20.0f, 0.0f, 0.0f}},
                              {{1000.0f, 1000.0f, 1000.0f}}),
                    0.05f);
    EXPECT_FLOAT_EQ(s.carriedHealth[0], 0.0001f + 0.05f);
    s.Clear();
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.wins, 0);
    EXPECT_FLOAT_EQ(s.carriedHealth[1], 0.0f);
}
