#include <string>

#include <gtest/gtest.h>

#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Scene/SpecialMatchConditions.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

using namespace FighterSlots;

namespace {

// A one-fight challenge against Lioth: `playerDamage` and `enemyDamage` are the sides' damage
// rules, the health fractions the sides start with.
Scene::ChallengeData Challenge(const char* playerDamage, const char* enemyDamage,
                               float playerHealth, float enemyHealth) {
    Scene::ChallengeData c;
    c.name = "Sample challenge";
    c.winCondition = "KO";
    c.aiFile = "AI/ArcadeMode/Random.lua";
    c.aiLevel = 3;
    c.timeLimit = 99;
    c.playerHealth = playerHealth;
    c.enemyHealth = enemyHealth;
    c.playerAllowedDamage = {playerDamage};
    c.enemyAllowedDamage = {enemyDamage};
    c.enemyTeam.push_back(Scene::ChalCharaInfo{1, 1, "none"});
    return c;
}

// Runs the challenge fight until a round is decided (or `frames` pass); true when side 1 won.
// With `swapped` the sides trade their scripts (mirrored, as inputs carry screen directions), so
// the one that presses in on the other is side 1.
bool Fight(HeadlessFight& f, int frames, bool swapped) {
    f.Step();
    for (int i = 0; i < frames && f.scene.mFight.mRoundsWon[0] + f.scene.mFight.mRoundsWon[1] == 0;
         ++i) {
        ZInput inputs[2] = {ScriptedInput(swapped ? 1 : 0, f.frame),
                            ScriptedInput(swapped ? 0 : 1, f.frame)};
        if (swapped) {
            inputs[0].MirrorDir();
            inputs[1].MirrorDir();
        }
        f.scene.Update(true, inputs);
        ++f.frame;
    }
    return f.scene.mFight.mRoundsWon[0] > 0;
}

}  // namespace

TEST(SceneChallenge, AChallengeRunsToItsSuccessAndToItsFailure) {
    const struct {
        const char* name;
        const char* playerDamage;
        const char* enemyDamage;
        float playerHealth;
        float enemyHealth;
        bool success;
    } cases[] = {
        // The enemy starts nearly beaten and cannot hurt the player.
        {"success", "All", "None", 1.0f, 0.05f, true},
        // The player's hits count for nothing and one good hit ends the player.
        {"failure", "None", "All", 0.05f, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessFight f(/*roundSeconds=*/99, /*roundsToWin=*/1);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        f.scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
        ASSERT_TRUE(f.scene.mChallenge.SetChallengeData(
            Challenge(c.playerDamage, c.enemyDamage, c.playerHealth, c.enemyHealth)));
        ASSERT_TRUE(f.scene.mChallenge.LoadFightInfoFromChallengeData(false));
        ASSERT_NE(f.scene.mSpecialMatchConditions, nullptr);
        EXPECT_EQ(f.scene.mSpecialMatchConditions->mMatchLength, 99.0f);
        EXPECT_TRUE(f.scene.mUsingAI);
        // Both sides play the scripted inputs.
        f.scene.mUsingAI = false;
        EXPECT_EQ(Fight(f, 6000, c.success), c.success);
        // The damage rule held: the protected side lost nothing.
        const ZSprite* protectedPoint = f.scene.GetPlayerByNum(c.success ? 0 : 3);
        ASSERT_NE(protectedPoint, nullptr);
        EXPECT_EQ(protectedPoint->Slot(LIFEBAR), protectedPoint->DefaultSlot(LIFEBAR) *
                                                     (c.success ? c.playerHealth : c.enemyHealth));
    }
}

TEST(SceneChallenge, TheRulesDrainHoldAndLockWhileTheFightRuns) {
    HeadlessFight f(/*roundSeconds=*/99, /*roundsToWin=*/1);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    f.scene.mFightType = Scene::FIGHT_TYPE_TRIALS;
    Scene::ChallengeData c = Challenge("All", "All", 1.0f, 1.0f);
    c.playerHealthMode = Scene::ChallengeData::kModeDrain;
    c.enemyMeterMode = Scene::ChallengeData::kModeHold;
    c.enemyMeter = 250.0f;
    c.playerLockedTags = {"Attack"};
    ASSERT_TRUE(f.scene.mChallenge.SetChallengeData(c));
    ASSERT_TRUE(f.scene.mChallenge.LoadFightInfoFromChallengeData(true));
    f.scene.mUsingAI = false;
    while (f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
        f.Step();
    }
    ZSprite* p1 = f.scene.GetPlayerByNum(0);
    ZSprite* p2 = f.scene.GetPlayerByNum(3);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_TRUE(f.scene.mChallenge.mLockedTagsApplied);
    const float before = p1->Slot(LIFEBAR);
    f.scene.mChallenge.ChallengeModeInteractivity_Update(true, nullptr);
    EXPECT_FLOAT_EQ(p1->Slot(LIFEBAR), before - 3.2f);
    EXPECT_EQ(p2->Slot(66), 250.0f);
    EXPECT_EQ(p1->mSlots.GetAsHashCurrentValueOf(75), DJB2Hash("Challenge_Locked"));
    // The drain never knocks out a side whose first member is not the drain's one exception.
    p1->SetSlot(LIFEBAR, 2.0f);
    f.scene.mChallenge.ChallengeModeInteractivity_Update(true, nullptr);
    EXPECT_EQ(p1->Slot(LIFEBAR), 1.0f);
    // Clearing forgets the challenge and its conditions.
    f.scene.mChallenge.ClearChallengeData();
    EXPECT_FALSE(f.scene.mChallenge.mActive);
    EXPECT_EQ(f.scene.mSpecialMatchConditions, nullptr);
    EXPECT_FALSE(f.scene.mChallenge.LoadFightInfoFromChallengeData(false));
}

TEST(SceneSurvival, ARunCarriesLifeIntoTheNextFightWithTheGrowingFactor) {
    HeadlessFight f(/*roundSeconds=*/99, /*roundsToWin=*/1);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    f.scene.mSurvival.SetSurvivalMode();
    EXPECT_EQ(f.scene.mFightType, Scene::FIGHT_TYPE_ARCADE);
    f.scene.mSurvival.currentNode = 100;
    EXPECT_FLOAT_EQ(f.scene.SurvivalModeModifier(), 1.25f);
    f.scene.mUsingAI = false;
    while (f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
        f.Step();
    }
    // The first fight ends with side 1's point at 400 of its life and 40 s on the clock.
    ZSprite* point = f.scene.GetPlayerByNum(0);
    ASSERT_NE(point, nullptr);
    const float full = point->DefaultSlot(LIFEBAR);
    point->SetSlot(LIFEBAR, 0.4f * full);
    f.scene.mFight.mRoundTimer = 40 * 125;
    StoryModeHelper::nodeIdentifier next{"", -1};
    f.scene.mSurvival.SurvivalRestore(&next);
    EXPECT_EQ(f.scene.mSurvival.wins, 1);
    // 20 half-seconds left minus one win: a 19 percent share on top of the 40 percent left.
    EXPECT_FLOAT_EQ(f.scene.mSurvival.carriedHealth[0], 0.59f);
    f.scene.mSurvival.SurvivalRestore(&next);
    EXPECT_EQ(f.scene.mSurvival.wins, 1) << "the restore runs once per fight end";
    EXPECT_EQ(next.position, -1) << "no table: nothing loops";
    f.scene.mSurvival.currentNode = 101;
    EXPECT_FLOAT_EQ(f.scene.SurvivalModeModifier(), 1.01f);

    // The next fight starts with the carried life.
    f.scene.mSurvival.ApplySurvivalCarryOver();
    EXPECT_FALSE(f.scene.mSurvival.restoreDone);
    EXPECT_FLOAT_EQ(point->Slot(LIFEBAR), 0.59f * full);
    EXPECT_FLOAT_EQ(point->Slot(REDLIFE), 0.59f * full);
}

// The main menu's run over the sample survival table: the node the table stands at decides the
// damage factor and the boss palettes; the tenth win earns its achievement; a won final boss
// after the first lap starts the table over.
TEST(SceneSurvival, ARunFollowsItsTableNodeToTheBossesAndLoopsAfterTheFinalOne) {
    HeadlessFight f(/*roundSeconds=*/99, /*roundsToWin=*/1);
    ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
    AchieveTrophyManager::ResetAll();
    f.scene.mSurvival.StartRun();
    const std::shared_ptr<StoryModeHelper> helper = f.scene.mStoryRuns.Helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(f.scene.mFightType, Scene::FIGHT_TYPE_ARCADE);
    EXPECT_TRUE(f.scene.mSurvival.active);
    EXPECT_TRUE(f.scene.mSurvival.firstLap);
    EXPECT_EQ(f.scene.mSurvival.currentNode, 1);
    EXPECT_EQ(helper->getCurrentNode().type, StoryModeHelper::kNodeFight);
    struct Case {
        int node;
        int wins;
        float factor;
    };
    const Case cases[] = {{1, 0, 1.0f}, {2, 1, 1.01f}, {100, 99, 2.24f}, {180, 179, 3.19f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        helper->SetCurrentNode("Default", c.node);
        f.scene.mSurvival.wins = c.wins;
        f.scene.mSurvival.FollowTableNode();
        EXPECT_EQ(f.scene.mSurvival.currentNode, c.node);
        EXPECT_FLOAT_EQ(f.scene.SurvivalModeModifier(), c.factor);
    }

    // The tenth win, on the final boss but in the first lap: the achievement, no loop.
    while (f.scene.mFight.mMatchState != Scene::MATCH_STATE_FIGHT && f.frame < 2000) {
        f.Step();
    }
    f.scene.mSurvival.wins = 9;
    StoryModeHelper::nodeIdentifier next{"", -1};
    f.scene.mSurvival.SurvivalRestore(&next);
    EXPECT_EQ(f.scene.mSurvival.wins, 10);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(21));
    EXPECT_EQ(next.position, -1);
    // A later lap's final boss starts the table over at its first node.
    f.scene.mSurvival.restoreDone = false;
    f.scene.mSurvival.SurvivalRestore(&next);
    EXPECT_EQ(next, (StoryModeHelper::nodeIdentifier{"Default", 1}));
    EXPECT_EQ(helper->GetLoadedTable(), StoryModeHelper::kTableRandom);

    // Leaving the run forgets the node: no factor, no boss palette.
    f.scene.mSurvival.ClearSurvivalMode();
    EXPECT_EQ(f.scene.mSurvival.currentNode, -1);
    EXPECT_FLOAT_EQ(f.scene.SurvivalModeModifier(), 1.0f);
    AchieveTrophyManager::ResetAll();
}
