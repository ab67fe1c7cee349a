/*
 * Pins down, without files or a fixture, how ChallengeData turns a list of allowed damage kinds
 * into a factor of 0 or 1, and which fields decide whether a challenge is complete or survive a
 * Clear.
 */
#include "include_Z/Modes/ChallengeData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(ChallengeData, DamageRuleLetsThroughWhatTheListNames) {
    using List = std::vector<std::string>;
    // A ComboOver threshold of 2 or more holds back even a listed super until the count reaches
    // it: with 3, a count of 2 gives 0 and a count of 3 gives 1. "All" passes whatever the count.
    const struct {
        const char* name;
        List list;
        int comboOver;
        int comboCount;
        bool superShadows;
        const char* tag;  // the one tag the source's state carries
        float allowed;
    } cases[] = {
        {"empty list", {}, 0, 9, false, "Attack", 0.0f},
        {"All regardless of hits", {"All", "Super"}, 5, 0, false, "", 1.0f},
        {"ComboOver below 2", {"ComboOver"}, 1, 0, false, "", 1.0f},
        {"ComboOver before the count", {"ComboOver"}, 5, 4, false, "", 0.0f},
        {"ComboOver from the count", {"ComboOver"}, 5, 5, false, "", 1.0f},
        {"tag named", {"Special", "Throws"}, 0, 0, false, "Special", 1.0f},
        {"tag not named", {"Special"}, 0, 0, false, "Attack", 0.0f},
        {"super by its shadows", {"Super", "ComboOver"}, 0, 0, true, "", 1.0f},
        {"super before the count", {"Super", "ComboOver"}, 3, 2, false, "Super", 0.0f},
        {"super at the count", {"Super", "ComboOver"}, 3, 3, false, "Super", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = c.tag;
        // The callback stands in for the source's state and answers for a single tag; an empty tag
        // matches no word in these lists.
        EXPECT_EQ(ChallengeData::DamageAllowed(c.list, c.comboOver, c.comboCount, c.superShadows,
                                               [&tag](const std::string& t) { return t == tag; }),
                  c.allowed);
    }
}

TEST(ChallengeData, ClearKeepsTheScriptAndCompletenessNeedsAnEnemy) {
    ChallengeData c;
    c.name = "Hold on";
    c.aiFile = "ai/challenge1.lua";
    c.enemyTeam.push_back(ChalCharaInfo{2, -1, "Rush"});
    c.aiLevel = 3;
    EXPECT_TRUE(c.IsComplete());
    // The enemy is still in the team, so the missing level alone makes the challenge incomplete.
    c.aiLevel = -1;
    EXPECT_FALSE(c.IsComplete());
    c.Clear();
    // The script outlives Clear, which lets a later entry of a challenge file go without its own
    // AIFile line.
    EXPECT_EQ(c.aiFile, "ai/challenge1.lua");
    EXPECT_TRUE(c.name.empty());
    EXPECT_EQ(c.challengeIndex, -1);
    EXPECT_EQ(c.menuState, 2);
    EXPECT_FALSE(c.IsComplete());
}
