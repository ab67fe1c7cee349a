/*
 * Checks that ZSpriteStorageRecord gives back images it stored as differences from a reference
 * image. An image is an array of 64-bit words, appended together with an input history; a Reader
 * then hands the entries out in the order they went in, and the caller must supply the matching
 * reference again for each. One test runs this round trip through the plain, AVX2 and AVX-512
 * loops and compares contents and sizes, the other pins what a differing word costs in bytes.
 */
#include "include_Z/Fighter/ZSpriteStorageRecord.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputRingBuffer.h"

namespace {

using Loop = ZSpriteStorageRecord::Loop;

// Restores the widest loop the processor has when a test ends.
class LoopChoice final {
public:
    // Keeps what UseLoop returns, not what was asked for, so a failure message names that loop.
    // The choice outlives this object unless the destructor sets it back; a copy would set it back
    // too early, hence no copying.
    explicit LoopChoice(Loop loop) : mLoop(ZSpriteStorageRecord::UseLoop(loop)) {}
    ~LoopChoice() { ZSpriteStorageRecord::UseLoop(Loop::kAvx512); }
    LoopChoice(const LoopChoice&) = delete;
    LoopChoice& operator=(const LoopChoice&) = delete;
    const char* Name() const {
        return mLoop == Loop::kAvx512 ? ", AVX-512" : mLoop == Loop::kAvx2 ? ", AVX2" : ", plain";
    }

private:
    Loop mLoop;
};

ZInputValues InputOf(int direction) {
    return ZInput(direction, false);
}

struct Case {
    const char* name;
    size_t words;
    // Word w of the reference differs from the image's where this says so.
    bool (*differs)(size_t w);
    // Codes the first image against a null reference, which must count as an image of zeros.
    bool zeroReference;
};

}  // namespace

// Images coded against references that differ in no word, every word, scattered words or only
// the last step's, of lengths around the wide loops' four- and eight-word steps, read back
// exactly by every loop, each loop keeping the same words.
TEST(ZSpriteStorageRecord, ImagesComeBackExactlyFromEitherLoop) {
    // 167 words make twenty eight-word steps and seven words over, so "last step only" (words 160
    // to 166) differs just in the remainder. "Twelve words" differs from 3 to 9, across the step
    // boundaries at 4 and 8.
    const Case cases[] = {
        {"alike", 167, [](size_t) { return false; }, false},
        {"all different", 167, [](size_t) { return true; }, false},
        {"every third", 167, [](size_t w) { return w % 3 == 0; }, false},
        {"last step only", 167, [](size_t w) { return w >= 160; }, false},
        {"one word", 1, [](size_t) { return true; }, false},
        {"seven words", 7, [](size_t w) { return w == 6; }, false},
        {"eight words", 8, [](size_t w) { return w == 0 || w == 7; }, false},
        {"nine words", 9, [](size_t w) { return w == 8; }, false},
        {"three words", 3, [](size_t w) { return w != 1; }, false},
        {"twelve words", 12, [](size_t w) { return w >= 3 && w <= 9; }, false},
        {"against zeros", 167, [](size_t w) { return w % 5 == 0; }, true},
    };
    std::mt19937_64 random(7);
    for (const Case& c : cases) {
        std::vector<uint64_t> reference(c.words);
        std::vector<uint64_t> image(c.words);
        // Setting the lowest bit keeps the XOR mask from being zero, so a word meant to differ
        // does differ.
        for (size_t w = 0; w < c.words; ++w) {
            reference[w] = c.zeroReference ? 0 : random();
            // A differing word of the image against zeros is never zero.
            image[w] = c.differs(w) ? reference[w] ^ (random() | 1u) : reference[w];
        }
        // One input enqueued after the uniform fill makes the entries unequal, so a wrong order or
        // a wrong newest entry shows.
        ZInputRingBuffer history(3, InputOf(1));
        history.Enqueue(InputOf(6));
        std::vector<size_t> bytesUsed;
        for (const Loop choice : {Loop::kPlain, Loop::kAvx2, Loop::kAvx512}) {
            const LoopChoice loop(choice);
            ZSpriteStorageRecord record(2);
            record.Clear(c.words);
            const auto* ref = reinterpret_cast<const uint8_t*>(reference.data());
            record.Append(reinterpret_cast<const uint8_t*>(image.data()),
                          c.zeroReference ? nullptr : ref, history);
            // The second entry swaps the roles, so reading it back needs the first image already
            // restored.
            record.Append(ref, reinterpret_cast<const uint8_t*>(image.data()), ZInputRingBuffer());
            bytesUsed.push_back(record.BytesUsed());

            ZSpriteStorageRecord::Reader reader(record);
            // Filled with ones so that a word the reader fails to write, because it equals the
            // reference's, can't pass by accident.
            std::vector<uint64_t> first(c.words, ~0ull);
            std::vector<uint64_t> second(c.words, ~0ull);
            ZInputRingBuffer firstHistory;
            // Starts with five inputs: the empty stored history must empty it, not leave it alone.
            ZInputRingBuffer secondHistory(5, InputOf(2));
            ASSERT_TRUE(reader.Next(reinterpret_cast<uint8_t*>(first.data()),
                                    c.zeroReference ? nullptr : ref, &firstHistory));
            ASSERT_TRUE(reader.Next(reinterpret_cast<uint8_t*>(second.data()),
                                    reinterpret_cast<const uint8_t*>(first.data()),
                                    &secondHistory));
            EXPECT_FALSE(
                reader.Next(reinterpret_cast<uint8_t*>(second.data()), nullptr, &secondHistory));
            EXPECT_EQ(first, image) << c.name << loop.Name();
            EXPECT_EQ(second, reference) << c.name << loop.Name();
            ASSERT_EQ(firstHistory.Size(), 3u);
            EXPECT_EQ(firstHistory.Newest(), history.Newest());
            EXPECT_EQ(
                std::memcmp(firstHistory.Inputs(), history.Inputs(), 3 * sizeof(ZInputValues)), 0)
                << c.name;
            EXPECT_EQ(secondHistory.Size(), 0u) << c.name;
        }
        EXPECT_EQ(bytesUsed[0], bytesUsed[1]) << c.name;
        EXPECT_EQ(bytesUsed[0], bytesUsed[2]) << c.name;
    }
}

// Only the differing words are kept: an image like its reference costs its mask bytes alone.
TEST(ZSpriteStorageRecord, KeepsOnlyTheDifferingWords) {
    constexpr size_t kWords = 167;
    std::vector<uint64_t> reference(kWords, 5);
    std::vector<uint64_t> image = reference;
    image[3] = 9;
    image[100] = 9;
    ZSpriteStorageRecord alike(1);
    alike.Clear(kWords);
    alike.Append(reinterpret_cast<const uint8_t*>(reference.data()),
                 reinterpret_cast<const uint8_t*>(reference.data()), ZInputRingBuffer());
    ZSpriteStorageRecord two(1);
    two.Clear(kWords);
    two.Append(reinterpret_cast<const uint8_t*>(image.data()),
               reinterpret_cast<const uint8_t*>(reference.data()), ZInputRingBuffer());
    // The changed words 3 and 100 add 8 bytes each, 16 in all; the histories are empty in both
    // records.
    EXPECT_EQ(two.BytesUsed(), alike.BytesUsed() + 2 * sizeof(uint64_t));
    // The image itself is 167 * 8 = 1336 bytes, so this allows less than one byte per word.
    EXPECT_LT(alike.BytesUsed(), kWords);
}
