/*
 * Checks how a ZSprite scales damage, counts hits, ends a combo and tracks juggle limits and combo
 * stages. The tests set up slots and public fields by hand, call the method under test and read
 * the same fields back, mostly without playing whole frames. What a call leaves behind stays in
 * the sprite, so tests that reuse one rely on their order of calls, while the later table tests
 * spawn a new one for each case. The juggle and stage tests take their states by number from a
 * small text definition.
 */
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"
#include "tests/include_Z/Fighter/ModeScene.h"

using namespace FighterSlots;

// The results are cut toward zero, not rounded: 999 * 0.2 = 199.8 gives 199, and -100 * 0.875 =
// -87.5 gives -87. The minimum depends on the damage: at the same scale of 0.2, 1200 gives 1200 *
// 0.275 = 330 instead of 240.
TEST(ZSprite, DamageIsScaledWithItsMinimums) {
    struct Case {
        int damage;
        float scale;
        float point;
        float infinite;
        int expected;
    } cases[] = {
        {1200, 0.2f, 0.0f, 0.0f, 330},  // hard hits keep 0.275
        {999, 0.2f, 0.0f, 0.0f, 199},
        {-100, 0.875f, 0.0f, 0.0f, -87},  // the sign is kept
        {100, 1.0f, 0.0f, 0.0f, 100},
        {100, 0.1f, 0.0f, 0.0f, 20},  // never below 0.2
        {0, 0.5f, 0.0f, 0.0f, 0},
        // Burstable on a point character with the undizzy meter below its maximum: halved.
        {100, 1.0f, 1.0f, 2.0f, 50},
    };
    FightFixture fight(kBoxerSource);
    ZSprite* v = fight.Spawn(false, {100, 0});
    // One sprite serves all the cases, so each pass writes all four slots; a slot left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        v->SetSlot(DAMAGESCALE, c.scale);
        v->SetSlot(ISPOINT, c.point);
        v->SetSlot(INFINITEFOUND, c.infinite);
        // An empty meter keeps the last case at 50; the next test covers the full one.
        v->SetSlot(TOTALSTUN, 0.0f);
        EXPECT_EQ(v->getScaledDamage(c.damage, nullptr), c.expected) << c.damage << " " << c.scale;
    }
}

// Same hit as the last case above, but here the meter alone lowers it: 100 becomes 55 although
// INFINITEFOUND is never set.
TEST(ZSprite, FullUndizzyMeterScalesPointDamageDown) {
    FightFixture fight(kBoxerSource);
    ZSprite* v = fight.Spawn(false, {100, 0});
    v->SetSlot(ISPOINT, 1.0f);
    v->SetSlot(TOTALSTUN, 200.0f);  // the definition's maximum
    EXPECT_EQ(v->getScaledDamage(100, nullptr), 55);
}

TEST(ZSprite, ComboHitsScaleFromTheThirdHit) {
    FightFixture fight(kBoxerSource);
    ZSprite* v = fight.Spawn(false, {100, 0});
    int counter = 0;
    // The sprite adds its hits through this pointer, so the local has to outlive the addToCombo
    // calls below.
    v->mHitCounter = &counter;
    // From the third hit on, each hit multiplies the scale by 0.875: 0.875 * 0.875 = 0.765625.
    // These values are exact in binary, so the floats can be compared for equality.
    const float expected[] = {1.0f, 1.0f, 0.875f, 0.765625f};
    for (float scale : expected) {
        v->addToCombo(1);
        EXPECT_EQ(v->Slot(DAMAGESCALE), scale) << v->mComboHits;
    }
    // Without a floor, 42 factors of 0.875 would bring the scale to about 0.004; it has to stop at
    // the minimum instead.
    for (int i = 0; i < 40; ++i) {
        v->addToCombo(1);
    }
    EXPECT_EQ(v->Slot(DAMAGESCALE), ZSprite::MIN_DAMAGE_SCALE);
    EXPECT_EQ(counter, 44);
    // A hit count of 0 adds nothing, and the unscaled hits still count toward the combo: 44 + 0 +
    // 3 = 47.
    v->addToCombo(0);
    v->addToComboNoDmgScaling(3);
    EXPECT_EQ(v->mComboHits, 47);
    EXPECT_TRUE(v->GetNumComboHitsWasNonzeroForIPSChecks());
}

TEST(ZSprite, RestartComboEndsTheCombo) {
    FightFixture fight(kBoxerSource);
    ZSprite* v = fight.Spawn(false, {100, 0});
    // Without combo hits only the scale and the air hint are reset.
    v->SetSlot(DAMAGESCALE, 0.5f);
    v->SetSlot(CombatSlots::AIRHINT, 7.0f);
    v->SetSlot(INFINITEFOUND, 1.0f);
    const uint8_t id = v->mComboId;
    v->restartCombo();
    EXPECT_EQ(v->Slot(DAMAGESCALE), 1.0f);
    EXPECT_EQ(v->Slot(CombatSlots::AIRHINT), 0.0f);
    EXPECT_EQ(v->Slot(INFINITEFOUND), 1.0f);
    EXPECT_EQ(v->mComboId, id);
    // INFINITEFOUND is still 1 from the first half, so this restart, now with hits to end, is what
    // clears it.
    v->addToCombo(3);
    v->restartCombo();
    EXPECT_EQ(v->mComboHits, 0);
    EXPECT_EQ(v->Slot(INFINITEFOUND), 0.0f);
    // The id is one byte and wraps from 255 to 0. The sum is an int, so without the cast it would
    // be compared as 256.
    EXPECT_EQ(v->mComboId, static_cast<uint8_t>(id + 1));
}

TEST(ZSprite, JuggleLimitsAreCopiedOnTagIn) {
    FightFixture fight(kBoxerSource);
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* b = fight.Spawn(false, {200, 0});
    a->mJuggleLimits.Insert(11);
    a->mJuggleLimits.Insert(22);
    // With the flag true the limit is not taken over; with false both are. A null source leaves
    // the limits already held in place.
    b->CopyJuggleLimitedStatesFrom(a, true);
    EXPECT_FALSE(b->IsHashJuggleLimited(11));
    b->CopyJuggleLimitedStatesFrom(a, false);
    EXPECT_TRUE(b->IsHashJuggleLimited(11));
    EXPECT_TRUE(b->IsHashJuggleLimited(22));
    b->CopyJuggleLimitedStatesFrom(nullptr, false);
    EXPECT_TRUE(b->IsHashJuggleLimited(22));
}

namespace {

// Plain, two juggle-limited moves and a super without a limit.
const char* kJugglerSource = R"(NAME Juggler
STATE Plain
  NEXT Plain
  RECORD - 1
END
STATE MoveA
  JUGGLE MoveA
  NEXT Plain
  RECORD - 1
END
STATE MoveB
  JUGGLE MoveB
  NEXT Plain
  RECORD - 1
END
STATE Super
  TAG Super
  NEXT Plain
  RECORD - 1
END
START Plain
)";

}  // namespace

TEST(ZSprite, StateChangesKeepTheJuggleLimitConditions) {
    // These values are the positions of the STATE blocks in kJugglerSource, so adding or moving a
    // block there means changing them too.
    enum { kPlain, kA, kB, kSuper };
    struct Case {
        const char* name;
        int from, to;
        int stage;
        bool forceAdvance;
        bool usedB;  // MoveB's limit is already used in this combo
        // Expected fields after the call. A used limit blocks the move only from stage 5 on.
        // Forcing the advance lifts that between two limited moves, but not when coming from the
        // plain state, where the force bit is dropped and the move is still limited.
        bool limited, forceAdvanceAfter, stageChanged, checkJuggle, sharedMark;
    } cases[] = {
        {"limited to limited, at stage 5 and used", kA, kB, 5, false, true, true, false, false,
         false, false},
        {"limited to limited, not yet used", kA, kB, 5, false, false, false, false, false, false,
         false},
        {"limited to limited, below stage 5", kA, kB, 4, false, true, false, false, false, false,
         false},
        {"limited to limited while forcing the advance", kA, kB, 5, true, true, false, true, false,
         false, false},
        {"limited move into a super", kA, kSuper, 5, false, false, false, false, false, false,
         false},
        {"plain into a used limited move at stage 5", kPlain, kB, 5, true, true, true, false, false,
         false, false},
        {"plain into a super", kPlain, kSuper, 5, true, false, false, false, false, false, true},
        {"limited to plain while forcing the advance", kA, kPlain, 5, true, false, false, false,
         true, true, false},
        {"limited to plain", kA, kPlain, 5, false, false, false, false, false, true, false},
        {"plain to plain", kPlain, kPlain, 5, false, false, false, false, false, true, true},
        {"same move again keeps the shared mark", kA, kA, 5, false, false, false, false, false,
         false, true},
    };
    FightFixture fight(kJugglerSource);
    const int numbers[] = {0, 1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZSprite* s = fight.Spawn();
        const SpriteState* from = fight.data->GetStateByNumber(numbers[c.from]);
        const SpriteState* to = fight.data->GetStateByNumber(numbers[c.to]);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        // Every field starts at a value the update may have to clear, so a field left alone can be
        // told from one that was reset.
        s->mComboStage = c.stage;
        s->mIPSForceAdvance = c.forceAdvance;
        s->mIPSTrigger = s->mIPSTriggerSeen = true;
        s->mIPSValues = {7, 9};
        s->mJuggleLimited = true;
        s->mSharedJuggleMark = true;
        if (c.usedB) {
            // The hash comes from the target state, so the flag only makes sense in rows that lead
            // into MoveB.
            s->mJuggleLimits.Insert(to->GetJuggleLimitHash());
        }
        s->UpdateJuggleLimitConditions(from, to);
        EXPECT_EQ(s->mJuggleLimited, c.limited);
        EXPECT_EQ(s->mIPSForceAdvance, c.forceAdvanceAfter);
        EXPECT_EQ(s->mComboStageChanged, c.stageChanged);
        EXPECT_EQ(s->mIPSCheckJuggle, c.checkJuggle);
        EXPECT_EQ(s->mSharedJuggleMark, c.sharedMark || from == to);
        // Entering from the plain state counts even for the super, which has no limit of its own.
        // Both crossings zero the values, but only the way back to plain drops the trigger; MoveA
        // into the super is neither, so it keeps 7.
        const bool intoLimit = c.from == kPlain && c.to != kPlain;
        const bool outOfLimit = c.from != kPlain && c.to == kPlain;
        EXPECT_EQ(s->mIPSValues[0], intoLimit || outOfLimit ? 0 : 7);
        EXPECT_EQ(s->mIPSTrigger, !outOfLimit);
    }
}

TEST(ZSprite, EndOfAComboClearsTheAttackingSidesAssistMark) {
    struct Case {
        float player, point;
        std::vector<int> cleared;
    } cases[] = {{1, 1, {1}}, {2, 1, {0}}, {1, 0, {}}, {3, 1, {}}};
    for (const Case& c : cases) {
        ModeScene scene;
        FightFixture fight(kBoxerSource);
        // Declared after the scene, so it is destroyed before the scene it points to.
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* v = fight.Spawn();
        v->SetSlot(PLAYERNUM, c.player);
        v->SetSlot(ISPOINT, c.point);
        v->restartCombo();
        EXPECT_TRUE(scene.assistMarksCleared.empty()) << "no combo to end";
        v->addToCombo(2);
        v->restartCombo();
        EXPECT_EQ(scene.assistMarksCleared, c.cleared) << c.player << " " << c.point;
    }
}

TEST(ZSprite, ComboEndAloneRestartsTheStagesOnceTheEnemyLeftTheCombo) {
    enum { kPlain = 0, kLimited = 1 };
    struct Case {
        const char* name;
        bool continuing;
        bool enemyInCombo;
        bool enemyInANewCombo;
        int state;
        bool air;
        int stage;  // -1: the combo's tracking stays as it was
    } cases[] = {
        {"enemy still in the combo", true, true, false, kPlain, false, -1},
        {"no combo was being continued", false, false, false, kPlain, false, -1},
        {"enemy out of the combo, plain state", true, false, false, kPlain, false, 0},
        {"enemy in another combo, limited state in the air", true, true, true, kLimited, true, 1},
        {"enemy out of the combo, limited state on the ground", true, false, false, kLimited, false,
         2},
    };
    FightFixture fight(kJugglerSource);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZSprite* s = fight.Spawn();
        ZSprite* e = fight.Spawn(true);
        s->mEnemy = e->mIndex;
        s->mState = fight.data->GetStateByNumber(c.state);
        s->SetSlot(SPRITESTATE, c.air ? 1.0f : 0.0f);
        s->mComboStage = 5;
        s->mPendingComboStage = 4;
        s->mJuggleLimits.Insert(1234u);
        s->mIPSValues = {7, 9};
        s->mIPSForceAdvance = true;
        s->mContinuingCombo = c.continuing;
        s->mComboEnemy = e->mIndex;
        // The enemy counts as still in this combo only while its id matches the one stored here.
        // Raising the id below therefore ends the combo even though the enemy's hits are nonzero.
        s->mComboEnemyId = e->mComboId;
        e->mComboHitsWereNonzero = c.enemyInCombo;
        if (c.enemyInANewCombo) {
            ++e->mComboId;
        }
        s->UpdateIPS_ComboEndOnly();
        // A reset restarts the stage from the current state: 0 when plain, 1 when limited in the
        // air, 2 when limited on the ground. Otherwise all of the tracking must come through
        // untouched.
        const bool reset = c.stage >= 0;
        EXPECT_EQ(s->mComboStage, reset ? c.stage : 5);
        EXPECT_EQ(s->mPendingComboStage, reset ? -1 : 4);
        EXPECT_EQ(s->mJuggleLimits.Empty(), reset);
        EXPECT_EQ(s->mIPSValues[0], reset ? 0 : 7);
        EXPECT_EQ(s->mIPSForceAdvance, !reset);
        // The next advance's stage step still sees the combo end.
        EXPECT_EQ(s->mContinuingCombo, c.continuing);
    }
}

TEST(ZSprite, ANewComboStartsCleanEvenFromStageZero) {
    FightFixture fight(kJugglerSource);
    ZSprite* s = fight.Spawn();
    // Left over from a limited move before a restart, which keeps the force-advance bit.
    s->mComboStage = 0;
    s->mIPSForceAdvance = true;
    s->mComboStageChanged = true;
    s->mJuggleLimits.Insert(1234u);
    s->mPendingComboStage = 5;
    s->mIPSValues = {7, 9};
    // The stage is already 0, so the cleanup cannot depend on the stage number changing.
    s->InternalAdvance();
    EXPECT_EQ(s->mComboStage, 0);
    EXPECT_FALSE(s->mIPSForceAdvance);
    EXPECT_FALSE(s->mComboStageChanged);
    EXPECT_TRUE(s->mJuggleLimits.Empty());
    EXPECT_EQ(s->mPendingComboStage, -1);
    EXPECT_EQ(s->mIPSValues[0], 0);
    // A limited move now starts a combo at its first stage (1: nothing stands under it) and
    // stays there without a trigger.
    for (int frame = 0; frame < 3; ++frame) {
        // MoveA's NEXT is Plain, so the state is put back before each advance to keep the sprite
        // in the limited move.
        s->mState = fight.data->GetStateByNumber(1);
        s->InternalAdvance();
    }
    EXPECT_EQ(s->mComboStage, 1);
    EXPECT_FALSE(s->mIPSForceAdvance);
}
