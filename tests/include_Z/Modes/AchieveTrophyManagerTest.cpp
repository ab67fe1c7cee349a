#include "include_Z/Modes/AchieveTrophyManager.h"

#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SpriteState.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"

namespace {

constexpr int kPlayerNum = 25;
constexpr int kIsPoint = 27;
constexpr int kMyName = 47;
constexpr int kCounterHit = 132;
constexpr int kUseAltFrames = 139;

class AchieveTrophyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchieveTrophyManager::ResetAll();
        AchieveTrophyManager::FightConditions c;
        c.fightType = 0;
        c.matchState = 7;
        AchieveTrophyManager::SetFightConditions(c);
        Character(player, "Torvia", 1);
    }
    void TearDown() override { AchieveTrophyManager::ResetAll(); }

    static void Character(SlotValueHolder& slots, const char* name, int playerNum) {
        slots.SetAsHashCurrentValueOf(kMyName, DJB2Hash(name));
        slots.SetCurrentValueOf(kPlayerNum, static_cast<float>(playerNum));
        slots.SetCurrentValueOf(kIsPoint, 1.0f);
    }
    static void Tag(SpriteState& state, const char* tag) { state.mTags.push_back(DJB2Hash(tag)); }

    SlotValueHolder player{true};
    SpriteState attack;
    SpriteState airDash;
};

TEST_F(AchieveTrophyManagerTest, CountingConditionsDecideWhetherAFightCounts) {
    Tag(attack, "Attack");
    Tag(airDash, "AirDash");
    struct Case {
        const char* name;
        int fightType;
        int matchState;
        bool paused;
        bool replay;
        bool usingAI;
        int playerNum;
        bool online;
        bool roomHost;
        bool counts;
    } cases[] = {
        {"versus fight", 0, 7, false, false, false, 1, false, false, true},
        {"round over", 0, 14, false, false, false, 1, false, false, true},
        {"intro", 0, 3, false, false, false, 1, false, false, false},
        {"trials", 7, 7, false, false, false, 1, false, false, false},
        {"paused", 0, 7, true, false, false, 1, false, false, false},
        {"replay", 0, 7, false, true, false, 1, false, false, false},
        {"the computer's side", 0, 7, false, false, true, 2, false, false, false},
        {"online host, own side", 1, 7, false, false, false, 1, true, true, true},
        {"online host, the peer's side", 1, 7, false, false, false, 2, true, true, false},
        {"online peer, the host's side", 1, 7, false, false, false, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AchieveTrophyManager::ResetAll();
        AchieveTrophyManager::FightConditions cond;
        cond.fightType = c.fightType;
        cond.matchState = c.matchState;
        cond.paused = c.paused;
        cond.replayPlayback = c.replay;
        cond.usingAI = c.usingAI;
        cond.online = c.online;
        cond.roomHost = c.roomHost;
        AchieveTrophyManager::SetFightConditions(cond);
        player.SetCurrentValueOf(kPlayerNum, static_cast<float>(c.playerNum));
        AchieveTrophyManager::CheckTagsOf(player, &attack, &airDash);
        EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, c.counts ? 1 : 0);
    }
}

TEST_F(AchieveTrophyManagerTest, EventCountersEarnTheirIdAtTheGoalAndStopAtTheCap) {
    Tag(attack, "Attack");
    Tag(airDash, "AirDash");
    for (int i = 0; i < 99; ++i) {
        AchieveTrophyManager::CheckTagsOf(player, &attack, &airDash);
    }
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(4));
    AchieveTrophyManager::CheckTagsOf(player, &attack, &airDash);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(4));
    for (int i = 0; i < 5; ++i) {
        AchieveTrophyManager::CheckTagsOf(player, &attack, &airDash);
    }
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, 101);
    // No state change, no count.
    AchieveTrophyManager::ResetAll();
    AchieveTrophyManager::FightConditions c;
    c.matchState = 7;
    AchieveTrophyManager::SetFightConditions(c);
    AchieveTrophyManager::CheckTagsOf(player, &airDash, &airDash);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, 0);
}

TEST_F(AchieveTrophyManagerTest, FrameCountersAndTheFirstBurst) {
    // A headless MsTallow counts every drawn frame.
    Character(player, "MsTallow", 1);
    player.SetCurrentValueOf(kUseAltFrames, 1.0f);
    AchieveTrophyManager::CheckTagsOf(player, &attack, &attack);
    AchieveTrophyManager::CheckTagsOf(player, &attack, &attack);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().timeNoHead, 2);

    SpriteState burst;
    Tag(burst, "Burst");
    AchieveTrophyManager::CheckBurstOf(player, &burst, &burst);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(12));
    AchieveTrophyManager::CheckBurstOf(player, &attack, &burst);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(12));
    EXPECT_TRUE(AchieveTrophyManager::GetCounters().hasBursted);
}

TEST_F(AchieveTrophyManagerTest, HitsCountForTheAttackersCharacter) {
    SlotValueHolder defender{true};
    Character(defender, "Torvia", 2);
    AchieveTrophyManager::HitParties p;
    p.attacker = &player;
    p.defender = &defender;
    // A Daraz counter hit counts; an ordinary hit does not.
    Character(player, "Daraz", 1);
    AchieveTrophyManager::CheckHitsOf(p);
    defender.SetCurrentValueOf(kCounterHit, 1.0f);
    AchieveTrophyManager::CheckHitsOf(p);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numDarazCounterhits, 1);
    // A Nelvra clone's hit counts while the leader's state shows a clone.
    SlotValueHolder nelvra{true};
    Character(nelvra, "Nelvra", 1);
    SpriteState clones;
    Tag(clones, "CloneM");
    Character(player, "Shadow", 1);
    player.SetCurrentValueOf(kIsPoint, 0.0f);
    p.leader = &nelvra;
    p.leaderState = &clones;
    AchieveTrophyManager::CheckHitsOf(p);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numNelvraTagTeamed, 1);
    // Neither the attacker nor its leader a point: nothing counts.
    nelvra.SetCurrentValueOf(kIsPoint, 0.0f);
    AchieveTrophyManager::CheckHitsOf(p);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numNelvraTagTeamed, 1);
}

TEST_F(AchieveTrophyManagerTest, CountersGoThroughTheSaveData) {
    theSaveData.Set("TorviaADC", "41");
    theSaveData.Set("Bursted", "N");
    AchieveTrophyManager::InitSaveVars();
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, 41);
    EXPECT_FALSE(AchieveTrophyManager::GetCounters().hasBursted);
    Tag(attack, "Attack");
    Tag(airDash, "AirDash");
    AchieveTrophyManager::CheckTagsOf(player, &attack, &airDash);
    AchieveTrophyManager::SetSaveVars();
    EXPECT_EQ(theSaveData.Get("TorviaADC"), "42");
    EXPECT_EQ(theSaveData.Get("Bursted"), "N");
    theSaveData.Set("TorviaADC", "");
    theSaveData.Set("Bursted", "");
}

}  // namespace

namespace {

// The ids evaluated from the save data when asked for. theSaveData needs no file here: the
// marks are set and read in memory.
class AchieveTrophyEvaluatedTest : public ::testing::Test {
protected:
    void SetUp() override { AchieveTrophyManager::ResetAll(); }
    void TearDown() override {
        AchieveTrophyManager::ResetAll();
        AchieveTrophyManager::SetRoster({});
        for (const char* key : {"StoryAnna", "StoryBoris", "StoryCleo", "AnnaAssist", "BorisAssist",
                                "TeamSingle", "TeamDouble", "TeamTriple"}) {
            theSaveData.Set(key, "");
        }
    }
};

TEST_F(AchieveTrophyEvaluatedTest, EveryStoryOfTheFirstFourteenPlacesGrantsTheirAchievement) {
    // Cleo is not shown on the select screen and does not count.
    AchieveTrophyManager::SetRoster({{"Anna", 0, true}, {"Boris", 13, true}, {"Cleo", -1, true}});
    theSaveData.Set("StoryAnna", "C");
    AchieveTrophyManager::UnlockTrophy(0);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(0)) << "one story still to go";
    theSaveData.Set("StoryBoris", "C");
    AchieveTrophyManager::UnlockTrophy(0);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(0));
}

TEST_F(AchieveTrophyEvaluatedTest, AnEnsembleCastNeedsThirtyAssistsAndTenMatchesOfEachSize) {
    AchieveTrophyManager::SetRoster({{"Anna", 0, true}, {"Boris", 1, false}});
    theSaveData.Set("AnnaAssist", std::string(29, '1') + "0");
    // Boris is not selectable: his marks do not count.
    theSaveData.Set("BorisAssist", "1111");
    for (const char* key : {"TeamSingle", "TeamDouble", "TeamTriple"}) {
        theSaveData.Set(key, "10");
    }
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(3));
    theSaveData.Set("AnnaAssist", std::string(30, '1'));
    theSaveData.Set("TeamDouble", "9");
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(3));
    theSaveData.Set("TeamDouble", "10");
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(3));
}

TEST_F(AchieveTrophyEvaluatedTest, StoryAndGuestEndingsSetNoFlagAndIdsWithoutAchievementsNothing) {
    for (int id : {16, 52, 66}) {
        AchieveTrophyManager::UnlockTrophy(id);
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(id)) << id;
    }
    for (int id : {17, 22, 25, 43, 51}) {
        AchieveTrophyManager::UnlockTrophy(id);
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(id)) << id;
    }
    AchieveTrophyManager::UnlockTrophy(14);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(14));
}

}  // namespace
