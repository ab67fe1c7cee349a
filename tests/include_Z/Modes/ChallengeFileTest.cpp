/*
 * Feeds short challenge texts to ChallengeFile::ParseText and checks the challenges and problem
 * lines that come out. Keys fill a pending entry, an AILevel line commits it to the result, and
 * the next ChalName starts a new one. Read parses a whole text, while One wraps a few lines into a
 * single valid entry for tests that look at one field. Bad input does not stop the parse: it falls
 * back to a default or is left out, and the problem lines tell where.
 */
#include "include_Z/Modes/ChallengeFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Results are indices into these lists. Lioth appears twice on purpose, at 1 and 5, to show which
// of two equal names is taken.
const ChallengeFile::Names kNames{{"Brasca", "Lioth", "Vesk", "Verer", "Old Man", "Lioth"},
                                  {"Yard", "Harbor", "Foundry"}};

ChallengeFile::Result Read(const std::string& text) {
    return ChallengeFile::ParseText(text, "challenges.ini", kNames);
}

// One committed entry with `lines` between its name and its AI level.
ChallengeData One(const std::string& lines, const std::string& level = "AILevel: 3") {
    // The enemy team already holds Vesk before `lines` is read, so an EnemyTeam line passed in
    // adds to it. The level comes last because it commits the entry.
    const ChallengeFile::Result r =
        Read("ChalName: Test\nAIFile: AI/x.lua\nEnemyTeam: Vesk\n" + lines + "\n" + level + "\n");
    EXPECT_EQ(r.challenges.size(), 1u);
    return r.challenges.empty() ? ChallengeData() : r.challenges.front();
}

TEST(ChallengeFile, NumbersAreCappedClampedOrDefaulted) {
    struct Case {
        const char* lines;
        const char* level;
        int timeLimit;
        int aiLevel;
    };
    // Time limits stop at 99, even for a number too large for an int, and a negative or empty one
    // becomes -1, while a missing line leaves 0. Levels are held between 1 and 6: 0 gives 1, 9
    // gives 6, an empty value gives 6 and a word gives 1. Trailing letters are ignored, so 45s
    // reads as 45.
    const Case cases[] = {
        {"TimeLimit: 150", "AILevel: 0", 99, 1}, {"TimeLimit: -5", "AILevel: 9", -1, 6},
        {"TimeLimit:", "AILevel:", -1, 6},       {"", "AILevel: 4", 0, 4},
        {"TimeLimit: 45s", "AILevel: x", 45, 1}, {"TimeLimit: 99999999999", "AILevel: 2", 99, 2},
    };
    for (const Case& c : cases) {
        const ChallengeData d = One(c.lines, c.level);
        EXPECT_EQ(d.timeLimit, c.timeLimit) << c.lines;
        EXPECT_EQ(d.aiLevel, c.aiLevel) << c.level;
    }
}

TEST(ChallengeFile, TeamsAssistsAndColours) {
    ChallengeData d = One("PlayerTeam: Any");
    EXPECT_TRUE(d.playerPicksTeam);
    EXPECT_TRUE(d.playerTeam.empty());

    // A team opened by Verer stays a team of one; the two names after it are not taken.
    d = One("PlayerTeam: Verer, Brasca, Lioth");
    ASSERT_EQ(d.playerTeam.size(), 1u);
    EXPECT_EQ(d.playerTeam[0].characterIndex, 3);

    // The last of two equal names; items of several tokens; at most three.
    d =
        One("PlayerTeam: Old Man, Lioth, Brasca, Vesk, Brasca\nPlayerAssist: Rush, Wall\n"
            "PlayerColor: 2, 5, 7, 9\nEnemyAssist: A, B");
    // Assists and colours pair with fighters by place: two assists leave the third fighter without
    // one, the third colour 7 goes to the third fighter, and the fourth has nobody to go to. The
    // same holds for the lone enemy, who gets A while B is dropped.
    ASSERT_EQ(d.playerTeam.size(), 3u);
    EXPECT_EQ(d.playerTeam[0].characterIndex, 4);
    EXPECT_EQ(d.playerTeam[1].characterIndex, 5);
    EXPECT_EQ(d.playerTeam[2].characterIndex, 0);
    EXPECT_EQ(d.playerTeam[0].assistName, "Rush");
    EXPECT_EQ(d.playerTeam[1].assistName, "Wall");
    EXPECT_EQ(d.playerTeam[2].assistName, "");
    EXPECT_EQ(d.playerTeam[2].palette, 7);
    ASSERT_EQ(d.enemyTeam.size(), 1u);
    EXPECT_EQ(d.enemyTeam[0].assistName, "A");
    EXPECT_EQ(d.enemyTeam[0].palette, -1);
}

TEST(ChallengeFile, HealthMeterDramaAndDamageRules) {
    ChallengeData d = One("Health:");
    EXPECT_FLOAT_EQ(d.playerHealth, 100.0f);
    EXPECT_FLOAT_EQ(d.enemyHealth, 100.0f);
    // The line reads as player value, player mode, enemy value, enemy mode. Health is a percentage
    // stored as a fraction, so 50 becomes 0.5.
    d = One("Health: 50, _REGEN_, 100, _DRAIN_");
    EXPECT_FLOAT_EQ(d.playerHealth, 0.5f);
    EXPECT_EQ(d.playerHealthMode, ChallengeData::kModeRegenerate);
    EXPECT_FLOAT_EQ(d.enemyHealth, 1.0f);
    EXPECT_EQ(d.enemyHealthMode, ChallengeData::kModeDrain);
    // Meter goes the other way and is multiplied by 100, so 2 becomes 200. Spaces separate the
    // items as well as commas do.
    d = One("Meter: 2 _HOLD_ 5 _NONE_");
    EXPECT_FLOAT_EQ(d.playerMeter, 200.0f);
    EXPECT_EQ(d.playerMeterMode, ChallengeData::kModeHold);
    EXPECT_FLOAT_EQ(d.enemyMeter, 500.0f);
    EXPECT_EQ(d.enemyMeterMode, 0);
    // The enemy's half is missing and leaves the enemy at 0.
    d = One("Drama: 30 _DOUBLE_");
    EXPECT_FLOAT_EQ(d.playerDrama, 0.3f);
    EXPECT_EQ(d.playerDramaMode, 5);
    EXPECT_FLOAT_EQ(d.enemyDrama, 0.0f);
    // ComboOver carries its hit count in the word itself; with 3 and 5 in one list the result is
    // 5. Tags are split at commas only, which keeps "Air Dash" whole.
    d = One("EnemyAllowDamage: ComboOver3, Super, ComboOver5\nPlayerLocked: Air Dash, Jump");
    EXPECT_EQ(d.enemyComboOverHits, 5);
    EXPECT_EQ(d.playerComboOverHits, 0);
    EXPECT_EQ(d.playerLockedTags, (std::vector<std::string>{"Air Dash", "Jump"}));
    EXPECT_EQ(ChallengeFile::ParseAllowedDmg({"All", "ComboOver12"}), 12);
}

// Numbers out of their range take their fallback with a problem line naming the line; those in
// range give none.
TEST(ChallengeFile, NumbersOutOfRangeAreReportedAndTakeTheirFallback) {
    // An empty problem means the line must pass without any report. The two sides are judged
    // apart: in "Health: 0 _NONE_ 150 _NONE_" the player falls back to 1.0 while the enemy still
    // gets 1.5. Time limit rows have one value, so their enemy column is 0.
    const struct {
        const char* line;
        const char* problem;
        float playerValue;
        float enemyValue;
    } cases[] = {
        {"TimeLimit: 0", "time limit 0 is out of range", -1.0f, 0.0f},
        {"TimeLimit: -7", "time limit -7 is out of range", -1.0f, 0.0f},
        {"Health: -5 _NONE_ 100000 _NONE_", "health -5 is out of range", 1.0f, 1.0f},
        {"Health: 0 _NONE_ 150 _NONE_", "health 0 is out of range", 1.0f, 1.5f},
        {"Meter: 99999 _HOLD_ -1 _NONE_", "meter 99999 is out of range", 0.0f, 0.0f},
        {"Drama: 101 _NONE_ 50 _NONE_", "drama 101 is out of range", 0.0f, 0.5f},
        {"Health: 200 _NONE_ 1 _NONE_", "", 2.0f, 0.01f},
        {"Meter: 5 _HOLD_ 0 _NONE_", "", 500.0f, 0.0f},
        {"TimeLimit: 1", "", 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const ChallengeFile::Result r =
            Read(std::string("ChalName: Test\nAIFile: AI/x.lua\nEnemyTeam: Vesk\n") + c.line +
                 "\nAILevel: 3\n");
        ASSERT_EQ(r.challenges.size(), 1u) << c.line;
        const ChallengeData& d = r.challenges[0];
        // The text before the colon picks the fields to compare.
        const std::string key(c.line, std::string(c.line).find(':'));
        float player = 0.0f;
        float enemy = 0.0f;
        if (key == "TimeLimit") {
            player = static_cast<float>(d.timeLimit);
        } else if (key == "Health") {
            player = d.playerHealth;
            enemy = d.enemyHealth;
        } else if (key == "Meter") {
            player = d.playerMeter;
            enemy = d.enemyMeter;
        } else {
            player = d.playerDrama;
            enemy = d.enemyDrama;
        }
        EXPECT_FLOAT_EQ(player, c.playerValue) << c.line;
        EXPECT_FLOAT_EQ(enemy, c.enemyValue) << c.line;
        if (*c.problem == '\0') {
            // The message reads problems[0] only when the check fails, which is when the list has
            // an element; gtest does not evaluate it otherwise.
            EXPECT_TRUE(r.problems.empty()) << c.line << ": " << r.problems[0];
        } else {
            ASSERT_FALSE(r.problems.empty()) << c.line;
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The line is 4 because name, script and enemy team take the first three.
            EXPECT_EQ(r.problems[0].rfind("challenges.ini:4: ", 0), 0u) << r.problems[0];
            EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
        }
    }
}

// A second team line adds to the first, up to the three members a team has.
TEST(ChallengeFile, ATeamHoldsThreeMembersAtMost) {
    const ChallengeData d =
        One("EnemyTeam: Brasca, Lioth, Verer\nPlayerTeam: Vesk\n"
            "PlayerTeam: Brasca, Lioth, Vesk");
    // Vesk from One comes first, then Brasca and Lioth fill the team, so index 2 holds the later
    // Lioth, 5, and Verer finds no place. The player's second line likewise loses its last name.
    ASSERT_EQ(d.enemyTeam.size(), 3u);
    EXPECT_EQ(d.enemyTeam[2].characterIndex, 5);
    EXPECT_EQ(d.playerTeam.size(), 3u);
}

TEST(ChallengeFile, EntriesStagesAndCommits) {
    // Three AILevel lines make three challenges out of two names.
    const ChallengeFile::Result r = Read(
        "# a comment\n"
        "ChalName:Glued Name Here\nWinCond: _SURVIVAL_\nWorld: Nowhere harbor\n"
        "AIFile: AI/first.lua\nEnemyTeam: Lioth\nAILevel: 2\nAILevel: 5\n"
        "ChalName: Second\nWorld: Moon\nWinCond: _TIME_\nEnemyTeam: Brasca\nStatus: 0\nAILevel: "
        "1\n");
    ASSERT_EQ(r.challenges.size(), 3u);
    // Text glued to the key is lost with it.
    EXPECT_EQ(r.challenges[0].name, "Name Here");
    EXPECT_EQ(r.challenges[0].winCondition, "SURVIVAL");
    // The stage is found by a word of the line and without regard to case: "Nowhere harbor" gives
    // Harbor, index 1, and no problem line.
    EXPECT_EQ(r.challenges[0].stageIndex, 1);
    // A second level without a new name commits another copy with the next index.
    EXPECT_EQ(r.challenges[1].aiLevel, 5);
    EXPECT_EQ(r.challenges[1].challengeIndex, 1);
    // The second name has no AIFile line and keeps the script of the entry before it.
    EXPECT_EQ(r.challenges[2].aiFile, "AI/first.lua");
    EXPECT_EQ(r.challenges[2].stageIndex, 3);
    EXPECT_EQ(r.challenges[2].menuState, 2);
    EXPECT_EQ(r.challenges[2].challengeIndex, 2);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], "challenges.ini:10: no stage of that name; the fight picks the stage");
}

TEST(ChallengeFile, ProblemsNameTheFileAndLine) {
    const ChallengeFile::Result r = Read(
        "ChalName: Lost\nEnemyTeam: Vesk\n"
        "ChalName: Bad\nEnemyTeam: Nobody, Lioth\nWinCond: _DRAW_\nHealht: 50\nAILevel: 3\n"
        "ChalName: Unfinished\n");
    ASSERT_EQ(r.challenges.size(), 1u);
    // The unknown fighter is left out; the rest of the team stands.
    ASSERT_EQ(r.challenges[0].enemyTeam.size(), 1u);
    EXPECT_EQ(r.challenges[0].enemyTeam[0].characterIndex, 5);
    const std::vector<std::string> expected = {
        "challenges.ini:1: the challenge \"Lost\" has no AILevel: line and is not listed",
        "challenges.ini:4: no character named \"Nobody\"; the fighter is left out",
        "challenges.ini:5: unknown win condition \"_DRAW_\"",
        "challenges.ini:6: unknown key \"Healht:\"",
        "challenges.ini:7: the challenge \"Bad\" names no AIFile: and cannot be fought",
        "challenges.ini:8: the challenge \"Unfinished\" has no AILevel: line and is not listed",
    };
    // Comparing the whole list also catches an extra problem or a changed order.
    EXPECT_EQ(r.problems, expected);
}

}  // namespace
