#include <gtest/gtest.h>

#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"

using namespace FighterSlots;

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
    for (const Case& c : cases) {
        v->SetSlot(DAMAGESCALE, c.scale);
        v->SetSlot(ISPOINT, c.point);
        v->SetSlot(INFINITEFOUND, c.infinite);
        v->SetSlot(TOTALSTUN, 0.0f);
        EXPECT_EQ(v->getScaledDamage(c.damage, nullptr), c.expected) << c.damage << " " << c.scale;
    }
}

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
    v->mHitCounter = &counter;
    const float expected[] = {1.0f, 1.0f, 0.875f, 0.765625f};
    for (float scale : expected) {
        v->addToCombo(1);
        EXPECT_EQ(v->Slot(DAMAGESCALE), scale) << v->mComboHits;
    }
    for (int i = 0; i < 40; ++i) {
        v->addToCombo(1);
    }
    EXPECT_EQ(v->Slot(DAMAGESCALE), ZSprite::MIN_DAMAGE_SCALE);
    EXPECT_EQ(counter, 44);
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
    v->addToCombo(3);
    v->restartCombo();
    EXPECT_EQ(v->mComboHits, 0);
    EXPECT_EQ(v->Slot(INFINITEFOUND), 0.0f);
    EXPECT_EQ(v->mComboId, static_cast<uint8_t>(id + 1));
}

TEST(ZSprite, JuggleLimitsAreCopiedOnTagIn) {
    FightFixture fight(kBoxerSource);
    ZSprite* a = fight.Spawn(false, {100, 0});
    ZSprite* b = fight.Spawn(false, {200, 0});
    a->mJuggleLimits.Insert(11);
    a->mJuggleLimits.Insert(22);
    b->CopyJuggleLimitedStatesFrom(a, true);
    EXPECT_FALSE(b->IsHashJuggleLimited(11));
    b->CopyJuggleLimitedStatesFrom(a, false);
    EXPECT_TRUE(b->IsHashJuggleLimited(11));
    EXPECT_TRUE(b->IsHashJuggleLimited(22));
    b->CopyJuggleLimitedStatesFrom(nullptr, false);
    EXPECT_TRUE(b->IsHashJuggleLimited(22));
}
