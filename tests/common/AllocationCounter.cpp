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

// Every plain form is replaced, not only the two the library's others forward to: a sanitizer
// runtime intercepts each form itself, and a block from its nothrow or array new must not reach
// the free() below. The aligned forms are left to the runtime, in pairs.
void* operator new(size_t size) {
    return Allocate(size);
}

void* operator new[](size_t size) {
    return Allocate(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
