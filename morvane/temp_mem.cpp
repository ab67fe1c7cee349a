/*
 * Hands out scratch memory by moving one top pointer through the caller's buffer. Each block is
 * laid out as caller bytes, guard text, padding and an 8-byte size word, and freeing reads the
 * size word just below the top to step back over the last block. That is why blocks must come back
 * in reverse order.
 */
#include "morvane/temp_mem.h"

#include <cassert>
#include <cstring>

#include <boost/make_shared.hpp>

namespace mv {

namespace {

constexpr char kGuard[] = "<DONT_STOMP>";  // 12 characters and the zero byte
constexpr uint64_t kSizeWordBytes = 8;

// start <= top <= end holds throughout; top is the first free byte, and top == start means no
// block is out.
struct temp_mem_buffer {
    char* start;
    char* end;
    char* top;
    bool enabled;
};

boost::shared_ptr<temp_mem_buffer>& the_temp_mem_buffer_ptr() {
    static boost::shared_ptr<temp_mem_buffer> arena;
    return arena;
}

// Offset of the size word inside a block of n caller bytes: room for the guard, 8-aligned.
uint64_t size_word_offset(uint64_t n) {
    // Equals n + 13 rounded up to a multiple of 8. For n = 10 the guard fills bytes 10 to 22, the
    // size word sits at 24, and the block takes 32 bytes.
    return (n + 20) & ~uint64_t(7);
}

}  // namespace

void temp_mem_init(void* buffer, int size) {
    auto arena = boost::make_shared<temp_mem_buffer>();
    arena->start = static_cast<char*>(buffer);
    // A size of 100 becomes 104; zero or negative gives an empty arena in which every request
    // fails.
    const uint64_t rounded = size > 0 ? (static_cast<uint64_t>(size) + 7) & ~uint64_t(7) : 0;
    arena->end = arena->start + rounded;
    arena->top = arena->start;
    arena->enabled = true;
    the_temp_mem_buffer_ptr() = arena;
}

void temp_mem_done() {
    the_temp_mem_buffer_ptr().reset();
}

bool temp_mem_enabled() {
    const auto& arena = the_temp_mem_buffer_ptr();
    return arena && arena->enabled;
}

void* temp_mem_alloc(unsigned long n) {
    temp_mem_buffer* arena = the_temp_mem_buffer_ptr().get();
    if (!arena) {
        return nullptr;
    }
    const uint64_t free_bytes = static_cast<uint64_t>(arena->end - arena->top);
    // Checked before the footprint is computed so that a huge n cannot wrap around.
    if (n >= free_bytes) {
        return nullptr;
    }
    const uint64_t offset = size_word_offset(n);
    if (offset + kSizeWordBytes > free_bytes) {
        return nullptr;
    }
    char* block = arena->top;
    std::memcpy(block + n, kGuard, sizeof(kGuard));
    const uint64_t size_word = n;
    std::memcpy(block + offset, &size_word, kSizeWordBytes);
    arena->top = block + offset + kSizeWordBytes;
    return block;
}

void temp_mem_free(void* block) {
    temp_mem_buffer* arena = the_temp_mem_buffer_ptr().get();
    // An empty arena has no size word below its top to read.
    if (!block || !arena || arena->top == arena->start) {
        return;
    }
    uint64_t n = 0;
    std::memcpy(&n, arena->top - kSizeWordBytes, kSizeWordBytes);
    arena->top -= size_word_offset(n) + kSizeWordBytes;
    assert(arena->top == block && "scratch blocks must be returned in reverse order");
}

boost::shared_ptr<void> temp_mem_alloc_sp(unsigned long n) {
    void* block = temp_mem_alloc(n);
    if (!block) {
        return boost::shared_ptr<void>();
    }
    return boost::shared_ptr<void>(block, temp_mem_free);
}

temp_mem::temp_mem(unsigned long n) : data(temp_mem_alloc(n)), size(n) {}

temp_mem::~temp_mem() {
    if (data) {
        temp_mem_free(data);
    }
}

}  // namespace mv
