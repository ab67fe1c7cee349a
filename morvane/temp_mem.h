#pragma once
// The process-wide scratch arena: a stack of blocks carved from one caller-supplied buffer and
// returned strictly in reverse order of taking. A block that does not fit is a null block, never
// a failure. Each block is followed by the guard text "<DONT_STOMP>" and a zero byte, so an
// overrun shows when the buffer is inspected. Main thread only; no locking.

#include <cstdint>

#include "morvane/boost_fwd.h"

namespace mv {

// Sets the arena up over `buffer` (size rounded up to a multiple of 8 must be usable), replacing
// any earlier arena; the caller keeps the buffer alive until temp_mem_done or the next init.
void temp_mem_init(void* buffer, int size);
void temp_mem_done();
bool temp_mem_enabled();

// A block of n bytes, or null when it does not fit (or no arena is set up).
void* temp_mem_alloc(unsigned long n);
// As temp_mem_alloc, held by a shared pointer that returns the block when released; empty when
// it does not fit. Blocks must still be released in reverse order of taking.
boost::shared_ptr<void> temp_mem_alloc_sp(unsigned long n);
// Returns the most recently taken block that is still out; `block` must be that block.
void temp_mem_free(void* block);

// A block for the current scope.
class temp_mem final {
public:
    explicit temp_mem(unsigned long n);
    ~temp_mem();
    temp_mem(const temp_mem&) = delete;
    temp_mem& operator=(const temp_mem&) = delete;

    // Null when the request did not fit.
    void* data;
    // The size requested, kept also when data is null.
    uint64_t size;
};

}  // namespace mv
