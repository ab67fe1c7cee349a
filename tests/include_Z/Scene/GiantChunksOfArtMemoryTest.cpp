/*
 * Checks how the art blocks are sized from a fight's budgets, and how art is then appended to the
 * resident block. Allocate comes first, ReadIntoResident returns the position where the bytes
 * landed or -1, and ResetResident starts the block over without a new Allocate.
 */
#include "include_Z/Scene/GiantChunksOfArtMemory.h"

#include <string>

#include <gtest/gtest.h>

#include "morvane/file_streams.h"
#include "morvane/input_file.h"
#include "tests/common/TempDir.h"

TEST(GiantChunksOfArtMemory, SizesTheBlocksFromTheBudgets) {
    // The size is the always-loaded sum plus twice the assist sum: 1000 + 2 * 300 = 1600. A
    // negative sum counts as 0, so -50 and 100 give 200, and the total is capped at
    // kMaxBlockBytes.
    const struct {
        int64_t always, assist, expected;
    } cases[] = {
        {1000, 300, 1600},
        {0, 0, 0},
        // Claims of broken character files neither go negative nor grow without bound.
        {-50, 100, 200},
        {int64_t{1} << 40, 5, GiantChunksOfArtMemory::kMaxBlockBytes},
        {GiantChunksOfArtMemory::kMaxBlockBytes, GiantChunksOfArtMemory::kMaxBlockBytes,
         GiantChunksOfArtMemory::kMaxBlockBytes},
    };
    for (const auto& c : cases) {
        GiantChunksOfArtMemory::Budgets budgets;
        budgets.alwaysLoadedSum = c.always;
        budgets.assistSum = c.assist;
        EXPECT_EQ(GiantChunksOfArtMemory::ResidentSize(budgets), c.expected) << c.always;
    }
    GiantChunksOfArtMemory memory;
    GiantChunksOfArtMemory::Budgets budgets;
    budgets.alwaysLoadedSum = 64;
    budgets.assistSum = 16;
    budgets.largestPrevPointFrame = 10;
    budgets.streamingHelpSum = 7;
    memory.Allocate(budgets, 33);
    EXPECT_EQ(memory.mResidentArt.size(), 96u);
    // Room for two of the largest frame: 2 * 10.
    EXPECT_EQ(memory.mPrevPointFrames.size(), 20u);
    EXPECT_EQ(memory.mEightBitArt.size(), 7u);
    EXPECT_EQ(memory.mHitsparkArt.size(), 33u);
    EXPECT_EQ(memory.mPointCharMemorySize, 16781312);
    memory.Free();
    EXPECT_TRUE(memory.mResidentArt.empty());
    EXPECT_EQ(memory.mPointCharMemory, nullptr);
}

TEST(GiantChunksOfArtMemory, AppendsArtAndRefusesWhatDoesNotFit) {
    TempDir dir;
    const auto file = mv::file_input_file(dir.write("a.art", "0123456789"), "rb");
    GiantChunksOfArtMemory memory;
    GiantChunksOfArtMemory::Budgets budgets;
    budgets.alwaysLoadedSum = 8;
    memory.Allocate(budgets, 0);
    // The steps share one block of 8 bytes, so their order matters: each position is the sum of
    // the sizes accepted before it. UINT64_MAX + 2 would wrap round to 1 and seem to lie inside
    // the file, so a plain sum is not enough of a check.
    const struct {
        uint64_t offset, size;
        int64_t position;
        size_t usedAfter;
    } steps[] = {
        {2, 3, 0, 3},
        // Outside the file: the character file's offset or size is wrong.
        {8, 3, -1, 3},
        {11, 0, -1, 3},
        {UINT64_MAX, 2, -1, 3},
        // More than the block has left.
        {0, 6, -1, 3},
        {7, 3, 3, 6},
        {0, 2, 6, 8},
        {0, 1, -1, 8},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(memory.ReadIntoResident(file.get(), s.offset, s.size), s.position)
            << s.offset << "+" << s.size;
        // A refused read must leave the used count as it was.
        EXPECT_EQ(memory.ResidentUsed(), s.usedAfter);
    }
    // The accepted reads end to end: "234", "789" and "01".
    EXPECT_EQ(std::string(memory.mResidentArt.begin(), memory.mResidentArt.end()), "23478901");
    // Without a file even an empty read is refused.
    EXPECT_EQ(memory.ReadIntoResident(nullptr, 0, 0), -1);
    memory.ResetResident();
    // The block was full, so position 0 shows that the reset took effect.
    EXPECT_EQ(memory.ReadIntoResident(file.get(), 9, 1), 0);
}
