/*
 * Checks the counters and achievement flags that AchieveTrophyManager gathers from state changes,
 * hits, knock-outs, stage draws and save data. The manager is static and theSaveData is global, so
 * whatever one test leaves behind would reach the next; the fixtures reset the first and blank
 * named keys in the second. A test normally resets, sets the fight conditions, feeds hand-built
 * slots or states to a check and then reads GetCounters or GetTrophyAchieved. Saved values take
 * part when they are loaded, by InitSaveVars or InitRuziveCount, or when UnlockTrophy evaluates an
 * id from them.
 */
#include "include_Z/Modes/AchieveTrophyManager.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SpriteState.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"

namespace {

// Slot numbers for SlotValueHolder. The name slot holds a DJB2 hash and is written with
// SetAsHashCurrentValueOf; the others hold floats.
constexpr int kPlayerNum = 25;
constexpr int kIsPoint = 27;
constexpr int kMyName = 47;
constexpr int kCounterHit = 132;
constexpr int kUseAltFrames = 139;

// Each test starts and ends with the manager as at the process's start, and blanks the save keys
// its fixture names when it ends.
class TrophyResetTest : public ::testing::Test {
protected:
    // The keys are kept as bare pointers, so callers must pass strings that live as long as the
    // fixture, such as literals.
    explicit TrophyResetTest(std::vector<const char*> saveKeys = {})
        : mSaveKeys(std::move(saveKeys)) {}
    void SetUp() override { AchieveTrophyManager::ResetAll(); }
    void TearDown() override {
        // Resetting here as well as in SetUp keeps a test's counters and conditions from reaching
        // tests that do not use this fixture.
        AchieveTrophyManager::ResetAll();
        for (const char* key : mSaveKeys) {
            theSaveData.Set(key, "");
        }
    }
    // The conditions of a versus fight that is running.
    static void VersusFightRuns() {
        // Checks called after a reset need conditions again, as ResetAll puts the manager back to
        // its starting state. Fight type 0 with match state 7 is a combination that counts.
        AchieveTrophyManager::FightConditions c;
        c.fightType = 0;
        c.matchState = 7;
        AchieveTrophyManager::SetFightConditions(c);
    }

private:
    std::vector<const char*> mSaveKeys;
};

class AchieveTrophyManagerTest : public TrophyResetTest {
protected:
    void SetUp() override {
        // The base goes first: its reset after VersusFightRuns would undo the conditions.
        TrophyResetTest::SetUp();
        VersusFightRuns();
        Character(player, "Torvia", 1);
    }

    // Makes the holder a point character of the given side. Calling it again on the same holder
    // changes the character and side but leaves other slots, such as kUseAltFrames, as they were.
    static void Character(SlotValueHolder& slots, const char* name, int playerNum) {
        slots.SetAsHashCurrentValueOf(kMyName, DJB2Hash(name));
        slots.SetCurrentValueOf(kPlayerNum, static_cast<float>(playerNum));
        slots.SetCurrentValueOf(kIsPoint, 1.0f);
    }
    // Tags are compared by hash and this adds to the list, so a state can carry several.
    static void Tag(SpriteState& state, const char* tag) { state.mTags.push_back(DJB2Hash(tag)); }

    SlotValueHolder player{true};
    SpriteState attack;
    SpriteState airDash;
};

// One change from an Attack state to an AirDash state is the event, and the conditions decide
// whether it is counted. Match states 7 and 14 count and 3 does not. With the computer playing,
// side 2 is not the player's. Online, the host owns side 1, so the same side 1 event counts for
// the host and not for the peer.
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
        // Without a reset the count would carry over, and the second counting case would read 2
        // instead of 1.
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

// The goal is 100: 99 changes leave id 4 unearned and one more earns it. Five further changes make
// 105 calls in all, yet the counter stops at 101, one past the goal.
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
    // The same state is passed as old and new, so no change took place although the state has the
    // AirDash tag.
    AchieveTrophyManager::CheckTagsOf(player, &airDash, &airDash);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numAirDashCancel, 0);
}

TEST_F(AchieveTrophyManagerTest, FrameCountersAndTheFirstBurst) {
    // A headless MsTallow counts every drawn frame.
    Character(player, "MsTallow", 1);
    player.SetCurrentValueOf(kUseAltFrames, 1.0f);
    // Old and new state are the same on purpose: this counter goes up per call, unlike the air
    // dash count, which needs a change of state.
    AchieveTrophyManager::CheckTagsOf(player, &attack, &attack);
    AchieveTrophyManager::CheckTagsOf(player, &attack, &attack);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().timeNoHead, 2);

    SpriteState burst;
    Tag(burst, "Burst");
    // Staying in a Burst state earns nothing; entering it from another state does, and that sets
    // both id 12 and hasBursted.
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
    // The parties are held by pointer, so later changes to player and nelvra are seen by the next
    // check without filling p again.
    p.attacker = &player;
    p.defender = &defender;
    // A Daraz counter hit counts; an ordinary hit does not.
    Character(player, "Daraz", 1);
    AchieveTrophyManager::CheckHitsOf(p);
    // The counter hit is read from the defender's slot, not the attacker's. The call before this
    // one ran with it unset, so a total of 1 shows that the first hit was not counted.
    defender.SetCurrentValueOf(kCounterHit, 1.0f);
    AchieveTrophyManager::CheckHitsOf(p);
    EXPECT_EQ(AchieveTrophyManager::GetCounters().numDarazCounterhits, 1);
    // A Nelvra clone's hit counts while the leader's state shows a clone.
    SlotValueHolder nelvra{true};
    Character(nelvra, "Nelvra", 1);
    SpriteState clones;
    Tag(clones, "CloneM");
    Character(player, "Shadow", 1);
    // The attacker is now no point character, so the hit can count only through its leader, which
    // needs to be a point and in a state tagged as a clone.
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

// Loading reads "41" as a number and "N" as false. The check then changes the counter in memory,
// and the save shows 42 only after SetSaveVars has written it.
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
    // This fixture hands no keys to its base, so the test blanks the ones it used itself.
    theSaveData.Set("TorviaADC", "");
    theSaveData.Set("Bursted", "");
}

}  // namespace

namespace {

// The ids evaluated from the save data when asked for. theSaveData needs no file here: the
// marks are set and read in memory.
class AchieveTrophyEvaluatedTest : public TrophyResetTest {
protected:
    // Lists every key the tests below write, so that TearDown blanks them. A test that writes a
    // new key has to add it here.
    AchieveTrophyEvaluatedTest()
        : TrophyResetTest({"StoryAnna", "StoryBoris", "StoryCleo", "AnnaAssist", "BorisAssist",
                           "TeamSingle", "TeamDouble", "TeamTriple"}) {}
};

TEST_F(AchieveTrophyEvaluatedTest, EveryStoryOfTheFirstFourteenPlacesGrantsTheirAchievement) {
    // Cleo is not shown on the select screen and does not count.
    AchieveTrophyManager::SetRoster({{"Anna", 0, true}, {"Boris", 13, true}, {"Cleo", -1, true}});
    theSaveData.Set("StoryAnna", "C");
    AchieveTrophyManager::UnlockTrophy(0);
    // UnlockTrophy is a request to evaluate here, not a grant: it looks at the saved marks on each
    // call, so it can be refused now and succeed after the next mark.
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(0)) << "one story still to go";
    theSaveData.Set("StoryBoris", "C");
    AchieveTrophyManager::UnlockTrophy(0);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(0));
}

TEST_F(AchieveTrophyEvaluatedTest, AnEnsembleCastNeedsThirtyAssistsAndTenMatchesOfEachSize) {
    AchieveTrophyManager::SetRoster({{"Anna", 0, true}, {"Boris", 1, false}});
    // Thirty characters but 29 marks, since the closing 0 does not count. Boris's four marks would
    // lift the total to 33 if they were included.
    theSaveData.Set("AnnaAssist", std::string(29, '1') + "0");
    // Boris is not selectable: his marks do not count.
    theSaveData.Set("BorisAssist", "1111");
    for (const char* key : {"TeamSingle", "TeamDouble", "TeamTriple"}) {
        theSaveData.Set(key, "10");
    }
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(3));
    theSaveData.Set("AnnaAssist", std::string(30, '1'));
    // The assists are now enough, so one team size at 9 is what holds it back: each size needs its
    // own ten, and the others cannot make up for it.
    theSaveData.Set("TeamDouble", "9");
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(3));
    theSaveData.Set("TeamDouble", "10");
    AchieveTrophyManager::UnlockTrophy(3);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(3));
}

TEST_F(AchieveTrophyEvaluatedTest, StoryAndGuestEndingsSetNoFlagAndIdsWithoutAchievementsNothing) {
    // Both loops expect the same outcome, no flag after a request. Id 14 at the end is the
    // control: it shows that the same call does set a flag for an ordinary id.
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

// The match-end, HUD and stage checks, on the conditions of a versus fight.
class AchieveTrophyMatchChecksTest : public TrophyResetTest {
protected:
    // The "CharsSupered" marks are not in this list; the test that writes them blanks them itself.
    AchieveTrophyMatchChecksTest()
        : TrophyResetTest({"RuziveCount", "Brassmoor_Pal26", "ComboQuips", "Yard", "Harbor",
                           "Foundry", "Dock"}) {}
    void SetUp() override {
        TrophyResetTest::SetUp();
        VersusFightRuns();
    }
};

TEST_F(AchieveTrophyMatchChecksTest, SuperFinishesOfAllFourteenEarnTheirAchievementOnce) {
    const char* const fourteen[] = {"Rirur",      "Torvia",     "Mirabonde", "Dudever", "Quellasin",
                                    "Brassmoor",  "RoboTallow", "Duzovuv",   "Nelvra",  "Wispeth",
                                    "Brindlecog", "MsTallow",   "Vuzadi",    "Daraz"};
    std::set<int> indexes;
    for (const char* name : fourteen) {
        indexes.insert(AchieveTrophyManager::SuperIndex(DJB2Hash(name)));
    }
    // Fourteen different values with a lowest of 0 and a highest of 13 mean that each index is
    // used exactly once, with no gap. The boss comes after them at 14, and an unknown name gives
    // -1.
    EXPECT_EQ(indexes.size(), 14u);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 13);
    EXPECT_EQ(AchieveTrophyManager::SuperIndex(DJB2Hash("Verer")), 14);
    EXPECT_EQ(AchieveTrophyManager::SuperIndex(DJB2Hash("Dummy")), -1);

    // The boss and strangers record nothing; a repeat changes nothing.
    for (const char* name : {"Verer", "Dummy", "Rirur", "Rirur"}) {
        AchieveTrophyManager::OpponentSuperedToDeath(DJB2Hash(name));
    }
    // A reference into the manager's live counters, not a copy: the later count of 14 is read
    // through it after a reset and a reload.
    const auto& flags = AchieveTrophyManager::GetCounters().charactersSupered;
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
    for (const char* name : fourteen) {
        // Checked before each finish, so the last pass sees 13 flags and still no achievement.
        // Rirur is already marked from the loop above, and repeating it does no harm.
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(24)) << name;
        AchieveTrophyManager::OpponentSuperedToDeath(DJB2Hash(name));
    }
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(24));
    // Kept as "CharsSupered%i" marks and read back.
    AchieveTrophyManager::SetSaveVars();
    // The marks are numbered from 0, so 13 belongs to the last of the fourteen.
    EXPECT_EQ(theSaveData.Get("CharsSupered13"), "1");
    AchieveTrophyManager::ResetAll();
    AchieveTrophyManager::InitSaveVars();
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 14);
    for (int i = 0; i < 14; ++i) {
        theSaveData.Set("CharsSupered" + std::to_string(i), "");
    }
}

// Finishes in a horn state raise the count one at a time up to 24. From there a single knock-out
// changes nothing, and a whole side down moves it to 25, stores "U" for the palette and shows one
// banner. A stored 99 is held to the range and ends like a stored 24, at 25.
TEST_F(AchieveTrophyMatchChecksTest,
       HornFinishesCountToTwentyFourThenOnlyWholeTeamsUnlockThePalette) {
    struct Case {
        const char* name;
        const char* stored;
        bool hornblast;
        int attacker;
        bool usingAI;
        bool sideAllDown;
        int count;
        const char* palette;
    } cases[] = {
        {"first horn finish", "", true, 1, false, false, 1, ""},
        {"not a horn state", "3", false, 1, false, false, 3, ""},
        {"the computer's finish", "3", true, 2, true, false, 3, ""},
        {"the 24th", "23", true, 1, false, false, 24, ""},
        {"at 24 a single knock-out", "24", true, 1, false, false, 24, ""},
        {"at 24 the whole team", "24", true, 1, false, true, 25, "U"},
        {"a stored count beyond the range", "99", true, 1, false, true, 25, "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored count is loaded once, so without this reset the later cases would keep the
        // first case's count and ignore their own.
        AchieveTrophyManager::ResetAll();
        AchieveTrophyManager::FightConditions cond;
        cond.fightType = 0;
        cond.matchState = 7;
        cond.usingAI = c.usingAI;
        AchieveTrophyManager::SetFightConditions(cond);
        theSaveData.Set("RuziveCount", c.stored);
        theSaveData.Set("Brassmoor_Pal26", "");
        int banners = 0;
        // Each case sets its own sink because the lambda refers to the banners variable of this
        // iteration.
        AchieveTrophyManager::SetBannerSink([&banners]() { ++banners; });
        AchieveTrophyManager::InitRuziveCount();
        // Loaded once per process: a second call does not read the save again.
        theSaveData.Set("RuziveCount", "0");
        // The save now says 0, so a second read would lower the count; the expected value shows
        // that the first load is kept.
        AchieveTrophyManager::InitRuziveCount();
        AchieveTrophyManager::CheckRuziveCountOf(c.hornblast, c.attacker, c.sideAllDown);
        EXPECT_EQ(AchieveTrophyManager::GetRuziveCount(), c.count);
        EXPECT_EQ(theSaveData.Get("Brassmoor_Pal26"), c.palette);
        // The banner goes with the palette: none while merely counting, exactly one at the unlock.
        EXPECT_EQ(banners, std::string(c.palette).empty() ? 0 : 1);
    }
}

TEST_F(AchieveTrophyMatchChecksTest, ComboQuipsAndTheComboCounterNumber) {
    // One character per quip, 51 in all: indexes 0 to 48 are seen, 49 and 50 are not.
    theSaveData.Set("ComboQuips", std::string(49, '1') + "00");
    AchieveTrophyManager::InitSaveVars();
    // The cases build on each other. Indexes -1 and 51 lie outside the list and 0 is already seen,
    // so the total stays at 49; 49 then makes it 50 and earns id 2, and 50 makes it 51.
    struct Case {
        int quip;
        int seen;  // quips seen afterwards
        bool earned;
    } cases[] = {
        {-1, 49, false}, {51, 49, false}, {0, 49, false}, {49, 50, true}, {50, 51, true},
    };
    for (const Case& c : cases) {
        AchieveTrophyManager::CheckComboQuip(c.quip, 0);
        EXPECT_EQ(AchieveTrophyManager::GetCounters().comboQuipsUnlocked, c.seen) << c.quip;
        EXPECT_EQ(AchieveTrophyManager::GetTrophyAchieved(2), c.earned) << c.quip;
    }
    AchieveTrophyManager::SetSaveVars();
    EXPECT_EQ(theSaveData.Get("ComboQuips"), std::string(51, '1'));

    // The number has to be exactly 829: its neighbours and a longer number that starts with the
    // same digits do not count.
    for (const int value : {828, 830, 8290}) {
        AchieveTrophyManager::CheckFundedTrophy(value);
        EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(42)) << value;
    }
    AchieveTrophyManager::FightConditions watching;
    watching.fightType = 1;
    watching.spectating = true;
    AchieveTrophyManager::SetFightConditions(watching);
    AchieveTrophyManager::CheckFundedTrophy(829);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(42)) << "spectating";
    // Default conditions are enough here, so this check needs no running versus fight, unlike the
    // air dash counter.
    AchieveTrophyManager::SetFightConditions(AchieveTrophyManager::FightConditions());
    AchieveTrophyManager::CheckFundedTrophy(829);
    EXPECT_TRUE(AchieveTrophyManager::GetTrophyAchieved(42));
}

// A draw marks a stage as visited, and id 14 is earned once every eligible stage is marked. Yard
// and Harbor are the eligible ones here.
TEST_F(AchieveTrophyMatchChecksTest, EveryEligibleStageDrawnAtRandomEarnsWorldWarriorPrincess) {
    using Mark = AchieveTrophyManager::StageMark;
    // Dock counts as Yard; Foundry is excluded from random; Cellar is not unlocked.
    std::vector<Mark> stages = {
        {"Yard", -1, false, false}, {"Harbor", -1, false, false}, {"Foundry", -1, true, false},
        {"Dock", 0, false, false},  {"Cellar", -1, false, false},
    };
    for (const char* unlocked : {"Yard", "Harbor", "Foundry", "Dock"}) {
        theSaveData.Set(unlocked, "U");
    }
    struct Case {
        int drawn;
        int fightType;
        bool earned;
    } cases[] = {
        {3, 0, false},  // Dock marks Yard
        {9, 0, false},  // outside the list
        {1, 4, false},  // arcade: not counted
        {1, 0, true},   // Harbor: every eligible stage seen
    };
    // The list is shared by the cases and nothing is reset between them, so the marks add up: Yard
    // from the first case and Harbor from the last complete the set. Harbor drawn in arcade before
    // that leaves no mark.
    for (const Case& c : cases) {
        AchieveTrophyManager::FightConditions cond;
        cond.fightType = c.fightType;
        AchieveTrophyManager::SetFightConditions(cond);
        AchieveTrophyManager::CheckWorldSelectionOf(c.drawn, &stages);
        EXPECT_EQ(AchieveTrophyManager::GetTrophyAchieved(14), c.earned) << c.drawn;
    }
    EXPECT_TRUE(stages[0].visited);
    // The draw of index 3 went to index 0, so Dock itself stays unmarked and must not hold the
    // achievement back.
    EXPECT_FALSE(stages[3].visited);
    EXPECT_FALSE(stages[2].visited);
}

// When one of a team goes down, the check remembers the combo its partner is in at that moment.
// When the partner goes down later, its combo id is compared with the remembered one: 4 against 4
// earns id 15, 5 against 4 does not. The team knocked out must also be the opponent's, which is
// side 1 against the computer and for an online host.
TEST_F(AchieveTrophyMatchChecksTest, TwoOfATeamKnockedOutByOneComboEarnHappyBirthday) {
    using Slots = std::array<AchieveTrophyManager::SlotCombo, 6>;
    struct Case {
        const char* name;
        int fightType;
        bool usingAI;
        bool online;
        bool roomHost;
        int secondComboId;  // the teammate's combo when it goes down
        int side;           // the team knocked out (0 or 1)
        bool earned;
    } cases[] = {
        {"side 2, the same combo", 0, false, false, false, 4, 1, true},
        {"side 1, the same combo", 0, false, false, false, 4, 0, true},
        {"the combo ended in between", 0, false, false, false, 5, 1, false},
        {"practice", 8, false, false, false, 4, 1, false},
        {"the computer's team", 0, true, false, false, 4, 1, true},
        {"the player's team against the computer", 0, true, false, false, 4, 0, false},
        {"online, the opponent's team", 1, false, true, true, 4, 1, true},
        {"online, this side's own team", 1, false, true, true, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AchieveTrophyManager::ResetAll();
        AchieveTrophyManager::FightConditions cond;
        cond.fightType = c.fightType;
        cond.matchState = 7;
        cond.usingAI = c.usingAI;
        cond.online = c.online;
        cond.roomHost = c.roomHost;
        AchieveTrophyManager::SetFightConditions(cond);
        // Each side has three slots in a row, so side 0 starts at slot 0 and side 1 at slot 3.
        const int first = c.side * 3;
        Slots slots{};
        for (auto& s : slots) {
            s.present = true;
        }
        // The point goes down while its partner is in the same combo (id 4, 3 hits).
        slots[static_cast<size_t>(first)] = {true, 2, 9};
        slots[static_cast<size_t>(first + 1)] = {true, 4, 3};
        AchieveTrophyManager::CheckHappyBirthdayOf(slots, first);
        // The hits have grown from 3 to 5 while the id may be the same: a combo that went on is
        // still one combo, so the id decides and not the hit count.
        slots[static_cast<size_t>(first + 1)] = {true, c.secondComboId, 5};
        AchieveTrophyManager::CheckHappyBirthdayOf(slots, first + 1);
        EXPECT_EQ(AchieveTrophyManager::GetTrophyAchieved(15), c.earned);
    }
    // A round start forgets the combo a knock-out caught the partner in.
    AchieveTrophyManager::ResetAll();
    AchieveTrophyManager::FightConditions cond;
    cond.fightType = 0;
    cond.matchState = 7;
    AchieveTrophyManager::SetFightConditions(cond);
    Slots slots{};
    slots[0] = {true, 2, 9};
    slots[1] = {true, 4, 3};
    AchieveTrophyManager::CheckHappyBirthdayOf(slots, 0);
    // Both knock-outs see combo id 4, which would match as in the cases above. Forgetting the
    // remembered id in between is what keeps a combo from carrying over into the next round.
    AchieveTrophyManager::ResetComboMarkers();
    AchieveTrophyManager::CheckHappyBirthdayOf(slots, 1);
    EXPECT_FALSE(AchieveTrophyManager::GetTrophyAchieved(15));
}

}  // namespace
