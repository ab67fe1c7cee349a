/*
 * Checks the fight rules that depend on the kind of match: practice refills, survival carry-over,
 * win counting and unlocks, the online seed, and work that must wait or be skipped around a
 * rollback. A typical test loads Dummies into team slots (0 to 2 are the first side, 3 to 5 the
 * second, with 0 and 3 the points), runs to the fight, sets scene fields by hand, then calls one
 * scene method or steps one frame and reads back slots or save data. Fields are set after the run
 * so that its steps cannot disturb them, except where the start of the fight is itself under test.
 * Save data is global, so the tests that use it blank their keys before and after.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "tests/include_Z/Scene/DummyFight.h"

using namespace FighterSlots;

namespace {

constexpr int kSuperbar = 66;
constexpr int kHungerSlot = 106;
// Holds the hash of a palette effect's name, not a number, so it is read with
// GetAsHashCurrentValueOf; 0 means no effect. The slot after it holds the effect's time.
constexpr int kPalFXSelf2 = 75;
constexpr int kPalFXSelf2Time = 76;

}  // namespace

// Makes one TrainingRefills call per case on a meter set to 0, so the result shows that call
// alone. A meter level is worth 100 units: level 5 gives 500 and level 2 gives 200.
TEST(Scene, PracticeRefillsFollowTheMeterModeAndTheCombo) {
    constexpr int kRefill = TrainingModeOptions::kRefill;
    constexpr int kHold = TrainingModeOptions::kHold;
    constexpr int kStartWith = TrainingModeOptions::kStartWith;
    const struct {
        const char* name;
        bool training;
        bool paused;
        int mode;
        int level;
        bool combo;       // side 2's point is being comboed
        bool super;       // side 1's point shows super shadows
        bool firstFrame;  // the fight state was just entered
        float meter;      // side 1's point's meter afterwards (it starts at 0)
    } cases[] = {
        {"refill outside a combo", true, false, kRefill, 5, false, false, false, 500.0f},
        {"refill waits for the combo's end", true, false, kRefill, 5, true, false, false, 0.0f},
        {"hold refills during a combo", true, false, kHold, 2, true, false, false, 200.0f},
        {"hold leaves a super alone", true, false, kHold, 5, false, true, false, 0.0f},
        {"start-with after the first frame", true, false, kStartWith, 5, false, false, false, 0.0f},
        {"start-with on the first frame", true, false, kStartWith, 3, false, false, true, 300.0f},
        {"practice off", false, false, kHold, 5, false, false, false, 0.0f},
        {"paused", true, true, kHold, 5, false, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        f.Load({0, 3});
        f.RunToFight();
        TrainingModeOptions& o = f.scene.mTrainingModeOptions;
        o.trainingActive = c.training;
        o.meterSetting = c.mode;
        o.meterLevel = c.level;
        f.scene.mPaused = c.paused;
        // Set by hand because start-with mode fills the meter only while this is true; the same
        // mode with false must leave it at 0.
        f.scene.mStateJustEntered = c.firstFrame;
        f.At(0).SetSlot(kSuperbar, 0.0f);
        f.At(0).SetSlot(CombatSlots::SUPERSHADOWS, c.super ? 1.0f : 0.0f);
        // Combo hits are counted on the character being hit, so side 1's refill depends on the
        // count of side 2's point.
        f.At(3).mComboHits = c.combo ? 2 : 0;
        f.scene.TrainingRefills(nullptr);
        EXPECT_EQ(f.At(0).Slot(kSuperbar), c.meter);
    }
}

TEST(Scene, PracticeKeepsCharactersAliveUnlessKnockOutsAreAllowed) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        DummyFight f;
        f.Load({0, 1, 3});
        f.RunToFight();
        f.scene.mTrainingModeOptions.trainingActive = true;
        f.scene.mTrainingModeOptions.deathAllowed = allowed;
        // The level is left at its default, so the 500 expected below rests on that default being
        // 5.
        f.scene.mTrainingModeOptions.meterSetting = TrainingModeOptions::kHold;
        // One character at exactly 0 and one below it: both must come back to 1, whether point or
        // partner. The point's meter fills in the same call, so the life just given back already
        // counts there.
        f.At(0).SetSlot(LIFEBAR, 0.0f);
        f.At(0).SetSlot(kSuperbar, 0.0f);
        f.At(1).SetSlot(LIFEBAR, -20.0f);
        f.scene.TrainingRefills(nullptr);
        EXPECT_EQ(f.At(0).Slot(LIFEBAR), allowed ? 0.0f : 1.0f);
        EXPECT_EQ(f.At(1).Slot(LIFEBAR), allowed ? -20.0f : 1.0f);
        // A knocked-out point gets no meter either.
        EXPECT_EQ(f.At(0).Slot(kSuperbar), allowed ? 0.0f : 500.0f);
    }
}

TEST(Scene, PracticeHungerRefillsOnlyTheHungryCharacter) {
    DummyFight f;
    f.Load({0, 3});
    f.RunToFight();
    f.scene.mTrainingModeOptions.trainingActive = true;
    f.scene.mTrainingModeOptions.hungerMode = TrainingModeOptions::kHold;
    f.scene.mTrainingModeOptions.hungerLevel = 222;
    // The hungry character is recognised by the name hash in this slot, so a Dummy can stand in
    // for it.
    f.At(0).mSlots.SetAsHashCurrentValueOf(MYNAME, DJB2Hash("Wendril"));
    // Both start above the level of 222, which shows that hold also lowers the value and that the
    // other character is left alone.
    f.At(0).SetSlot(kHungerSlot, 999.0f);
    f.At(3).SetSlot(kHungerSlot, 999.0f);
    f.scene.TrainingRefills(nullptr);
    EXPECT_EQ(f.At(0).Slot(kHungerSlot), 222.0f);
    EXPECT_EQ(f.At(3).Slot(kHungerSlot), 999.0f);
}

TEST(Scene, PracticeButtonPressDismissesTheExplanation) {
    const struct {
        const char* name;
        int side;
        int state;
        bool dismissed;
    } cases[] = {
        {"side 1 press", 0, ZInput::kPressed, true},
        {"side 2 press", 1, ZInput::kPressed, true},
        {"held is no press", 0, ZInput::kHeld, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        AIController ai;
        f.scene.mComputer.SetAIController(&ai);
        f.Load({0, 3});
        f.RunToFight();
        f.scene.mTrainingModeOptions.trainingActive = true;
        // Shown only after the run to the fight, so that the press passed to TrainingRefills is
        // the one thing that can dismiss it.
        ai.Binding().SetExplanationShown(true);
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        inputs[c.side].SetButton(ZInput::kJab, static_cast<ZInput::ButtonState>(c.state));
        f.scene.TrainingRefills(inputs);
        EXPECT_EQ(ai.Binding().GetExplanationShown(), !c.dismissed);
        // The scene keeps a plain pointer to the controller, and the controller, declared after
        // the fight, is destroyed first. Without this the scene would be left pointing at a dead
        // object.
        f.scene.mComputer.SetAIController(nullptr);
    }
}

TEST(Scene, SurvivalCarriesTheFirstTeamsLifeIntoTheNextFight) {
    const struct {
        const char* name;
        int fightType;
        bool firstLap;
        float life[2];  // slots 0 and 1 at the round's start
    } cases[] = {
        {"carried", Scene::FIGHT_TYPE_ARCADE, false, {500.0f, 250.0f}},
        {"first fight of the run", Scene::FIGHT_TYPE_ARCADE, true, {1000.0f, 1000.0f}},
        {"not a survival fight type", Scene::FIGHT_TYPE_LOCAL_VERSUS, false, {1000.0f, 1000.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DummyFight f;
        f.scene.mSurvival.SetSurvivalMode();
        f.scene.mSurvival.firstLap = c.firstLap;
        // Shares of full life, one per team slot: 0.5 and 0.25 of 1000 give 500 and 250. The third
        // has no character to go to here.
        f.scene.mSurvival.carriedHealth = {{0.5f, 0.25f, 1.0f}};
        // Starts true so that clearing it is visible. An arcade fight clears it even on the first
        // lap, when no life is carried; the versus fight leaves it alone.
        f.scene.mSurvival.restoreDone = true;
        f.scene.mFightType = c.fightType;
        f.Load({0, 1, 3});
        // The life is carried over at the start of the round, so one step is enough and the fight
        // itself is not reached.
        f.Step();
        EXPECT_EQ(f.At(0).Slot(LIFEBAR), c.life[0]);
        EXPECT_EQ(f.At(0).Slot(REDLIFE), c.life[0]);
        EXPECT_EQ(f.At(1).Slot(LIFEBAR), c.life[1]);
        // The other side never carries anything.
        EXPECT_EQ(f.At(3).Slot(LIFEBAR), 1000.0f);
        EXPECT_EQ(f.scene.mSurvival.restoreDone, c.fightType != Scene::FIGHT_TYPE_ARCADE);
    }
}

TEST(Scene, SurvivalBossesWearTheirPaletteUpToTheFirstEmptyMember) {
    const struct {
        int node;
        const char* palette;
    } cases[] = {{100, "Survival_Boss_Red"}, {180, "Survival_Boss_Gold"}, {99, nullptr}};
    // Nodes 100 and 180 have a boss palette, while 99, just below the first of them, has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        DummyFight f;
        // The second team's second member slot is empty; its third holds a character.
        f.Load({0, 3, 5});
        f.RunToFight();
        f.scene.mSurvival.currentNode = c.node;
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        f.scene.mSurvival.SurvivalModeInteractivity_Update(true, inputs);
        const uint32_t expected = c.palette != nullptr ? DJB2Hash(c.palette) : 0u;
        EXPECT_EQ(f.At(3).mSlots.GetAsHashCurrentValueOf(kPalFXSelf2), expected);
        EXPECT_EQ(f.At(3).Slot(kPalFXSelf2Time), c.palette != nullptr ? 2.0f : 0.0f);
        // The gap at slot 4 is what the test rests on: the palette is handed out member by member
        // and stops there, so slot 5 gets nothing although it holds a character.
        ASSERT_EQ(f.scene.GetPlayerByNum(4), nullptr);
        EXPECT_EQ(f.At(5).mSlots.GetAsHashCurrentValueOf(kPalFXSelf2), 0u);
        EXPECT_EQ(f.At(0).mSlots.GetAsHashCurrentValueOf(kPalFXSelf2), 0u);
    }
}

// Covers an empty count read as 0 ("" becomes "1"), the last win before the cap (24 to 25) and the
// cap itself (25 stays 25). Arcade and practice leave the count alone.
TEST(Scene, WinsAreCountedInVersusAndOnlineMatchesUpToTwentyFive) {
    const struct {
        int fightType;
        const char* before;
        const char* after;
    } cases[] = {
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, "", "1"},    {Scene::FIGHT_TYPE_ONLINE, "7", "8"},
        {Scene::FIGHT_TYPE_LOCAL_VERSUS, "24", "25"}, {Scene::FIGHT_TYPE_LOCAL_VERSUS, "25", "25"},
        {Scene::FIGHT_TYPE_ARCADE, "3", "3"},         {Scene::FIGHT_TYPE_PRACTICE, "3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fightType) + " from " + c.before);
        theSaveData.Set("DummyWins", c.before);
        // Blanked for each case, so the 25 to 25 row also shows that the palette is granted at the
        // cap, not just on the win that reaches it.
        theSaveData.Set("Dummy_Pal9", "");
        DummyFight f;
        f.Load({0, 3});
        f.RunToFight();
        f.scene.mFightType = c.fightType;
        // Gives side 2 the rounds it needs without playing them; the step after the change to the
        // finished state then names the winner and counts the win.
        f.scene.mFight.mRoundsWon = {{0, f.scene.mRoundsToWin}};
        f.scene.SetMatchState(Scene::MATCH_STATE_FINISHED);
        f.Step();
        EXPECT_EQ(f.scene.mFight.mMatchWinner, (std::array<bool, 2>{{false, true}}));
        EXPECT_EQ(theSaveData.Get("DummyWins"), c.after);
        // Twenty-five wins unlock the character's ninth palette.
        EXPECT_EQ(theSaveData.Get("Dummy_Pal9"), std::string(c.after) == "25" ? "U" : "");
    }
    theSaveData.Set("DummyWins", "");
    theSaveData.Set("Dummy_Pal9", "");
}

// Walks one scene through the marks in order, each call building on the save data left by the
// last. Values 2 and 3 of the argument unlock different things, and the tenth palette comes only
// with 3.
TEST(Scene, UnlocksFollowTheProgressMarks) {
    DummyFight f;
    const char* keys[] = {"StoryDummy",          "ArcadeDummy",      "Dummy_Pal7",
                          "Dummy_Pal8",          "Dummy_Pal10",      "GalleryDummy_Story",
                          "GalleryDummy_Arcade", "Falling_Wreckage", "StoryVedizuror"};
    for (const char* key : keys) {
        theSaveData.Set(key, "");
    }
    // Nothing completed: nothing unlocks, not even the story every shown character finished.
    f.scene.UnlockGameContent(2);
    EXPECT_EQ(theSaveData.Get("Falling_Wreckage"), "");
    EXPECT_EQ(theSaveData.Get("StoryVedizuror"), "");

    theSaveData.Set("StoryDummy", "C");
    theSaveData.Set("ArcadeDummy", "C");
    f.scene.UnlockGameContent(2);
    EXPECT_EQ(theSaveData.Get("Falling_Wreckage"), "U");
    EXPECT_EQ(theSaveData.Get("Dummy_Pal7"), "U");
    EXPECT_EQ(theSaveData.Get("Dummy_Pal8"), "U");
    EXPECT_EQ(theSaveData.Get("GalleryDummy_Story"), "C");
    EXPECT_EQ(theSaveData.Get("GalleryDummy_Arcade"), "C");
    // Every shown character has finished its story.
    EXPECT_EQ(theSaveData.Get("StoryVedizuror"), "I");
    EXPECT_EQ(f.scene.GetAndClearMainMenuUnlockMsg(), "PaletteUnlocked");
    EXPECT_EQ(f.scene.GetAndClearMainMenuUnlockMsg2(), "VedizurorUnlocked");
    EXPECT_EQ(theSaveData.Get("Dummy_Pal10"), "");

    f.scene.UnlockGameContent(3);
    EXPECT_EQ(theSaveData.Get("Dummy_Pal10"), "U");
    // Other values change nothing.
    theSaveData.Set("Dummy_Pal10", "");
    // The story and arcade marks still stand and the key was just blanked, so only the argument 7
    // can keep the palette locked.
    f.scene.UnlockGameContent(7);
    EXPECT_EQ(theSaveData.Get("Dummy_Pal10"), "");
    for (const char* key : keys) {
        theSaveData.Set(key, "");
    }
}

// The step is noted in the intro, held back while the scene is in the fight, and taken once the
// scene state has changed. Taking it clears the note, so a further call leaves the seed at 68.
TEST(Scene, TheOnlineSeedStepsOnceTheMatchHasMovedOn) {
    DummyFight f;
    f.Load({0, 3});
    f.scene.mNetworkManager.mConnection.seed = 1;
    f.RunToFight();
    // Noted during the intro, not carried out during the fight.
    EXPECT_TRUE(f.scene.mFight.mSeedAdvancePending);
    EXPECT_EQ(f.scene.mNetworkManager.mConnection.seed, 1);
    f.scene.AdvanceOnlineSeedIfDue();
    EXPECT_EQ(f.scene.mNetworkManager.mConnection.seed, 1);
    f.scene.mSceneState = Scene::SCENE_QUICK_RESTART;
    f.scene.AdvanceOnlineSeedIfDue();
    EXPECT_EQ(f.scene.mNetworkManager.mConnection.seed, 68);
    EXPECT_FALSE(f.scene.mFight.mSeedAdvancePending);
    f.scene.AdvanceOnlineSeedIfDue();
    EXPECT_EQ(f.scene.mNetworkManager.mConnection.seed, 68);
}

TEST(Scene, PointArtWaitsUntilItsFrameIsConfirmed) {
    const struct {
        int current;
        int confirmed;
        bool loaded;
    } cases[] = {{-1, -1, true}, {12, 9, false}, {12, 10, true}, {12, 11, true}};
    // The art is due at frame 10: confirmed frame 9 keeps it waiting, 10 and 11 release it. With
    // both frames at -1 there is nothing to wait for, and it loads at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirmed);
        DummyFight f;
        f.Load({0, 3});
        f.RunToFight();
        f.files.currentFrame = c.current;
        f.files.confirmedFrame = c.confirmed;
        // One entry per side; -1 means nothing is pending, which is also what a finished load
        // leaves behind.
        f.scene.mFight.mPendingPointArtFrame = {{10, -1}};
        f.Step();
        EXPECT_EQ(f.scene.mFight.mPendingPointArtFrame[0], c.loaded ? -1 : 10);
    }
}

TEST(Scene, AFreshNetcodeLogStartsWithTheFightUnlessReSimulating) {
    for (const bool rollback : {false, true}) {
        DummyFight f;
        // Set before loading, since the log would begin within the first steps of the fight.
        f.files.rollback = rollback;
        f.Load({0, 3});
        f.Step();
        f.Step();
        // Two steps but one entry: the log is begun once, not on each frame. While re-simulating
        // it is not begun at all.
        EXPECT_EQ(f.files.ggpoLogStarts, rollback ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"GGPO log begins\n"})
            << rollback;
    }
}
