#include "include_Z/Fighter/ZSpriteListManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/ZSpriteStorageRecord.h"
#include "include_Z/Modes/Fletcher32.h"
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

TEST(ZSpriteListManager, FreedElementsAreReusedFirstFreedFirst) {
    FightFixture fight(kWalkerSource, 8);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(fight.Spawn(), nullptr);
    }
    fight.list.flagForRemoval(3);
    fight.list.flagForRemoval(1);
    // Queued twice, never handed out, or outside: ignored, so no element goes out twice.
    for (int index : {3, 6, -1, 99}) {
        fight.list.flagForRemoval(index);
    }
    EXPECT_EQ(fight.list.FreeCount(), 2);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 3);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 1);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 5);
    EXPECT_EQ(fight.list.size(), 6u);
}

TEST(ZSpriteListManager, PutInListKeepsTheObjectAndItsId) {
    FightFixture fight(kWalkerSource, 4);
    ZSprite* first = fight.Spawn();
    fight.Spawn();
    const ZSprite outside(fight.data.get());
    ASSERT_NE(outside.mGUID, 0u);
    fight.list.flagForRemoval(first->mIndex);
    ZSprite* stored = fight.list.putInList(outside);
    ASSERT_EQ(stored, first);
    EXPECT_EQ(stored->mGUID, outside.mGUID);
    EXPECT_EQ(stored->mIndex, 0);
    EXPECT_TRUE(stored->IsOwnLeader());
    EXPECT_FALSE(stored->mReleased);
    // With nothing freed it appends; a full storage refuses.
    EXPECT_EQ(fight.list.putInList(&outside)->mIndex, 2);
    EXPECT_EQ(fight.list.putInList(&outside)->mIndex, 3);
    EXPECT_EQ(fight.list.putInList(&outside), nullptr);
    EXPECT_EQ(fight.list.putInList(nullptr), nullptr);
}

TEST(ZSpriteListManager, ClearForgetsQueuedElementsAndKeepsTheStorage) {
    FightFixture fight(kWalkerSource, 4);
    ZSprite* first = fight.Spawn();
    fight.Spawn();
    fight.list.flagForRemoval(1);
    fight.list.clear();
    EXPECT_EQ(fight.list.size(), 0u);
    EXPECT_EQ(fight.list.FreeCount(), 0);
    EXPECT_EQ(fight.list.capacity(), 4);
    EXPECT_EQ(fight.Spawn(), first);
    EXPECT_EQ(fight.Spawn()->mIndex, 1);
}

TEST(ZSpriteListManager, SortsObjectsByIdLiveBeforeDeadBeforeNone) {
    ZSprite seven, dead, three, deadToo;
    seven.mGUID = 7;
    three.mGUID = 3;
    dead.mGUID = deadToo.mGUID = 0;
    std::vector<const ZSprite*> order{&seven, nullptr, &dead, &three, &deadToo};
    std::stable_sort(order.begin(), order.end(), ZSpriteListManager::SortZSpritePtrsByGUID);
    const std::vector<const ZSprite*> expected{&three, &seven, &dead, &deadToo, nullptr};
    EXPECT_EQ(order, expected);
    // Ids compare unsigned: one past the largest signed value still sorts last.
    ZSprite high;
    high.mGUID = 0x80000000u;
    EXPECT_TRUE(ZSpriteListManager::SortZSpritePtrsByGUID(&seven, &high));
    EXPECT_FALSE(ZSpriteListManager::SortZSpritePtrsByGUID(&dead, &deadToo));
    EXPECT_FALSE(ZSpriteListManager::SortZSpritePtrsByGUID(nullptr, nullptr));
}

TEST(ZSpriteListManager, SavestateCarriesTheReuseOrder) {
    FightFixture fight(kWalkerSource, 6);
    for (int i = 0; i < 4; ++i) {
        fight.Spawn();
    }
    fight.list.flagForRemoval(2);
    fight.list.flagForRemoval(0);
    ZSpriteListManager saved(6);
    fight.list.SaveTo(saved);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 2);
    fight.list.flagForRemoval(3);
    fight.list.LoadFrom(saved);
    EXPECT_EQ(fight.list.FreeCount(), 2);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 2);
    EXPECT_EQ(fight.list.requestZSprite(fight.data.get())->mIndex, 0);
}

// A savestate sums the objects as it copies them: the same content as summing the storage or
// its copy afterwards, released elements and a longer input history included. A load gives the
// saved history back even after its length changed.
TEST(ZSpriteListManager, SavestateContentIsSummedAsItIsCopied) {
    FightFixture fight(kWalkerSource, 6);
    ZSprite* a = fight.Spawn(false, {100, 0});
    fight.Spawn(true, {300, 0});
    fight.Spawn(true, {200, 0});
    for (int i = 0; i < 4; ++i) {
        FightFixture::Frame(a, FightFixture::Input(i % 2 == 0 ? 0 : 6, i % 3 == 0));
    }
    a->mInputHistory.ResizeAndFill(40, FightFixture::Input(8));
    fight.list.flagForRemoval(1);

    auto contentOf = [](const ZSpriteListManager& list) {
        Fletcher32 sum;
        list.AddSavestateContent(&sum);
        return sum.Result();
    };
    ZSpriteListManager saved(6);
    Fletcher32 whileCopying;
    fight.list.SaveTo(saved, &whileCopying);
    const uint32_t content = contentOf(fight.list);
    EXPECT_EQ(whileCopying.Result(), content);
    EXPECT_EQ(contentOf(saved), content);

    a->mInputHistory.ResizeAndFill(3, FightFixture::Input(0));
    a->mPos.x += 50;
    EXPECT_NE(contentOf(fight.list), content);
    fight.list.CleanupAndLoadFrom(saved);
    EXPECT_EQ(a->mInputHistory.Size(), 40u);
    EXPECT_EQ(contentOf(fight.list), content);
}

// More objects than a savestate copies and sums in one pass, with released elements at the
// pass's edges and in a run: the summed copy is the plain copy, every copied element is its own
// variable set's owner at its own index, and the content is the storage's.
TEST(ZSpriteListManager, SavestateOfManyObjectsMatchesThePlainCopy) {
    constexpr int kObjects = 140;
    FightFixture fight(kWalkerSource, kObjects);
    for (int i = 0; i < kObjects; ++i) {
        ASSERT_NE(fight.Spawn(i % 2 == 0, {10 * i, 0}), nullptr);
    }
    for (int released : {0, 63, 64, 65, 100, 101, 102, kObjects - 1}) {
        fight.list.flagForRemoval(released);
    }
    fight.list[7].mInputHistory.ResizeAndFill(30, FightFixture::Input(6));
    auto contentOf = [](const ZSpriteListManager& list) {
        Fletcher32 sum;
        list.AddSavestateContent(&sum);
        return sum.Result();
    };
    ZSpriteListManager plain(kObjects);
    ZSpriteListManager summed(kObjects);
    Fletcher32 whileCopying;
    fight.list.SaveTo(plain);
    fight.list.SaveTo(summed, &whileCopying);
    EXPECT_EQ(whileCopying.Result(), contentOf(fight.list));
    EXPECT_EQ(contentOf(summed), contentOf(plain));
    for (unsigned i = 0; i < summed.size(); ++i) {
        EXPECT_EQ(summed[i].mIndex, static_cast<ZSprite::Index>(i)) << "element " << i;
        EXPECT_EQ(summed[i].mSlots.GetOwner(), &summed[i]) << "element " << i;
        EXPECT_EQ(summed[i].mReleased, fight.list[i].mReleased) << "element " << i;
        EXPECT_EQ(summed[i].mInputHistory.Size(), fight.list[i].mInputHistory.Size())
            << "element " << i;
    }
    // Loaded back after the fight moved on, the storage is the saved one again.
    const uint32_t content = contentOf(fight.list);
    fight.list[3].mPos.x += 5;
    fight.list[7].mInputHistory.ResizeAndFill(2, FightFixture::Input(0));
    fight.list.CleanupAndLoadFrom(summed);
    EXPECT_EQ(contentOf(fight.list), content);
    EXPECT_EQ(fight.list[7].mInputHistory.Size(), 30u);
    EXPECT_EQ(fight.list[7].mSlots.GetOwner(), &fight.list[7]);
}

namespace {

// An element's bytes from its plain values to its input history, and its history's ring.
std::vector<uint8_t> ImageOf(const ZSprite& s) {
    const auto* start = reinterpret_cast<const uint8_t*>(static_cast<const ZSpritePlainState*>(&s));
    const auto* end = reinterpret_cast<const uint8_t*>(&s.mInputHistory);
    std::vector<uint8_t> bytes(start, end);
    const auto* inputs = reinterpret_cast<const uint8_t*>(s.mInputHistory.Inputs());
    bytes.insert(bytes.end(), inputs, inputs + s.mInputHistory.Size() * sizeof(ZInputValues));
    const int newest = s.mInputHistory.Newest();
    const auto* newestBytes = reinterpret_cast<const uint8_t*>(&newest);
    bytes.insert(bytes.end(), newestBytes, newestBytes + sizeof newest);
    return bytes;
}

}  // namespace

// A storage recorded compactly and loaded back after the fight moved on is, byte for byte, the
// storage it was: released elements, elements like their neighbours and unlike them, histories
// of other lengths; its content read from the record is the storage's; alike objects take a
// fraction of their bytes. Every coding loop.
TEST(ZSpriteListManager, ACompactRecordLoadsBackEveryByte) {
    constexpr int kObjects = 140;
    for (const ZSpriteStorageRecord::Loop loop :
         {ZSpriteStorageRecord::Loop::kAvx512, ZSpriteStorageRecord::Loop::kAvx2,
          ZSpriteStorageRecord::Loop::kPlain}) {
        const int used = static_cast<int>(ZSpriteStorageRecord::UseLoop(loop));
        FightFixture fight(kWalkerSource, kObjects + 10);
        for (int i = 0; i < kObjects; ++i) {
            ASSERT_NE(fight.Spawn(i % 2 == 0, {10 * (i % 4), 0}), nullptr);
        }
        for (int released : {0, 63, 64, 65, 100, kObjects - 1}) {
            fight.list.flagForRemoval(released);
        }
        fight.list[7].mInputHistory.ResizeAndFill(30, FightFixture::Input(6));
        fight.list[7].mInputHistory.Enqueue(FightFixture::Input(2));
        fight.list[8].SetSlot(38, 50.0f);
        std::vector<std::vector<uint8_t>> images;
        for (unsigned i = 0; i < fight.list.size(); ++i) {
            images.push_back(ImageOf(fight.list[i]));
        }
        Fletcher32 expected;
        fight.list.AddSavestateContent(&expected);
        const uint32_t nextId = fight.list.mNextGUID;
        const int freeCount = fight.list.FreeCount();

        ZSpriteStorageRecord record(fight.list.capacity());
        fight.list.SaveTo(&record);
        EXPECT_LT(record.BytesUsed(), kObjects * sizeof(ZSprite) / 2) << "loop " << used;
        Fletcher32 fromRecord;
        ZSpriteListManager::AddSavestateContent(record, &fromRecord);
        EXPECT_EQ(fromRecord.Result(), expected.Result()) << "loop " << used;

        // The fight moves on: objects change, one more is made, a history changes length.
        fight.list[3].mPos.x += 5;
        fight.list[7].mInputHistory.ResizeAndFill(2, FightFixture::Input(0));
        fight.list[8].SetSlot(38, 1.0f);
        fight.Spawn();
        fight.Spawn();
        fight.Spawn();
        fight.list.CleanupAndLoadFrom(record);
        ASSERT_EQ(fight.list.size(), images.size());
        for (unsigned i = 0; i < fight.list.size(); ++i) {
            EXPECT_EQ(ImageOf(fight.list[i]), images[i]) << "element " << i << ", loop " << used;
        }
        EXPECT_EQ(fight.list.mNextGUID, nextId);
        EXPECT_EQ(fight.list.FreeCount(), freeCount);
        Fletcher32 loaded;
        fight.list.AddSavestateContent(&loaded);
        EXPECT_EQ(loaded.Result(), expected.Result()) << "loop " << used;
        // The queue of freed elements came back too: the next object takes the first freed.
        EXPECT_EQ(fight.Spawn(), &fight.list[0]);
    }
    ZSpriteStorageRecord::UseLoop(ZSpriteStorageRecord::Loop::kAvx512);
}

// Releasing every ended object at once gives what releasing them one by one in element order
// gives: the same links (chains through several ended objects included), the same holder links,
// the same reuse order. Fixed seeds: the same graphs on every run.
TEST(ZSpriteListManager, ReleasingEndedObjectsTogetherMatchesOneByOne) {
    constexpr int kObjects = 24;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        FightFixture fight(kWalkerSource, kObjects + 2);
        for (int i = 0; i < kObjects; ++i) {
            ASSERT_NE(fight.Spawn(), nullptr);
        }
        // Some elements released already, then links anywhere (none, self, released, ended).
        fight.list.flagForRemoval(pick(kObjects));
        for (int i = 0; i < kObjects; ++i) {
            ZSprite& s = fight.list[static_cast<unsigned>(i)];
            for (ZSprite::Index* link :
                 {&s.mEnemy, &s.mAttacker, &s.mPushbackTarget, &s.mComboEnemy, &s.mParent,
                  &s.mLeader, &s.mThrower, &s.mHeldVictim, &s.mThrowVictim}) {
                const int roll = pick(8);
                *link = roll == 0 ? ZSprite::kNone : roll == 1 ? i : pick(kObjects);
            }
            s.SyncHolderLinks();
            s.mEnded = pick(3) == 0;
        }
        ZSpriteListManager oneByOne(kObjects + 2);
        fight.list.SaveTo(oneByOne);
        for (unsigned i = 0; i < oneByOne.size(); ++i) {
            if (oneByOne[i].mEnded && !oneByOne[i].mReleased) {
                oneByOne.Release(&oneByOne[i]);
            }
        }
        fight.list.ReleaseEndedObjects();
        Fletcher32 together;
        Fletcher32 expected;
        fight.list.AddSavestateContent(&together);
        oneByOne.AddSavestateContent(&expected);
        EXPECT_EQ(together.Result(), expected.Result()) << "seed " << seed;
        for (unsigned i = 0; i < oneByOne.size(); ++i) {
            const ZSprite& a = fight.list[i];
            const ZSprite& b = oneByOne[i];
            EXPECT_EQ(a.mReleased, b.mReleased) << "seed " << seed << " element " << i;
            EXPECT_EQ(a.mEnemy, b.mEnemy) << "seed " << seed << " element " << i;
            EXPECT_EQ(a.mLeader, b.mLeader) << "seed " << seed << " element " << i;
            EXPECT_EQ(a.mParent, b.mParent) << "seed " << seed << " element " << i;
            EXPECT_EQ(a.mThrowVictim, b.mThrowVictim) << "seed " << seed << " element " << i;
        }
        for (int n = 0; n < 4; ++n) {
            const ZSprite* a = fight.list.requestZSprite(fight.data.get());
            const ZSprite* b = oneByOne.requestZSprite(fight.data.get());
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a != nullptr) {
                EXPECT_EQ(a->mIndex, b->mIndex) << "seed " << seed;
            }
        }
    }
}
