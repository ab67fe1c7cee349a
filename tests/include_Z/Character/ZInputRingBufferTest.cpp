/*
 * Checks a fixed-length history of inputs that is read by age, with position 0 the newest.
 * Enqueueing advances the newest index and then writes there, so a full history loses its oldest
 * input. Reads either wrap around the length or return null past it. Copying, resizing and
 * serializing all have to respect where the newest index currently stands, not just the stored
 * values.
 */
#include "include_Z/Character/ZInputRingBuffer.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SlotOpChain.h"

TEST(ZInputRingBuffer, EmptyHistoryStoresNothing) {
    // A default history has length zero, so there is no room to write: Enqueue returns false and
    // both lookups return null.
    ZInputRingBuffer history;
    EXPECT_FALSE(history.Enqueue(ZInput(0, false)));
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_EQ(history.GetNth(0), nullptr);
    EXPECT_EQ(history.GetNthNoWrap(0), nullptr);
}

TEST(ZInputRingBuffer, OldestInputsAreOverwrittenAndPositionsWrap) {
    ZInputRingBuffer history(4, ZInput(8, false));
    for (int dir = 0; dir < 5; ++dir) {  // A..E as directions 0..4
        EXPECT_TRUE(history.Enqueue(ZInput(dir, false)));
    }
    // Five inputs in four places leave 4, 3, 2, 1 from newest to oldest. Position 4 wraps to the
    // newest again and position 5 to the one before it, whereas the no-wrap lookup stops after
    // position 3. Negative positions are null in both.
    EXPECT_EQ(history.GetNth(0)->GetDir(), 4);
    EXPECT_EQ(history.GetNth(3)->GetDir(), 1);
    EXPECT_EQ(history.GetNth(4)->GetDir(), 4);
    EXPECT_EQ(history.GetNth(5)->GetDir(), 3);
    EXPECT_EQ(history.GetNthNoWrap(3)->GetDir(), 1);
    EXPECT_EQ(history.GetNthNoWrap(4), nullptr);
    EXPECT_EQ(history.GetNth(-1), nullptr);
    EXPECT_EQ(history.GetNthNoWrap(-1), nullptr);
}

TEST(ZInputRingBuffer, RestartKeepsInputsAndWritesIndexOneNext) {
    ZInputRingBuffer history(3, ZInput(8, false));
    history.Enqueue(ZInput(0, false));
    history.Enqueue(ZInput(1, false));
    // Only the newest index moves back to 0. The inputs 0 and 1 were written at indices 1 and 2
    // and remain there.
    history.Restart();
    // Index 0 still holds the fill, index 1 gets the next input.
    EXPECT_EQ(history.GetNth(0)->GetDir(), 8);
    // This overwrites the 0 at index 1. Going back from there gives the fill at index 0, then
    // wraps to index 2, which still holds the 1.
    history.Enqueue(ZInput(5, false));
    EXPECT_EQ(history.GetNth(0)->GetDir(), 5);
    EXPECT_EQ(history.GetNth(1)->GetDir(), 8);
    EXPECT_EQ(history.GetNth(2)->GetDir(), 1);
}

TEST(ZInputRingBuffer, ResizeSetAllClearAndCopy) {
    ZInputRingBuffer history(2, ZInput(8, false));
    history.Enqueue(ZInput(3, false));
    // Resizing discards the earlier 3: all five positions read the new fill value.
    history.ResizeAndFill(5, ZInput(2, false));
    EXPECT_EQ(history.Size(), 5u);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(history.GetNth(n)->GetDir(), 2);
    }
    history.Enqueue(ZInput(6, false));
    ZInputRingBuffer copy;
    copy = history;
    // SetAll replaces the values but keeps the length, and the copy taken before it still reads 6
    // and then 2. Clear, in contrast, drops the length to zero, after which Enqueue refuses input.
    history.SetAll(ZInput(7, false));
    EXPECT_EQ(history.Size(), 5u);
    EXPECT_EQ(history.GetNth(0)->GetDir(), 7);
    EXPECT_EQ(copy.GetNth(0)->GetDir(), 6);
    EXPECT_EQ(copy.GetNth(1)->GetDir(), 2);
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_FALSE(history.Enqueue(ZInput(1, false)));
}

// A history holds an input's values only: a pattern's condition stays with the pattern (no
// history reads one), and the history is plain bytes that savestates copy and sum whole.
TEST(ZInputRingBuffer, EnqueueKeepsTheValuesNotTheCondition) {
    static_assert(std::is_trivially_copyable<ZInputValues>::value, "a history is plain values");
    ZInputRingBuffer history(2, ZInput(8, false));
    ZInput in(1, false);
    in.SetChargeTime(45);
    in.SetButton(ZInput::kFierce, ZInput::kPressed);
    in.SetSlotOpChain(std::make_unique<SlotOpChain>());
    // The input still owns the chain, so this raw pointer stays valid and shows afterwards that
    // Enqueue neither took nor replaced the condition.
    const SlotOpChain* condition = in.GetSlotOpChain();
    history.Enqueue(in);
    ASSERT_NE(history.GetNth(0), nullptr);
    EXPECT_TRUE(history.GetNth(0)->StrictEquals(&in));
    EXPECT_EQ(history.GetNth(0)->GetChargeTime(), 45);
    EXPECT_EQ(history.GetNth(0)->GetButton(ZInput::kFierce), ZInput::kPressed);
    EXPECT_EQ(in.GetSlotOpChain(), condition);
}

// Copies keep every value and the newest position, whether the lengths match (copied in place)
// or not (the copy takes the other's length); the copy is then independent of its source.
TEST(ZInputRingBuffer, CopiesKeepValuesAndPositions) {
    ZInputRingBuffer history(3, ZInput(8, false));
    ZInput charged(4, false);
    charged.SetChargeTime(300);
    charged.SetNotDir(true);
    history.Enqueue(charged);
    history.Enqueue(ZInput(2, false));
    history.Enqueue(ZInput(6, false));
    history.Enqueue(ZInput(1, false));  // wraps over the first
    // The lengths cover an equal, a longer and an empty destination. Four inputs in three places
    // put the newest at index 1, while a fresh buffer starts at index 0, so copying the values
    // without the position would make position 0 read 6 instead of 1.
    for (const size_t length : {size_t{3}, size_t{5}, size_t{0}}) {
        ZInputRingBuffer copy(length, ZInput(7, false));
        copy = history;
        ASSERT_EQ(copy.Size(), 3u);
        // Running to 6, twice the length, also compares the wrapped positions.
        for (int n = 0; n < 6; ++n) {
            ASSERT_NE(copy.GetNth(n), nullptr);
            EXPECT_TRUE(copy.GetNth(n)->StrictEquals(history.GetNth(n))) << length << " " << n;
            EXPECT_EQ(copy.GetNth(n)->GetChargeTime(), history.GetNth(n)->GetChargeTime());
            EXPECT_EQ(copy.GetNth(n)->GetNotDir(), history.GetNth(n)->GetNotDir());
        }
        EXPECT_EQ(copy.GetNth(0)->GetDir(), 1);
        EXPECT_EQ(copy.GetNth(2)->GetDir(), 2);
        // Writing to the copy pushes its former newest input, 1, to position 1, while the source
        // still has that input at position 0.
        copy.Enqueue(ZInput(5, false));
        EXPECT_EQ(history.GetNth(0)->GetDir(), 1);
        EXPECT_EQ(copy.GetNth(1)->GetDir(), 1);
    }
    ZInputRingBuffer copy(3, ZInput(8, false));
    copy.Enqueue(charged);
    copy = history;
    // Assigning through this reference is a self-assignment, which must leave the contents intact.
    const ZInputRingBuffer& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetNth(0)->GetDir(), 1);
    const ZInputRingBuffer empty;
    copy = empty;
    EXPECT_EQ(copy.Size(), 0u);
    EXPECT_EQ(copy.GetNth(0), nullptr);
}

// The network form oldest first, whole or from an offset, as the savestate content reads it:
// the same bytes as serializing each input in turn.
TEST(ZInputRingBuffer, SerializesOldestFirstAcrossTheWrap) {
    // Six inputs in four places leave directions 2 to 5. The oldest, 2, sits at index 3 and the
    // others at indices 0 to 2, so reading oldest first has to cross the end of the storage.
    ZInputRingBuffer history(4, ZInput(8, false));
    for (int dir = 0; dir < 6; ++dir) {
        ZInput in(dir, false);
        in.SetChargeTime(10 * dir);
        history.Enqueue(in);
    }
    std::vector<unsigned char> expected;
    for (int n = 3; n >= 0; --n) {
        unsigned char bytes[ZInput::kSerializedSize];
        // Serialize advances the pointer it is given, so a separate cursor keeps the start of the
        // array available for the insert below.
        unsigned char* cursor = bytes;
        history.GetNth(n)->Serialize(cursor);
        expected.insert(expected.end(), bytes, bytes + ZInput::kSerializedSize);
    }
    // Every start and count that fits in four inputs is tried, including empty ranges. For
    // example, first 1 and count 2 must give bytes 20 to 59, the inputs with directions 3 and 4.
    for (size_t first = 0; first <= 4; ++first) {
        for (size_t count = 0; first + count <= 4; ++count) {
            // The extra 0xAB byte lies just past the requested range and must survive, which shows
            // that nothing is written beyond count inputs.
            std::vector<unsigned char> got(count * ZInput::kSerializedSize + 1, 0xAB);
            history.SerializeOldestFirst(first, count, got.data());
            EXPECT_TRUE(std::equal(got.begin(), got.end() - 1,
                                   expected.begin() + static_cast<long>(first) * 20))
                << first << " " << count;
            EXPECT_EQ(got.back(), 0xAB);
        }
    }
    ZInputRingBuffer::Run runs[2];
    history.OldestFirstRuns(&runs[0], &runs[1]);
    // The two runs must be joined in this order to give the four inputs, 80 bytes in total. The
    // sizes are asserted first, so a mismatch stops the test before the bytes are joined.
    ASSERT_EQ(runs[0].size + runs[1].size, expected.size());
    std::vector<unsigned char> joined(runs[0].bytes, runs[0].bytes + runs[0].size);
    joined.insert(joined.end(), runs[1].bytes, runs[1].bytes + runs[1].size);
    EXPECT_EQ(joined, expected);
}
