/*
 * Exercises the comparator on single fight objects, on whole storages and on raw byte blocks,
 * checking both the verdict and the listed differences. The object tests copy a live list with
 * SaveTo, change one side and compare, with Walked supplying fighters that already have movement
 * and input behind them. The last test turns this round and uses the comparator to show that an
 * object's flat image restores it.
 */
#include "include_Z/Fighter/SavestateComparator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/FightFixture.h"

using namespace FighterSlots;

namespace {

constexpr int F = 0, U = 6, N = 8;

// Two walkers that have walked and jumped for a few frames.
struct Walked {
    Walked() {
        a = fight.Spawn(false, {100, 0});
        b = fight.Spawn(true, {300, 0});
        // Links between fighters are stored as list indices, so both have to be spawned before
        // either can name the other.
        a->mEnemy = b->mIndex;
        b->mEnemy = a->mIndex;
        for (int i = 0; i < 4; ++i) {
            Frame(i);
        }
    }
    // The inputs depend on i alone, so running the same values of i again repeats the same inputs.
    // The sync test relies on this when it simulates frames 4 to 9 twice.
    void Frame(int i) {
        FightFixture::Frame(a, FightFixture::Input(i % 3 == 0 ? U : F, i % 2 == 0));
        FightFixture::Frame(b, FightFixture::Input(i % 4 == 0 ? F : N));
    }
    FightFixture fight;
    ZSprite* a = nullptr;
    ZSprite* b = nullptr;
};

}  // namespace

TEST(SavestateComparator, NamesEachFieldThatDiffers) {
    struct Case {
        const char* name;
        std::function<void(ZSprite&)> change;
        // Expected texts stand in the comparator's order, not the order of the changes: the
        // two-field case writes mComboHits first but expects mTimerTicks first. In the flag case,
        // 33 is 32 + 1, so bit 1 of group 1 is set and the group goes from 0 to 2.
        std::vector<std::string> differences;
    } cases[] = {
        {"nothing", [](ZSprite&) {}, {}},
        {"position", [](ZSprite& s) { s.mPosF.x += 0.5f; }, {"mPosF"}},
        {"a slot",
         [](ZSprite& s) { s.SetSlot(LIFEBAR, 999.0f); },
         {"slot 64: 1000.000000 vs 999.000000"}},
        {"a slot's sign of zero",
         [](ZSprite& s) { s.SetSlot(XVEL, -0.0f); },
         {"slot 153: 0.000000 vs -0.000000"}},
        {"a flag",
         [](ZSprite& s) { s.mSlots.SetCurrentValueOfFlag(33, true); },
         {"flag group 1: 0 vs 2"}},
        {"forbidden tags",
         [](ZSprite& s) { s.AddForbiddenTag(DJB2Hash("Taunt")); },
         {"mForbiddenTags"}},
        {"blocking", [](ZSprite& s) { s.SetBlockingAllowed(false); }, {"mBlockingAllowed"}},
        {"a link", [](ZSprite& s) { s.mAttacker = 1; }, {"mAttacker"}},
        {"the animation", [](ZSprite& s) { ++s.mAnimStatus.framesLeft; }, {"mAnimStatus"}},
        {"the input history",
         [](ZSprite& s) { s.mInputHistory.Enqueue(FightFixture::Input(U, true)); },
         {"mInputHistory"}},
        {"two fields",
         [](ZSprite& s) { s.mComboHits = 3, s.mTimerTicks = 9; },
         {"mTimerTicks", "mComboHits"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walked w;
        ZSpriteListManager copy(w.fight.list.capacity());
        w.fight.list.SaveTo(copy);
        // Only the copy is changed and the live object is passed first, so the untouched value
        // stands left of "vs", as in 1000 vs 999.
        c.change(copy[static_cast<unsigned>(w.a->mIndex)]);
        SavestateComparator comparator;
        EXPECT_EQ(comparator.Compare(*w.a, copy[static_cast<unsigned>(w.a->mIndex)]),
                  c.differences.empty());
        EXPECT_EQ(comparator.Differences(), c.differences);
    }
}

TEST(SavestateComparator, ErasedJuggleLimitsLeaveNoTrace) {
    FightFixture fight;
    ZSprite* a = fight.Spawn();
    ZSpriteListManager copy(fight.list.capacity());
    fight.list.SaveTo(copy);
    ZSprite& b = copy[static_cast<unsigned>(a->mIndex)];
    a->mJuggleLimits.Insert(1);
    a->mJuggleLimits.Insert(2);
    // After the erase both sets hold just 1, though a's got there by another route; the comparison
    // must look at the contents, not at what was once stored.
    a->mJuggleLimits.Erase(2);
    b.mJuggleLimits.Insert(1);
    SavestateComparator comparator;
    EXPECT_TRUE(comparator.Compare(*a, b));
    // A limit that is really present on one side only must still be noticed.
    b.mJuggleLimits.Insert(3);
    EXPECT_FALSE(comparator.Compare(*a, b));
}

TEST(SavestateComparator, SyncTestOfAWholeStorage) {
    Walked w;
    ZSpriteListManager saved(w.fight.list.capacity());
    w.fight.list.SaveTo(saved);
    ZSpriteListManager ahead(w.fight.list.capacity());
    for (int i = 4; i < 10; ++i) {
        w.Frame(i);
    }
    w.fight.list.SaveTo(ahead);
    SavestateComparator comparator;
    // Six frames must have changed something, or the equality after the replay would prove
    // nothing.
    EXPECT_FALSE(comparator.Compare(saved, ahead));
    EXPECT_FALSE(comparator.Differences().empty());
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(comparator.Differences().front().rfind("element ", 0), 0u);
    // Rolled back and re-simulated, the storage is the same again.
    w.fight.list.LoadFrom(saved);
    for (int i = 4; i < 10; ++i) {
        w.Frame(i);
    }
    // Drops the differences found against the earlier snapshot, so that a failure message shows
    // those of the replay.
    comparator.Clear();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list after a match.
    EXPECT_TRUE(comparator.Compare(w.fight.list, ahead)) << comparator.Differences().front();
}

TEST(SavestateComparator, ComparesSavestateBlocksByteForByte) {
    const uint8_t one[] = {1, 2, 3, 4};
    const uint8_t other[] = {1, 2, 9, 4};
    struct Case {
        const uint8_t* a;
        int sizeA;
        const uint8_t* b;
        int sizeB;
        bool equal;
        // Null means that no difference may be listed. Invalid blocks are reported through their
        // sizes even when these agree: a null pointer with size 4 gives "4 vs 4", and a size of -1
        // fails against itself, while null with size 0 equals any empty block.
        const char* difference;
    } cases[] = {
        {one, 4, one, 4, true, nullptr},
        {one, 4, other, 4, false, "first differing byte at offset 2"},
        {one, 4, one, 3, false, "block size: 4 vs 3"},
        {nullptr, 0, one, 0, true, nullptr},
        {nullptr, 4, one, 4, false, "block size: 4 vs 4"},
        {one, -1, one, -1, false, "block size: -1 vs -1"},
    };
    for (const Case& c : cases) {
        SavestateComparator comparator;
        EXPECT_EQ(comparator.CompareSavestates(c.a, c.sizeA, c.b, c.sizeB), c.equal);
        if (c.difference != nullptr) {
            ASSERT_EQ(comparator.Differences().size(), 1u);
            EXPECT_EQ(comparator.Differences()[0], c.difference);
        } else {
            EXPECT_TRUE(comparator.Differences().empty());
        }
    }
}

TEST(SavestateComparator, FlatImageOfAFightObjectRestoresIt) {
    Walked w;
    ZSprite* a = w.a;
    ZSprite* b = w.b;
    a->AddForbiddenTag(DJB2Hash("Taunt"));
    // With neither an output nor an input cursor the call only returns the size, which is used to
    // allocate the image.
    const int size = a->saveStateHelper(nullptr, nullptr);
    // One extra byte filled with 0xEE sits behind the image; it must survive the save, which shows
    // that nothing was written past the reported size.
    std::vector<uint8_t> image(static_cast<size_t>(size) + 1, 0xEE);
    uint8_t* out = image.data();
    EXPECT_EQ(a->saveStateHelper(&out, nullptr), size);
    // The cursor is advanced by the number of bytes written; loading below moves its cursor the
    // same way.
    EXPECT_EQ(out, image.data() + size);
    EXPECT_EQ(image.back(), 0xEE);
    // Into another object, whose own history is of another length.
    b->mInputHistory.ResizeAndFill(3, FightFixture::Input(N));
    uint8_t* in = image.data();
    EXPECT_EQ(b->saveStateHelper(nullptr, &in), size);
    EXPECT_EQ(in, image.data() + size);
    const ZSprite::Index bIndex = b->mIndex;
    SavestateComparator comparator;
    // The verdict is ignored because the two objects are bound to differ in their index; the list
    // of differences is what counts.
    comparator.Compare(*a, *b);
    // Only the element's own place stays.
    EXPECT_EQ(comparator.Differences(), std::vector<std::string>{"mIndex"});
    EXPECT_EQ(b->mIndex, bIndex);
    // The variable set's links follow the restored ones.
    EXPECT_EQ(b->mSlots.GetEnemy(), &b->GetEnemy()->mSlots);
}
