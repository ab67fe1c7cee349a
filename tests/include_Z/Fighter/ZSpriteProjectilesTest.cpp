/*
 * Checks what a sprite hands to a projectile it spawns: position, facing, data, links to its maker
 * and a record of the move it came from. CreateProjectileByType makes one child from explicit
 * arguments, while CreateProjectiles reads a ProjectileInfo and also fills in the spawn record.
 * Both add to the fixture's sprite list, where parents and leaders are named by index. Spawned
 * projectiles can spawn in turn, and slot operations can adjust a new one.
 */
#include <gtest/gtest.h>

#include "include_Z/Character/ProjectileInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "tests/include_Z/Fighter/CombatFixture.h"

using namespace FighterSlots;

// A relative offset is scaled, mirrored by facing and has its y flipped, since -20 means 20 up. In
// the scaled row x is 100 - 30 * 2 = 40 and y is 20 * 0.5 = 10. A world point is taken as it
// stands, whatever the facing.
TEST(ZSprite, SpawnPointFollowsFacingAndScale) {
    struct Case {
        const char* name;
        bool faceLeft;
        float xscale, yscale;
        int_point_struct offset;
        bool relative;
        int_point_struct expected;
    } cases[] = {
        {"facing left", true, 1.0f, 1.0f, {30, -20}, true, {70, 20}},
        {"facing right", false, 1.0f, 1.0f, {30, -20}, true, {130, 20}},
        {"scaled", true, 2.0f, 0.5f, {30, -20}, true, {40, 10}},
        {"world point", true, 1.0f, 1.0f, {400, 80}, false, {400, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightFixture fight(kBoxerSource);
        ZSprite* s = fight.Spawn(c.faceLeft, {100, 0});
        s->SetSlot(XSCALE, c.xscale);
        s->SetSlot(YSCALE, c.yscale);
        ZSprite* p = s->CreateProjectileByType(0, c.offset, c.relative, nullptr, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->mPos.x, c.expected.x);
        EXPECT_EQ(p->mPos.y, c.expected.y);
        EXPECT_EQ(p->Slot(FACINGDIR), s->Slot(FACINGDIR));
        EXPECT_EQ(p->mParent, s->mIndex);
        EXPECT_EQ(p->mLeader, s->mIndex);
        EXPECT_EQ(p->mData, s->mData->GetChildren()[0].get());
    }
}

// Index 1 is one past the only child of this data. The call must return null and leave the list at
// its old size, so no half-made sprite stays behind.
TEST(ZSprite, SpawnOutsideTheChildrenMakesNothing) {
    FightFixture fight(kBoxerSource);
    ZSprite* s = fight.Spawn(false, {100, 0});
    const unsigned before = fight.list.size();
    EXPECT_EQ(s->CreateProjectileByType(1, {0, 0}, true, nullptr, nullptr), nullptr);
    EXPECT_EQ(fight.list.size(), before);
}

TEST(ZSprite, SpawnRecordCarriesTheSpawningMove) {
    struct Case {
        const char* name;
        float roundOver;
        bool juggleLimited;
        int comboStage;
        // A finished round replaces the combo stage with -1, and a juggle-limited spawner marks
        // its projectile with kind 2 while the stage stays as it was.
        int expectedKind, expectedStage;
    } cases[] = {
        {"plain", 0.0f, false, 3, 0, 3},
        {"round over", -1.0f, false, 3, 0, -1},
        {"juggle limited", 0.0f, true, 5, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightFixture fight(kBoxerSource);
        ZSprite* s = fight.Spawn(false, {100, 0});
        s->SetSlot(CombatSlots::ROUNDOVER, c.roundOver);
        s->SetSlot(ISPOINT, 1.0f);
        s->mJuggleLimited = c.juggleLimited;
        s->mComboStage = c.comboStage;
        ProjectileInfo record;
        record.mChildIndex = 0;
        record.mOffset = {10, 0};
        const ZSprite::Index self = s->mIndex;
        s->CreateProjectiles(&record);
        ASSERT_EQ(fight.list.size(), 2u);
        const ZSprite& p = fight.list[1];
        // The spawn has added to the list, so the spawner is fetched again by its index before it
        // is read.
        s = fight.list.At(self);
        EXPECT_TRUE(p.mSpawnFromCharacter);
        EXPECT_EQ(p.mSpawningState, s->mState);
        EXPECT_EQ(p.mSpawnKind, c.expectedKind);
        EXPECT_EQ(p.mSpawnerComboStage, c.expectedStage);
        // ISPOINT is 1 in every row, yet the round over row expects false: the end of the round
        // overrides it.
        EXPECT_EQ(p.mSpawnerWasPoint, c.roundOver == 0.0f);

        // A grandchild counts as the character's move.
        ProjectileInfo again;
        fight.list[1].CreateProjectiles(&again);
        ASSERT_EQ(fight.list.size(), 3u);
        const ZSprite& g = fight.list[2];
        EXPECT_EQ(g.mParent, p.mIndex);
        EXPECT_EQ(g.mSpawnKind, c.expectedKind);
        // The kind is passed down in each row, but the state only with a nonzero kind. The
        // juggle-limited grandchild therefore keeps the character's state, and the other two get
        // null.
        EXPECT_EQ(g.mSpawningState, c.expectedKind != 0 ? p.mSpawningState : nullptr);
    }
}

// The spawner faces right and the chain sets the velocity before the facing. Setting the facing to
// 1 changes nothing, so 5 stays; setting it to -1 turns the projectile round and the velocity
// becomes -5.
TEST(ZSprite, SpawnSlotOpsThatTurnItAroundReverseItsCourse) {
    struct Case {
        const char* facing;
        float xvel;
    } cases[] = {{"FACINGDIR = 1", 5.0f}, {"FACINGDIR = -1", -5.0f}};
    for (const Case& c : cases) {
        FightFixture fight(kBoxerSource);
        ZSprite* s = fight.Spawn(false, {100, 0});
        std::unique_ptr<SlotOpChain> chain;
        for (const char* text : {"XVEL = 5", c.facing}) {
            auto op = std::make_unique<SlotOpChain>();
            ASSERT_TRUE(op->LoadArithmeticFromText(text));
            // AppendTo takes over each operation and keeps them in text order. The test owns the
            // finished chain and lends it to the spawn call as a plain pointer.
            SlotOpChain::AppendTo(&chain, std::move(op));
        }
        ZSprite* p = s->CreateProjectileByType(0, {0, 0}, true, chain.get(), nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Slot(XVEL), c.xvel) << c.facing;
    }
}
