#include "tests/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Thread-local and plain: the hooks below run inside every allocation, also before main.
thread_local bool tCounting = false;
thread_local size_t tCount = 0;
thread_local size_t tFirstSize = 0;

void* Allocate(size_t size) {
    if (tCounting) {
        if (tCount == 0) {
            tFirstSize = size;
        }
        ++tCount;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

AllocationCounter::AllocationCounter() {
    tCount = 0;
    tFirstSize = 0;
    tCounting = true;
}

AllocationCounter::~AllocationCounter() {
    tCounting = false;
}

size_t AllocationCounter::Count() const {
    return tCount;
}

size_t AllocationCounter::FirstSize() const {
    return tFirstSize;
}

// The library's array and nothrow forms call these, so they are counted too.
void* operator new(size_t size) {
    return Allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
