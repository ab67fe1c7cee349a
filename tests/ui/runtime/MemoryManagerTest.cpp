#include "ui/runtime/MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Installs a pool for one test and removes it again, whatever the test does.
class Pool {
public:
    explicit Pool(size_t size) : mBytes(size) {
        MemoryManager::initializeMemoryManager(mBytes.data(), size);
    }
    ~Pool() { MemoryManager::deinitializeMemoryManager(); }
    unsigned char* data() { return mBytes.data(); }

private:
    std::vector<unsigned char> mBytes;
};

TEST(MemoryManager, SmallPoolGivesItsWholeBlockToOneSmallAllocation) {
    Pool pool(100);
    void* p = MemoryManager::alloc(1);
    EXPECT_EQ(p, pool.data() + 48);
    EXPECT_EQ(MemoryManager::freeRemaining(), 0u);
    EXPECT_EQ(MemoryManager::alloc(1), nullptr);
    MemoryManager::dealloc(p);
    EXPECT_EQ(MemoryManager::freeRemaining(), 100u - 24u - 24u);
}

TEST(MemoryManager, SplitsALargeBlockAndGuardsTheUsedPart) {
    Pool pool(1024);
    unsigned char* p = static_cast<unsigned char*>(MemoryManager::alloc(10));
    ASSERT_EQ(p, pool.data() + 48);
    // 12 payload bytes, then the four 64-bit guard words.
    uint64_t guard;
    std::memcpy(&guard, p + 12, 8);
    EXPECT_EQ(guard, 0xBAADC0DEu);
    // The rest of the pool is one free block after the used 12 + 56 bytes.
    EXPECT_EQ(MemoryManager::largestFree(), 1024u - 24u - 68u - 24u);
    EXPECT_EQ(MemoryManager::smallestFree(), MemoryManager::largestFree());
}

TEST(MemoryManager, FreedNeighboursMergeInEitherOrder) {
    for (const bool firstThenSecond : {true, false}) {
        Pool pool(1024);
        const unsigned whole = MemoryManager::freeRemaining();
        void* a = MemoryManager::alloc(40);
        void* b = MemoryManager::alloc(40);
        void* c = MemoryManager::alloc(40);
        MemoryManager::dealloc(firstThenSecond ? a : b);
        MemoryManager::dealloc(firstThenSecond ? b : a);
        // a and b form one free block of two used blocks' size (headers included but one).
        EXPECT_EQ(MemoryManager::smallestFree(), 2u * (40 + 56) - 24u) << firstThenSecond;
        MemoryManager::dealloc(c);
        EXPECT_EQ(MemoryManager::freeRemaining(), whole) << firstThenSecond;
        EXPECT_EQ(MemoryManager::largestFree(), whole) << firstThenSecond;
    }
}

TEST(MemoryManager, IgnoresForeignPointersAndReportsValidity) {
    Pool pool(256);
    int outside = 0;
    EXPECT_FALSE(MemoryManager::isValid(&outside));
    EXPECT_FALSE(MemoryManager::isValid(nullptr));
    void* p = MemoryManager::alloc(8);
    EXPECT_TRUE(MemoryManager::isValid(p));
    const unsigned before = MemoryManager::freeRemaining();
    MemoryManager::dealloc(&outside);
    MemoryManager::dealloc(pool.data() + 100);  // inside, but no block starts there
    EXPECT_EQ(MemoryManager::freeRemaining(), before);
    MemoryManager::dealloc(p);
    MemoryManager::dealloc(p);  // a second free finds no in-use markers
    EXPECT_EQ(MemoryManager::freeRemaining(), 256u - 48u);
}

TEST(MemoryManager, TooSmallPoolIsIgnoredAndTheHeapServes) {
    unsigned char bytes[24];
    MemoryManager::initializeMemoryManager(bytes, sizeof bytes);
    EXPECT_EQ(MemoryManager::MM_pool, nullptr);
    void* p = DODOV_ALLOC(16);
    EXPECT_NE(p, nullptr);
    DODOV_FREE(p);
}

}  // namespace
