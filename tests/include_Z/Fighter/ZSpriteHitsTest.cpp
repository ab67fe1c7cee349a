/*
 * Checks how an attack is resolved between two fighters, both as a single call and over whole
 * fight frames. Duel sets up the pair and can bring the attacker to its active frame, after which
 * Resolve makes one hasHit call and gathers its outputs. That call also changes the slots and
 * links of both fighters, so the cases start from a new Duel. FightFrame instead runs the complete
 * order of a frame, which shows the effects that arrive only on later frames, such as the loss of
 * life.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"

using namespace FighterSlots;

namespace {

constexpr int F = 0, N = 8;

// A Boxer at 100 facing right, jabbing, and a Boxer facing it at `victimX`.
struct Duel {
    explicit Duel(int victimX) : fight(kBoxerSource) {
        a = fight.Spawn(false, {100, 0});
        v = fight.Spawn(true, {victimX, 0});
        a->SetSlot(PLAYERNUM, 1.0f);
        v->SetSlot(PLAYERNUM, 2.0f);
        // The fighters know each other by storage index, in both directions.
        a->mEnemy = v->mIndex;
        v->mEnemy = a->mIndex;
        // Point characters with an empty undizzy meter: damage is neither an assist's nor
        // scaled for a full meter.
        a->SetSlot(ISPOINT, 1.0f);
        v->SetSlot(ISPOINT, 1.0f);
        v->SetSlot(TOTALSTUN, 0.0f);
    }
    // Runs the attacker up to the jab's active frame.
    void ToActiveFrame() {
        FightFixture::Frame(a, FightFixture::Input(F, true));
        FightFixture::Frame(v, FightFixture::Input(N));
        for (int i = 0; i < 2; ++i) {
            FightFixture::Frame(a, FightFixture::Input(N));
            FightFixture::Frame(v, FightFixture::Input(N));
        }
        ASSERT_TRUE(a->mHitActive);
        ASSERT_EQ(a->getNumBoxes(0), 1);
    }
    // The order of these members matters. The scene must exist before it is installed, and the
    // fight is built last and destroyed first, so the scene is installed for the fight's whole
    // life.
    TestScene scene;
    const FighterSceneQueries::Installation installed{&scene};
    FightFixture fight;
    ZSprite* a = nullptr;
    ZSprite* v = nullptr;
};

// The starting values of 99 and -1 are markers. A test that still finds 99 knows that hasHit did
// not write that output.
struct Outcome {
    bool result = false;
    int spark = 99;
    unsigned sound = 99;
    bool whiffed = false;
    int_point_struct contact{-1, -1};
};

Outcome Resolve(ZSprite* a, ZSprite* v, ZSprite::HitCheckEnum mode) {
    Outcome o;
    o.result = a->hasHit(v, o.contact, o.spark, o.sound, o.whiffed, mode);
    return o;
}

}  // namespace

// A true result means there is a contact to show, not that the victim was hurt: a whiff and a mere
// report return true as well. The checks on the counters and on the victim's slots tell the kinds
// apart.
TEST(ZSprite, HitResolutionDecidesHitBlockAndWhiff) {
    enum Kind { kHit, kBlock, kWhiff, kNone, kReport };
    struct Case {
        const char* name;
        int victimX;
        int blockType, invincible, interact, matchState;
        ZSprite::HitCheckEnum mode;
        Kind kind;
    } cases[] = {
        {"hit", 140, 0, 0, 0, 0, ZSprite::HIT_CHECK_STRIKES, kHit},
        {"block", 140, 3, 0, 0, 0, ZSprite::HIT_CHECK_STRIKES, kBlock},
        {"wrong block height", 140, 2, 0, 0, 0, ZSprite::HIT_CHECK_STRIKES, kBlock},
        {"invincible", 140, 0, 3, 0, 0, ZSprite::HIT_CHECK_STRIKES, kWhiff},
        {"invincible to other types", 140, 0, 4, 0, 0, ZSprite::HIT_CHECK_STRIKES, kHit},
        {"round over", 140, 0, 0, 0, 10, ZSprite::HIT_CHECK_STRIKES, kWhiff},
        {"out of reach", 300, 0, 0, 0, 0, ZSprite::HIT_CHECK_STRIKES, kNone},
        {"throw pass", 140, 0, 0, 0, 0, ZSprite::HIT_CHECK_THROWS, kNone},
        {"cannot be hit by enemies", 140, 0, 0, 8, 0, ZSprite::HIT_CHECK_STRIKES, kNone},
        {"report only", 140, 0, 0, 16, 0, ZSprite::HIT_CHECK_STRIKES, kReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(c.victimX);
        d.ToActiveFrame();
        d.scene.values.matchState = c.matchState;
        // These are set after the frames have run, so the updates on the way to the active frame
        // cannot change them.
        d.v->SetSlot(BLOCKTYPE, static_cast<float>(c.blockType));
        d.v->SetSlot(INVINCIBLE, static_cast<float>(c.invincible));
        d.v->SetSlot(INTERACT, static_cast<float>(c.interact));
        const Outcome o = Resolve(d.a, d.v, c.mode);
        switch (c.kind) {
            case kHit:
                EXPECT_TRUE(o.result);
                EXPECT_FALSE(o.whiffed);
                // The jab's own spark.
                EXPECT_EQ(o.spark, 7);
                EXPECT_TRUE(d.v->mWasTouched);
                EXPECT_FALSE(d.v->mWasBlocked);
                EXPECT_EQ(d.v->Slot(HITSTUN), 12.0f);
                EXPECT_EQ(d.v->Slot(HITPAUSE), 5.0f);
                EXPECT_EQ(d.a->Slot(HITPAUSE), 5.0f);
                // The damage is only noted on the victim here. Its life falls later, when it
                // enters its hurt state and the slot ops kept in mLastHitSlotOps are run.
                EXPECT_EQ(d.v->Slot(CombatSlots::DAMAGE), 100.0f);
                EXPECT_EQ(d.a->Slot(NUMHITS), 1.0f);
                EXPECT_EQ(d.a->Slot(NUMTOUCHES), 1.0f);
                EXPECT_EQ(d.v->mAttacker, d.a->mIndex);
                EXPECT_NE(d.v->mLastHitSlotOps, nullptr);
                // The middle of the overlap of the jab box and the victim's body.
                EXPECT_EQ(o.contact.x, 137);
                EXPECT_EQ(o.contact.y, -50);
                break;
            // A blocked hit adds to NUMBLOCKS and not to NUMHITS. Its spark of -1 takes the place
            // of the jab's own 7.
            case kBlock:
                EXPECT_TRUE(o.result);
                EXPECT_EQ(o.spark, -1);
                EXPECT_TRUE(d.v->mWasBlocked);
                EXPECT_TRUE(d.a->mLastHitBlocked);
                EXPECT_EQ(d.a->Slot(NUMBLOCKS), 1.0f);
                EXPECT_EQ(d.a->Slot(NUMHITS), 0.0f);
                break;
            case kWhiff:
                EXPECT_TRUE(o.result);
                EXPECT_TRUE(o.whiffed);
                // A whiffed hit that has a spark shows the whiff spark.
                EXPECT_EQ(o.spark, -2);
                EXPECT_TRUE(d.a->mWhiffContactMade);
                EXPECT_FALSE(d.v->mWasTouched);
                EXPECT_EQ(d.v->Slot(HITSTUN), 0.0f);
                // One whiff contact per hit.
                EXPECT_FALSE(Resolve(d.a, d.v, c.mode).result);
                break;
            case kNone:
                EXPECT_FALSE(o.result);
                // The markers are still in place, so a missed check leaves the caller's spark and
                // sound as they were.
                EXPECT_EQ(o.spark, 99);
                EXPECT_EQ(o.sound, 99u);
                EXPECT_FALSE(d.v->mWasTouched);
                break;
            // The victim is marked as touched, but the attacker gets no credit for a touch or a
            // hit.
            case kReport:
                EXPECT_TRUE(o.result);
                EXPECT_EQ(o.spark, 0);
                EXPECT_TRUE(d.v->mWasTouched);
                EXPECT_EQ(d.a->Slot(NUMTOUCHES), 0.0f);
                EXPECT_EQ(d.a->Slot(NUMHITS), 0.0f);
                break;
        }
    }
}

TEST(ZSprite, ThrowHitTakesTheVictim) {
    struct Case {
        const char* name;
        float point;
        int interact;
        bool thrown;
    } cases[] = {
        {"point character", 1.0f, 0, true},
        {"unthrowable", 1.0f, 32, false},
        {"assist", 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d(140);
        d.ToActiveFrame();
        // The jab's boxes stay active and only the hit data is swapped for a throw. Its spark of 4
        // differs from the jab's 7, so the result shows which data was used.
        HitInfo grab;
        grab.TYPE = HitInfo::kTypeThrow;
        grab.ONGROUNDHIT = grab.ONAIRHIT = HitInfo::kReactThrow;
        grab.SPARK = 4;
        d.a->mCurrentHit = &grab;
        d.v->SetSlot(ISPOINT, c.point);
        d.v->SetSlot(INTERACT, static_cast<float>(c.interact));
        // The strike pass must pass over a throw and leave it unused, or the throw pass after it
        // would find nothing.
        EXPECT_FALSE(Resolve(d.a, d.v, ZSprite::HIT_CHECK_STRIKES).result);
        const Outcome o = Resolve(d.a, d.v, ZSprite::HIT_CHECK_THROWS);
        EXPECT_EQ(o.result, c.thrown);
        EXPECT_EQ(d.v->Slot(THROWN), c.thrown ? 1.0f : 0.0f);
        // A throw links both sides, the victim in mHeldVictim and the attacker in mThrower. Where
        // it fails, both stay at kNone.
        EXPECT_EQ(d.a->mHeldVictim, c.thrown ? d.v->mIndex : ZSprite::kNone);
        EXPECT_EQ(d.v->mThrower, c.thrown ? d.a->mIndex : ZSprite::kNone);
        if (c.thrown) {
            EXPECT_EQ(o.spark, 4);
            // The thrown victim changes state within the call, while a victim of a strike enters
            // its hurt state on the next frame.
            EXPECT_EQ(d.v->SlotInt(STATENUM), kBoxerHurt);
            EXPECT_EQ(d.a->Slot(NUMHITS), 1.0f);
            // Letting go by anyone but the thrower changes nothing.
            d.v->getUnThrownBy(d.v);
            EXPECT_EQ(d.v->Slot(THROWN), 1.0f);
            d.v->getUnThrownBy(d.a);
            EXPECT_EQ(d.v->Slot(THROWN), 0.0f);
            EXPECT_EQ(d.a->mHeldVictim, ZSprite::kNone);
        }
        // The throw data is a local that is destroyed before the Duel, so the attacker must not
        // keep pointing at it.
        d.a->mCurrentHit = nullptr;
        d.a->mHitActive = false;
    }
}

// Names exist for 0 to 4 only, and any other tested value, negative ones included, gives UNKNOWN.
TEST(ZSprite, HitTypeNamesCoverEveryValue) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "NONE"},     {1, "HIGHHIT"},  {2, "LOWHIT"},  {3, "MIDHIT"},  {4, "THROWHIT"},
        {16, "UNKNOWN"}, {32, "UNKNOWN"}, {5, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZSprite::HitTypeName(c.first), c.second) << c.first;
    }
}

namespace {

// One fight frame in the scene's order: inputs and updates, moves, the push pass, the hit pass
// (strikes, then throws) and the collision snapshots.
void FightFrame(ZSprite* a, ZSprite* v, const ZInput& attackerInput) {
    const ZInput neutral = FightFixture::Input(N);
    a->checkZMotions(&attackerInput);
    a->Update(true, true);
    v->checkZMotions(&neutral);
    v->Update(true, true);
    // Both fighters have finished their updates before either one moves.
    for (ZSprite* s : {a, v}) {
        s->updateTetheredPosition();
        s->ApplyPositionChanges();
    }
    // The push pass only queues its moves, so they need a second ApplyPositionChanges before hits
    // are checked at the final positions.
    if (ZSprite::CheckCollision(a, v)) {
        a->ApplyPositionChanges();
        v->ApplyPositionChanges();
    }
    // Strikes are checked in both directions before any throw, so a strike is resolved ahead of a
    // throw in the same frame.
    for (ZSprite::HitCheckEnum mode : {ZSprite::HIT_CHECK_STRIKES, ZSprite::HIT_CHECK_THROWS}) {
        for (auto pair : {std::make_pair(a, v), std::make_pair(v, a)}) {
            // The outputs are dropped, since the table test looks only at what the hits leave in
            // the fighters.
            int_point_struct contact;
            int spark = 0;
            unsigned sound = 0;
            bool whiffed = false;
            pair.first->hasHit(pair.second, contact, spark, sound, whiffed, mode);
        }
    }
    a->UpdateCollisionCheckInfo();
    v->UpdateCollisionCheckInfo();
}

}  // namespace

TEST(ZSprite, JabHitsTheOtherFighterFrameByFrame) {
    struct Row {
        int life, hitstun, hitpause, comboHits, state, attackerPause;
    };
    // The jab connects on its third frame: both take the hit pause and the victim its hitstun.
    // The next frame the victim enters its hurt state, which runs the hit's slot ops (the life
    // loss) and counts the combo hit; hitstun runs down once the hit pause is over.
    const Row expected[] = {
        {1000, 0, 0, 0, kBoxerStand, 0},  {1000, 0, 0, 0, kBoxerStand, 0},
        {1000, 12, 5, 0, kBoxerStand, 5}, {900, 12, 5, 1, kBoxerHurt, 4},
        {900, 12, 4, 1, kBoxerHurt, 3},   {900, 12, 3, 1, kBoxerHurt, 2},
        {900, 12, 2, 1, kBoxerHurt, 1},   {900, 12, 1, 1, kBoxerHurt, 0},
        {900, 11, 0, 1, kBoxerHurt, 0},   {900, 10, 0, 1, kBoxerHurt, 0},
        {900, 9, 0, 1, kBoxerHurt, 0},    {900, 8, 0, 1, kBoxerHurt, 0},
    };
    Duel d(150);
    int frame = 0;
    for (const Row& row : expected) {
        // The button is pressed on frame 0 only. The hit then lands on frame 2, the same third
        // frame that ToActiveFrame stops at.
        FightFrame(d.a, d.v, FightFixture::Input(frame == 0 ? F : N, frame == 0));
        EXPECT_EQ(d.v->SlotInt(LIFEBAR), row.life) << "frame " << frame;
        EXPECT_EQ(d.v->SlotInt(HITSTUN), row.hitstun) << "frame " << frame;
        EXPECT_EQ(d.v->SlotInt(HITPAUSE), row.hitpause) << "frame " << frame;
        EXPECT_EQ(d.v->mComboHits, row.comboHits) << "frame " << frame;
        EXPECT_EQ(d.v->SlotInt(STATENUM), row.state) << "frame " << frame;
        EXPECT_EQ(d.a->SlotInt(HITPAUSE), row.attackerPause) << "frame " << frame;
        if (frame == 2) {
            EXPECT_EQ(d.a->SlotInt(NUMHITS), 1);
        }
        ++frame;
    }
    // A single hit leaves the scale at 1, which fits the full loss of 100 from 1000 to 900.
    EXPECT_EQ(d.v->Slot(DAMAGESCALE), 1.0f);
    EXPECT_EQ(d.v->mAttacker, d.a->mIndex);
}
