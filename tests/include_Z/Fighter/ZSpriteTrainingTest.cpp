/*
 * Checks what a ZSprite does as the practice dummy: taking forced counter hits, counting blocks,
 * recording a broken limit and starting a reversal. The sprite learns its role and the options
 * from the installed scene, so a test fills in the scene, installs it and then calls a handler or
 * runs frames. Results come back in the sprite's COUNTERHIT slot or in the scene's own records,
 * and several cases check that a sprite or mode that does not qualify leaves these untouched.
 */
#include <gtest/gtest.h>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"
#include "tests/include_Z/Fighter/ModeScene.h"

using namespace FighterSlots;

// The combo window tells a first hit from a later one: 0 means that no combo is running, 10 that
// one is. So "first hit only" gives 1 at 0 and 0 at 10, while "after first hit" gives 1 at 10. A
// report, a miss or a nonzero recording state wins over the option, even over "always".
TEST(ZSprite, PracticeDummyTakesForcedCounterHits) {
    struct Case {
        const char* name;
        int option;
        int comboWindow;
        int reaction;
        int recording;
        float expected;
    } cases[] = {
        {"always", TrainingModeRecord::kCounterAlways, 0, HitInfo::kReactHit, 0, 1.0f},
        {"first hit", TrainingModeRecord::kCounterFirstHitOnly, 0, HitInfo::kReactHit, 0, 1.0f},
        {"first hit, later", TrainingModeRecord::kCounterFirstHitOnly, 10, HitInfo::kReactHit, 0,
         0.0f},
        {"after first hit", TrainingModeRecord::kCounterAfterFirstHit, 10, HitInfo::kReactHit, 0,
         1.0f},
        {"never", TrainingModeRecord::kCounterNever, 0, HitInfo::kReactHit, 0, 0.0f},
        {"report", TrainingModeRecord::kCounterAlways, 0, HitInfo::kReactReport, 0, 0.0f},
        {"miss", TrainingModeRecord::kCounterAlways, 0, HitInfo::kReactMiss, 0, 0.0f},
        {"recording", TrainingModeRecord::kCounterAlways, 0, HitInfo::kReactHit, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeScene scene;
        FightFixture fight(kBoxerSource);
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* d = fight.Spawn(true, {200, 0});
        // Makes this sprite the dummy; the handlers ask the scene who that is.
        scene.dummy = d;
        scene.record.options.forcedCounterHit = c.option;
        scene.record.comboWindow = c.comboWindow;
        scene.record.recordingState = c.recording;
        HitInfo hit;
        // Both reactions get the same value, so the result does not depend on whether the dummy
        // stands or is in the air.
        hit.ONGROUNDHIT = hit.ONAIRHIT = static_cast<uint8_t>(c.reaction);
        d->TrainingModePreHitHandler(&hit);
        EXPECT_EQ(d->Slot(COUNTERHIT), c.expected);
    }
}

TEST(ZSprite, PracticeDummyCountsBlocksAndRecordsTheFirstBrokenLimit) {
    PracticeScene scene;
    FightFixture fight(kBoxerSource);
    const FighterSceneQueries::Installation installed(&scene);
    ZSprite* d = fight.Spawn(true, {200, 0});
    ZSprite* other = fight.Spawn(false, {100, 0});
    scene.dummy = d;
    HitInfo hit;
    // The flag is set once and left on, and two handler calls give a count of 2: blocks are
    // counted per call, not per change of the flag.
    d->mWasBlocked = true;
    d->TrainingModeOnHitHandler(&hit);
    d->TrainingModeOnHitHandler(&hit);
    EXPECT_EQ(scene.record.BlockCount(), 2);

    // Only the dummy reports, and only the first hash until the scene clears it.
    other->TrainingModeIPSTriggeredHitHandler(5);
    // A hash of 0 means that nothing is recorded, which is what a report from a sprite other than
    // the dummy must leave.
    EXPECT_EQ(scene.record.GetTrainingModeIPSTriggeredHitHash(), 0u);
    d->TrainingModeIPSTriggeredHitHandler(7);
    // The second report is dropped: 7 stays until the record is cleared.
    d->TrainingModeIPSTriggeredHitHandler(9);
    EXPECT_EQ(scene.record.GetTrainingModeIPSTriggeredHitHash(), 7u);
    // Online practice is not the offline dummy's.
    scene.record.Clear();
    // The record was cleared first because the 7 from above would otherwise still be there and
    // hide whether the online call was ignored.
    scene.values.onlineFight = true;
    d->TrainingModeIPSTriggeredHitHandler(7);
    EXPECT_EQ(scene.record.GetTrainingModeIPSTriggeredHitHash(), 0u);
}

namespace {

// Wakes up in a state tagged "Reversal" (two frames) and then stands.
const char* kSleeperSource = R"(NAME Sleeper
STATE Stand
  NEXT Stand
  RECORD - 1
END
STATE Wake
  TAG Reversal
  NEXT Stand
  RECORD - 2
END
START Wake
)";

}  // namespace

// The reversal starts when a state tagged Reversal gives way to the next one, provided that the
// fight is practice, the sprite is the dummy and a recording is ready. Each failing case breaks
// one of these conditions.
TEST(ZSprite, PracticeDummyStartsItsReversalAsAReversalStateEnds) {
    struct Case {
        const char* name;
        int fightType;
        bool isDummy, ready;
        const char* source;
        bool plays;
    } cases[] = {
        {"dummy waking up", 8, true, true, kSleeperSource, true},
        {"not practice", 0, true, true, kSleeperSource, false},
        {"not the dummy", 8, false, true, kSleeperSource, false},
        {"no recording ready", 8, true, false, kSleeperSource, false},
        {"no reversal state", 8, true, true, kBoxerSource, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeScene scene;
        scene.values.fightType = c.fightType;
        scene.reversalReady = c.ready;
        FightFixture fight(c.source);
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* s = fight.Spawn();
        // The dummy is looked up in team slot 3 here; with a null entry the same sprite is an
        // ordinary fighter.
        scene.players[3] = c.isDummy ? s : nullptr;
        // Six frames cover the two of Wake and several of Stand, so a reversal that started again
        // while standing would show up as a second entry.
        for (int frame = 0; frame < 6; ++frame) {
            FightFixture::Frame(s, FightFixture::Input(8));
        }
        if (c.plays) {
            // An ASSERT, because the next line reads element 0 and must not run on an empty list.
            ASSERT_EQ(scene.reversalsPlayed.size(), 1u);
            EXPECT_EQ(scene.reversalsPlayed[0], s);
            EXPECT_EQ(scene.slotsChosen, 1);
        } else {
            EXPECT_TRUE(scene.reversalsPlayed.empty());
            // A recording slot must not be chosen either when nothing is played.
            EXPECT_EQ(scene.slotsChosen, 0);
        }
    }
}
