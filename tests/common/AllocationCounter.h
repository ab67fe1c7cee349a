#pragma once
// Counts heap allocations made by the calling thread while a counter is alive. Linking a test
// that uses it replaces the global operator new/delete of that test executable with versions that
// count and then call malloc/free; other threads are never counted, so a service thread that
// allocates cannot make a main-thread measurement fail.

#include <cstddef>

class AllocationCounter final {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations on this thread since construction.
    size_t Count() const;
    // Size in bytes of the first allocation counted, 0 when none; names the culprit in a failure.
    size_t FirstSize() const;
};
