#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

using namespace FighterSlots;

TEST(ZSpriteDraw, HitpauseShakeFollowsHitpauseAndBlockProgress) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    ASSERT_NE(s, nullptr);
    struct Case {
        float hitpause;
        float blocktype;
        int lastHitpause;
        bool inAttackHitpause;
        int expected;  // on an odd timer tick; even ticks give the negation
    };
    const Case cases[] = {
        {9, 0, 0, true, 4},  {1, 0, 0, true, 1},  {20, 0, 0, true, 4}, {12, 1, 12, true, 3},
        {9, 1, 12, true, 2}, {8, 1, 12, true, 1}, {6, 1, 12, true, 0}, {13, 1, 12, true, 0},
        {9, 0, 0, false, 0}, {0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        s->SetSlot(HITPAUSE, c.hitpause);
        s->SetSlot(BLOCKTYPE, c.blocktype);
        s->mLastHitHitpause = c.lastHitpause;
        s->mInAttackHitpause = c.inAttackHitpause;
        s->mTimerTicks = 3;
        EXPECT_EQ(s->GetVisualHitpauseXVibration(), c.expected) << c.hitpause << " " << c.blocktype;
        s->mTimerTicks = 4;
        EXPECT_EQ(s->GetVisualHitpauseXVibration(), -c.expected)
            << c.hitpause << " " << c.blocktype;
    }
}

TEST(ZSpriteDraw, TetheredChildInheritsItsParentsShake) {
    FightFixture fight;
    ZSprite* parent = fight.Spawn();
    ZSprite* child = fight.Spawn();
    ASSERT_NE(child, nullptr);
    parent->SetSlot(HITPAUSE, 9);
    parent->mInAttackHitpause = true;
    parent->mTimerTicks = 1;
    child->mParent = parent->mIndex;
    child->SetSlot(TETHEREDTO, 1);
    child->SetSlot(INTERACT, static_cast<float>(kInheritParentHitpause));
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 4);
    child->SetSlot(INTERACT, 0);
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 0);
    child->SetSlot(INTERACT, static_cast<float>(kInheritParentHitpause));
    child->SetSlot(TETHEREDTO, 2);
    EXPECT_EQ(child->GetVisualHitpauseXVibration(), 0);
}

TEST(ZSpriteDraw, PictureCornerMirrorsWithFacingAndShakes) {
    FightFixture fight;
    ZSprite* s = fight.Spawn(false, {100, 20});
    ASSERT_NE(s, nullptr);
    // The test character's frames have no pictures: the centre is the origin.
    EXPECT_EQ(s->getPicUpperLeft(0).x, 100);
    EXPECT_EQ(s->getPicUpperLeft(0).y, 20);
    s->SetSlot(HITPAUSE, 9);
    s->mInAttackHitpause = true;
    s->mTimerTicks = 1;
    EXPECT_EQ(s->getPicUpperLeft(0).x, 96);
    s->SetSlot(FACINGDIR, -1);
    EXPECT_EQ(s->getPicUpperLeft(0).x, 104);
}

}  // namespace
