/*
 * Checks the byte layout and stack-like reuse of one global temporary arena. Each block is its
 * data, a 13-byte marker, padding to 8 bytes and an 8-byte size word, and the next block starts
 * right after. The arena is global state, so an Arena object must outlive the blocks taken from
 * it.
 */
#include "morvane/temp_mem.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

namespace {

// An arena over an 8-aligned buffer, torn down at scope end.
class Arena final {
public:
    // Rounds up to whole words and adds a spare one, so 48 bytes get 7 words, while temp_mem_init
    // is told only the requested size.
    explicit Arena(int size) : mBuffer(new uint64_t[(size + 7) / 8 + 1]()) {
        mv::temp_mem_init(mBuffer.get(), size);
    }
    ~Arena() { mv::temp_mem_done(); }
    char* bytes() { return reinterpret_cast<char*>(mBuffer.get()); }

private:
    std::unique_ptr<uint64_t[]> mBuffer;
};

uint64_t SizeWordAt(const char* p) {
    uint64_t value;
    std::memcpy(&value, p, 8);
    return value;
}

}  // namespace

TEST(TempMem, BlockLayoutAndFit) {
    Arena arena(64);
    EXPECT_TRUE(mv::temp_mem_enabled());
    void* first = mv::temp_mem_alloc(20);
    ASSERT_EQ(first, arena.bytes());
    // The marker fills bytes 20 to 32, and 33 rounds up to 40 for the size word. The block ends at
    // 48, so a second one would need 96 of the 64 bytes.
    EXPECT_EQ(std::string(arena.bytes() + 20, 13), std::string("<DONT_STOMP>\0", 13));
    EXPECT_EQ(SizeWordAt(arena.bytes() + 40), 20u);
    EXPECT_EQ(mv::temp_mem_alloc(20), nullptr);
    mv::temp_mem_free(first);
    EXPECT_EQ(mv::temp_mem_alloc(20), arena.bytes());  // top is back at the start
}

TEST(TempMem, ZeroByteBlock) {
    Arena arena(64);
    void* block = mv::temp_mem_alloc(0);
    ASSERT_EQ(block, arena.bytes());
    EXPECT_EQ(std::string(arena.bytes(), 12), "<DONT_STOMP>");
    EXPECT_EQ(SizeWordAt(arena.bytes() + 16), 0u);
    EXPECT_EQ(mv::temp_mem_alloc(0), arena.bytes() + 24);
}

TEST(TempMem, LargestFittingRequest) {
    struct Case {
        unsigned long request;
        bool fits;
    };
    // 27 + 13 is 40, and the size word ends exactly at 48. With 28 the sum 41 rounds up to 48 and
    // the block needs 56. The largest value must be refused without the sum wrapping round.
    const Case cases[] = {{27, true}, {28, false}, {0, true}, {48, false}, {~0ul, false}};
    for (const Case& c : cases) {
        Arena arena(48);
        EXPECT_EQ(mv::temp_mem_alloc(c.request) != nullptr, c.fits) << c.request;
    }
}

TEST(TempMem, ScopedBlocksNestAndReturn) {
    Arena arena(256);
    {
        mv::temp_mem outer(40);
        ASSERT_NE(outer.data, nullptr);
        {
            mv::temp_mem inner(16);
            // The outer block takes 40 + 13, rounded to 56, plus 8, which is 64.
            EXPECT_EQ(static_cast<char*>(inner.data), arena.bytes() + 64);
            mv::temp_mem too_big(1000);
            EXPECT_EQ(too_big.data, nullptr);
            EXPECT_EQ(too_big.size, 1000u);
        }
        mv::temp_mem again(16);
        EXPECT_EQ(static_cast<char*>(again.data), arena.bytes() + 64);
    }
    EXPECT_EQ(mv::temp_mem_alloc(8), arena.bytes());
}

TEST(TempMem, SharedBlocksReturnOnRelease) {
    Arena arena(128);
    {
        boost::shared_ptr<void> block = mv::temp_mem_alloc_sp(30);
        ASSERT_EQ(block.get(), arena.bytes());
        EXPECT_FALSE(mv::temp_mem_alloc_sp(200));
    }
    EXPECT_EQ(mv::temp_mem_alloc(30), arena.bytes());
}

TEST(TempMem, InitAgainStartsEmpty) {
    Arena arena(128);
    ASSERT_NE(mv::temp_mem_alloc(50), nullptr);
    // The 50-byte block is still held here, and init drops it by moving the top back to the start.
    mv::temp_mem_init(arena.bytes(), 128);
    EXPECT_EQ(mv::temp_mem_alloc(50), arena.bytes());
}

TEST(TempMem, NoArenaGivesNullBlocks) {
    mv::temp_mem_done();
    EXPECT_FALSE(mv::temp_mem_enabled());
    EXPECT_EQ(mv::temp_mem_alloc(1), nullptr);
}
