#include "include_Z/Fighter/ZSpriteListManager.h"

#include <gtest/gtest.h>

#include "tests/include_Z/Fighter/FightFixture.h"

TEST(ZSpriteListManager, IdsAreConsecutiveAndNeverZero) {
    FightFixture fight;
    ZSprite* a = fight.Spawn();
    ZSprite* b = fight.Spawn();
    EXPECT_EQ(b->mGUID, a->mGUID + 1);
    fight.list.mNextGUID = 0xFFFFFFFFu;
    EXPECT_EQ(fight.list.TakeNextGUID(), 0xFFFFFFFFu);
    EXPECT_EQ(fight.list.TakeNextGUID(), 1u);
    // A copy keeps the original's id but still draws one from the counter.
    const uint32_t next = fight.list.mNextGUID;
    const ZSprite copy(*a);
    EXPECT_EQ(copy.mGUID, a->mGUID);
    EXPECT_EQ(fight.list.mNextGUID, next + 1);
}

TEST(ZSpriteListManager, ElementsNeverMoveAndAFullStorageRefuses) {
    FightFixture fight(kWalkerSource, 3);
    ZSprite* first = fight.Spawn();
    ZSprite* second = fight.Spawn();
    ZSprite* third = fight.Spawn();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(fight.Spawn(), nullptr);
    EXPECT_EQ(&fight.list[0], first);
    EXPECT_EQ(fight.list.size(), 3u);
    // A released element comes back; the others forget it.
    second->mEnemy = first->mIndex;
    second->mPushbackTarget = first->mIndex;
    first->mEnded = true;
    fight.list.ReleaseEndedObjects();
    EXPECT_TRUE(first->mReleased);
    EXPECT_EQ(first->mGUID, 0u);
    EXPECT_EQ(second->mPushbackTarget, ZSprite::kNone);
    EXPECT_EQ(second->GetEnemy(), nullptr);
    EXPECT_EQ(fight.Spawn(), first);
    EXPECT_FALSE(first->mReleased);
}

TEST(ZSpriteListManager, RestartResetsTheObject) {
    FightFixture fight;
    ZSprite* s = fight.Spawn();
    s->SetSlot(25, 2.0f);  // PLAYERNUM
    s->SetSlot(38, 50.0f);
    s->mSlots.SetCurrentValueOfFlag(3, true);
    s->mHitActive = true;
    s->restart(true, {100, 0});
    EXPECT_EQ(s->mPos.x, 100);
    EXPECT_EQ(s->mPosF.x, 100.0f);
    EXPECT_EQ(s->Slot(56), -1.0f);
    EXPECT_EQ(s->Slot(25), 2.0f);
    EXPECT_EQ(s->Slot(38), 0.0f);
    EXPECT_FALSE(s->mSlots.GetCurrentValueOfFlag(3));
    EXPECT_FALSE(s->mHitActive);
    EXPECT_TRUE(s->mSolid);
    // The first record runs one game frame longer than its duration of 1.
    EXPECT_EQ(s->mAnimStatus.framesLeft, 2);
}
