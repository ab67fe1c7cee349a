/*
 * Serves allocations from a caller's buffer, or from the C heap while no buffer is set. The free
 * blocks form a doubly linked list in address order, whose head is kept in the pool header.
 * Allocation takes the first block that fits and splits off the rest; release checks the markers,
 * puts the block back in its place by address and joins it with adjacent free neighbours. Memory
 * must be released under the same pool setting it was allocated in, since dealloc looks only at
 * the current MM_pool.
 */
#include "ui/runtime/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

unsigned char* MemoryManager::MM_pool = nullptr;

namespace {

constexpr uint64_t kPoolMagic = 0xBEEFBEEF;
constexpr uint64_t kUsedMarker1 = 0xABCDDCBA;
constexpr uint64_t kUsedMarker2 = 0xBEEFBEEF;
constexpr uint64_t kGuardWord = 0xBAADC0DE;
constexpr unsigned long kPoolHeader = 24;

// Fields of the pool and of its blocks, addressed by byte offset from the pool's start.
uint64_t Load(unsigned long offset) {
    uint64_t value;
    // Copying bytes allows reads at unaligned addresses. There is no check for a missing pool, so
    // callers test MM_pool first.
    std::memcpy(&value, MemoryManager::MM_pool + offset, sizeof value);
    return value;
}
void Store(unsigned long offset, uint64_t value) {
    std::memcpy(MemoryManager::MM_pool + offset, &value, sizeof value);
}

uint64_t PoolSize() {
    return Load(8);
}
uint64_t FirstFree() {
    return Load(16);
}
void SetFirstFree(uint64_t offset) {
    Store(16, offset);
}

uint64_t SizeOf(unsigned long block) {
    return Load(block);
}
uint64_t NextOf(unsigned long block) {
    return Load(block + 8);
}
uint64_t PrevOf(unsigned long block) {
    return Load(block + 16);
}
void SetSize(unsigned long block, uint64_t size) {
    Store(block, size);
}
void SetNext(unsigned long block, uint64_t next) {
    Store(block + 8, next);
}
void SetPrev(unsigned long block, uint64_t prev) {
    Store(block + 16, prev);
}

unsigned long OffsetOf(const MemoryManager::Block* block) {
    return static_cast<unsigned long>(reinterpret_cast<const unsigned char*>(block) -
                                      MemoryManager::MM_pool);
}
MemoryManager::Block* BlockAt(unsigned long offset) {
    return reinterpret_cast<MemoryManager::Block*>(MemoryManager::MM_pool + offset);
}

bool MagicIntact() {
    return Load(0) == kPoolMagic;
}

// Makes `replacement` (0 to unlink) take `block`'s place in the free list.
void ReplaceInList(unsigned long block, unsigned long replacement) {
    const uint64_t next = NextOf(block);
    const uint64_t prev = PrevOf(block);
    if (replacement != 0) {
        SetNext(replacement, next);
        SetPrev(replacement, prev);
    }
    const uint64_t forward = replacement != 0 ? replacement : next;
    const uint64_t backward = replacement != 0 ? replacement : prev;
    if (prev != 0) {
        SetNext(prev, forward);
    } else {
        SetFirstFree(forward);
    }
    if (next != 0) {
        SetPrev(next, backward);
    }
}

}  // namespace

// Calling this again rewrites the headers and forgets all blocks handed out before.
void MemoryManager::initializeMemoryManager(unsigned char* pool, unsigned long size) {
    if (pool == nullptr || size < 25) {
        return;
    }
    MM_pool = pool;
    Store(0, kPoolMagic);
    Store(8, size);
    SetFirstFree(kPoolHeader);
    SetSize(kPoolHeader, size - kPoolHeader);
    SetNext(kPoolHeader, 0);
    SetPrev(kPoolHeader, 0);
}

void MemoryManager::deinitializeMemoryManager() {
    MM_pool = nullptr;
}

void* MemoryManager::alloc(unsigned long size) {
    if (MM_pool == nullptr) {
        return std::malloc(size);
    }
    if (size == 0 || !MagicIntact()) {
        return nullptr;
    }
    // Rounds up to a multiple of 4 and adds the guard: a request of 10 becomes 12 + 32 = 44.
    const unsigned long n = (size + 3) / 4 * 4;
    return firstFitAlloc(n + kGuardSize);
}

void* MemoryManager::firstFitAlloc(unsigned long a) {
    for (uint64_t block = FirstFree(); block != 0; block = NextOf(block)) {
        // The first test keeps the unsigned subtraction from wrapping on a block smaller than its
        // header.
        if (SizeOf(block) >= kHeaderSize && SizeOf(block) - kHeaderSize >= a) {
            return allocateFromBlock(BlockAt(block), a);
        }
    }
    return nullptr;
}

// Expects a free block with room for a plus the header, which firstFitAlloc has checked. In a
// fresh pool of 1000 bytes the block at 24 has 976; a = 44 uses 68, leaving a free block of 908 at
// 92, and the caller gets offset 48.
void* MemoryManager::allocateFromBlock(Block* blockPtr, unsigned long a) {
    const unsigned long block = OffsetOf(blockPtr);
    const uint64_t blockSize = SizeOf(block);
    const uint64_t used = a + kHeaderSize;
    uint64_t taken = blockSize;
    if (blockSize - used <= kHeaderSize) {
        // The rest could hold no useful block: use the whole block.
        ReplaceInList(block, 0);
    } else {
        // The rest lies between the same neighbours, so giving it the old block's place keeps the
        // list in address order.
        const unsigned long rest = block + used;
        SetSize(rest, blockSize - used);
        ReplaceInList(block, rest);
        taken = used;
    }
    SetSize(block, taken);
    Store(block + 8, kUsedMarker1);
    Store(block + 16, kUsedMarker2);
    // The guard fills the last 32 bytes of the block, so when a whole block is taken the slack
    // lies before it.
    for (unsigned long at = block + taken - kGuardSize; at < block + taken; at += 8) {
        Store(at, kGuardWord);
    }
    return MM_pool + block + kHeaderSize;
}

void MemoryManager::dealloc(void* p) {
    if (MM_pool == nullptr) {
        std::free(p);
        return;
    }
    if (p == nullptr || !isValid(p)) {
        return;
    }
    const unsigned char* bytes = static_cast<unsigned char*>(p);
    // Anything lower has no room for a block header in front of it, and the subtraction below
    // would point outside the blocks.
    if (bytes < MM_pool + kPoolHeader + kHeaderSize) {
        return;
    }
    const unsigned long block = static_cast<unsigned long>(bytes - MM_pool) - kHeaderSize;
    // Freeing replaces the markers with list links, so a repeated release of the same pointer
    // normally stops here.
    if (Load(block + 8) != kUsedMarker1 || Load(block + 16) != kUsedMarker2) {
        return;
    }
    const uint64_t size = SizeOf(block);
    // Overwrites the payload and guard but not the header, whose size is still needed for merging.
    std::memset(MM_pool + block + kHeaderSize, 0x2A, size - kHeaderSize);
    uint64_t prev = 0;
    uint64_t next = FirstFree();
    // Ends with the nearest free block on each side, or 0 where there is none.
    while (next != 0 && next < block) {
        prev = next;
        next = NextOf(next);
    }
    insertBlock(BlockAt(block), prev, next);
    mergeBlock(BlockAt(block));
}

void MemoryManager::insertBlock(Block* blockPtr, unsigned long previous, unsigned long next) {
    const unsigned long block = OffsetOf(blockPtr);
    SetNext(block, next);
    SetPrev(block, previous);
    if (previous != 0) {
        SetNext(previous, block);
    } else {
        SetFirstFree(block);
    }
    if (next != 0) {
        SetPrev(next, block);
    }
}

void MemoryManager::rightMerge(Block* blockPtr) {
    const unsigned long block = OffsetOf(blockPtr);
    const uint64_t next = NextOf(block);
    // Merges only when this block ends exactly where the next free one starts; a used block
    // between them leaves a gap.
    if (next != 0 && block + SizeOf(block) == next) {
        SetSize(block, SizeOf(block) + SizeOf(next));
        const uint64_t after = NextOf(next);
        SetNext(block, after);
        if (after != 0) {
            SetPrev(after, block);
        }
    }
}

// Takes in the right neighbour first, then lets the left one absorb the result. With free blocks
// at 24 (68 bytes) and 160 (840), releasing 92 (68) gives 908 at 92, then 976 at 24.
void MemoryManager::mergeBlock(Block* blockPtr) {
    rightMerge(blockPtr);
    const unsigned long block = OffsetOf(blockPtr);
    const uint64_t prev = PrevOf(block);
    if (prev != 0 && prev + SizeOf(prev) == block) {
        rightMerge(BlockAt(prev));
    }
}

// Tests the address range only, not that p is the start of a block.
bool MemoryManager::isValid(const void* p) {
    if (MM_pool == nullptr) {
        return true;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    return p != nullptr && MagicIntact() && bytes >= MM_pool && bytes <= MM_pool + PoolSize();
}

// Headers are left out of the total but guards are not: a fresh pool of 1000 bytes reports 952,
// while the largest request it can serve is 920.
unsigned MemoryManager::freeRemaining() {
    if (MM_pool == nullptr) {
        return 0;
    }
    uint64_t total = 0;
    for (uint64_t block = FirstFree(); block != 0; block = NextOf(block)) {
        total += SizeOf(block) - kHeaderSize;
    }
    return static_cast<unsigned>(total);
}

unsigned MemoryManager::largestFree() {
    uint64_t largest = 0;
    if (MM_pool != nullptr) {
        for (uint64_t block = FirstFree(); block != 0; block = NextOf(block)) {
            largest = SizeOf(block) - kHeaderSize > largest ? SizeOf(block) - kHeaderSize : largest;
        }
    }
    return static_cast<unsigned>(largest);
}

unsigned MemoryManager::smallestFree() {
    // An empty list returns early, otherwise the UINT64_MAX starting value would be reported.
    if (MM_pool == nullptr || FirstFree() == 0) {
        return 0;
    }
    uint64_t smallest = UINT64_MAX;
    for (uint64_t block = FirstFree(); block != 0; block = NextOf(block)) {
        smallest = SizeOf(block) - kHeaderSize < smallest ? SizeOf(block) - kHeaderSize : smallest;
    }
    return static_cast<unsigned>(smallest);
}
