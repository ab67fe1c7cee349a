/*
 * Checks the factor that scales an attacker's damage against a given victim, first as a bare
 * number and then through the two paths that apply it, a strike and a throw. Fight type, mode
 * flags and mode factors come from a ModeScene, which has to be installed before the multiplier is
 * asked for, while the fighters' own factors sit in their slots. A mode factor counts when both
 * the flag and the matching fight type are set.
 */
#include "include_Z/Fighter/FightDamageMultiplier.h"

#include <memory>

#include <gtest/gtest.h>

#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/SceneEnums.h"
#include "tests/include_Z/Fighter/CombatFixture.h"
#include "tests/include_Z/Fighter/ModeScene.h"

using namespace FighterSlots;

namespace {

// A survival run is an arcade fight with the scene's survival flag set.
constexpr int kSurvival = SceneEnums::FIGHT_TYPE_ARCADE, kChallenge = SceneEnums::FIGHT_TYPE_TRIALS;

}  // namespace

// The comparison is exact because these factors and their products are representable as floats. In
// the last case 2 * 1.5 * 0.5 * 0.25 gives 0.375; its survival flag is set too, but the fight type
// is the trials', so 1.25 stays out.
TEST(FightDamageMultiplier, SideAssistAndModeFactorsMultiplyInOrder) {
    struct Case {
        const char* name;
        float victimIsPoint;
        bool typingOn, typingApplies;
        int fightType;
        bool challenge, survival;
        float expected;
    } cases[] = {
        {"point victim", 1, false, false, 0, false, false, 2.0f},
        {"assist victim", 0, false, false, 0, false, false, 2.0f * 1.5f},
        {"typing mode", 1, true, true, 0, false, false, 2.0f * 0.5f},
        {"typing mode off", 1, false, true, 0, false, false, 2.0f},
        {"typing mode sets no factor", 1, true, false, 0, false, false, 2.0f},
        {"challenge", 1, false, false, kChallenge, true, false, 2.0f * 0.25f},
        {"challenge flag in another fight type", 1, false, false, kSurvival, true, false, 2.0f},
        {"survival", 1, false, false, kSurvival, false, true, 2.0f * 1.25f},
        {"survival flag in another fight type", 1, false, false, kChallenge, false, true, 2.0f},
        {"arcade run without the survival flag", 1, false, false, kSurvival, false, false, 2.0f},
        {"all of them", 0, true, true, kChallenge, true, true, 2.0f * 1.5f * 0.5f * 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeScene scene;
        scene.values.fightType = c.fightType;
        scene.values.challengeMode = c.challenge;
        scene.values.survivalMode = c.survival;
        scene.typingApplies = c.typingApplies;
        scene.typingFactor = 0.5f;
        scene.challengeFactor = 0.25f;
        scene.survivalFactor = 1.25f;
        // Held by pointer so that the object exists just in the cases that ask for it and is gone
        // before the next case starts.
        std::unique_ptr<TypingModeOn> typing;
        if (c.typingOn) {
            typing = std::make_unique<TypingModeOn>();
        }
        FightFixture fight(kBoxerSource);
        const FighterSceneQueries::Installation installed(&scene);
        ZSprite* a = fight.Spawn();
        ZSprite* v = fight.Spawn(true, {160, 0});
        a->SetSlot(DAMAGEMULT, 2.0f);
        v->SetSlot(ISPOINT, c.victimIsPoint);
        // Set for point victims as well, where it must have no effect: the 1.5 shows up in the
        // product when ISPOINT is 0.
        v->SetSlot(ASSISTDMGMOD, 1.5f);
        EXPECT_EQ(FightDamageMultiplier::For(*a, *v), c.expected);
    }
}

TEST(FightDamageMultiplier, HitAndThrowDamageTakeTheModeFactors) {
    ModeScene scene;
    scene.values.fightType = kChallenge;
    scene.values.challengeMode = true;
    scene.challengeFactor = 0.5f;
    FightFixture fight(kBoxerSource);
    const FighterSceneQueries::Installation installed(&scene);
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* v = fight.Spawn(true, {140, 0});
    for (ZSprite* s : {a, v}) {
        s->SetSlot(ISPOINT, 1.0f);
        s->SetSlot(TOTALSTUN, 0.0f);
    }
    a->mEnemy = v->mIndex;
    v->mEnemy = a->mIndex;
    // The jab (100 damage) reaches its active frame on the third frame.
    a->SetSlot(PLAYERNUM, 1.0f);
    v->SetSlot(PLAYERNUM, 2.0f);
    FightFixture::Frame(a, FightFixture::Input(0, true));
    FightFixture::Frame(v, FightFixture::Input(8));
    for (int i = 0; i < 2; ++i) {
        FightFixture::Frame(a, FightFixture::Input(8));
        FightFixture::Frame(v, FightFixture::Input(8));
    }
    ASSERT_TRUE(a->mHitActive);
    int_point_struct contact;
    int spark = 0;
    unsigned sound = 0;
    bool whiffed = false;
    ASSERT_TRUE(a->hasHit(v, contact, spark, sound, whiffed, ZSprite::HIT_CHECK_STRIKES));
    // The jab reaches from 110 to 150 and the victim's body spans 125 to 155, so it lands, and 100
    // * 0.5 leaves 50.
    EXPECT_EQ(v->Slot(CombatSlots::DAMAGE), 50.0f);

    // A throw's added damage: 80 at half, from a full life bar.
    scene.values.fightType = kSurvival;
    // The challenge flag is still set from the strike above, but the arcade fight type keeps its
    // 0.5 out. The throw takes 80 * 1.5 = 120 from the 1000 of the life bar.
    scene.values.survivalMode = true;
    scene.survivalFactor = 1.5f;
    ZSprite* t = fight.Spawn(false, {300, 0});
    ZSprite* w = fight.Spawn(true, {360, 0});
    w->SetSlot(ISPOINT, 1.0f);
    w->SetSlot(TOTALSTUN, 0.0f);
    w->getThrownBy(t);
    t->mHeldVictim = t->mThrowVictim = w->mIndex;
    t->SetSlot(THROWADDDMG, 80.0f);
    t->SetThrowVarsOnVictim(false);
    EXPECT_EQ(w->Slot(LIFEBAR), 1000.0f - 120.0f);
}
