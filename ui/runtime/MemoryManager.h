#pragma once
// Every allocation of the UI runtime goes through DODOV_ALLOC / DODOV_FREE. Without a pool they
// are the plain heap; with one (MemoryManager::initializeMemoryManager) they are a first-fit
// allocator inside that caller-owned buffer. Inside the pool every field is 64 bits and every
// link is a byte offset from the pool's start (0 = none):
//   pool header 24 bytes: magic 0xBEEFBEEF, pool size, offset of the first free block;
//   block header 24 bytes: block size (header included), then next/previous free offsets for a
//   free block, or the markers 0xABCDDCBA / 0xBEEFBEEF for a block in use;
//   a block in use ends with four guard words 0xBAADC0DE (32 bytes).
// Free blocks are kept in address order and merged at once. Main thread only; no lock.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

class MemoryManager final {
public:
    static constexpr unsigned long kHeaderSize = 24;
    static constexpr unsigned long kGuardSize = 32;

    // Marks one block inside the pool; the fields are read and written through offsets, so the
    // pool needs no particular alignment.
    struct Block;

    // A size under 25 bytes is ignored (no pool); otherwise `pool` becomes the pool.
    static void initializeMemoryManager(unsigned char* pool, unsigned long size);
    // Forgets the pool; its memory belongs to whoever created it.
    static void deinitializeMemoryManager();

    // Null for size 0, an exhausted pool or a pool whose magic is broken.
    static void* alloc(unsigned long size);
    // Ignores null and pointers whose block carries no in-use markers.
    static void dealloc(void* p);

    // True without a pool; otherwise p is not null, the magic is intact and p lies in the pool.
    static bool isValid(const void* p);
    static unsigned freeRemaining();
    static unsigned largestFree();
    static unsigned smallestFree();

    // The pool in use, or null.
    static unsigned char* MM_pool;

private:
    static void* firstFitAlloc(unsigned long a);
    static void* allocateFromBlock(Block* block, unsigned long a);
    static void insertBlock(Block* block, unsigned long previous, unsigned long next);
    static void rightMerge(Block* block);
    static void mergeBlock(Block* block);
};

inline void* DODOV_ALLOC(unsigned size) {
    return MemoryManager::alloc(size);
}
inline void DODOV_FREE(void* p) {
    MemoryManager::dealloc(p);
}

namespace Dodov {

// Constructs a T in runtime memory; null when the memory functions have none left.
template <class T, class... Args>
T* DodovNew(Args&&... args) {
    void* memory = DODOV_ALLOC(sizeof(T));
    if (memory == nullptr) {
        return nullptr;
    }
    return new (memory) T(std::forward<Args>(args)...);
}

// Destroys an object made by DodovNew (through a base pointer when T is polymorphic).
template <class T>
void DodovDelete(T* object) {
    if (object == nullptr) {
        return;
    }
    void* memory;
    if constexpr (std::is_polymorphic<T>::value) {
        memory = dynamic_cast<void*>(object);
    } else {
        memory = object;
    }
    object->~T();
    DODOV_FREE(memory);
}

}  // namespace Dodov
