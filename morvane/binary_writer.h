#pragma once
// Sink of bytes. write() may take fewer bytes than offered; the caller offers the rest again.
// No virtual destructor (see binary_reader.h). One thread at a time.

#include <cstddef>

namespace mv {

class binary_writer {
public:
    // Takes up to n bytes; returns the count taken.
    virtual size_t write(const void* buffer, size_t n) = 0;
    // Pushes everything taken so far on to the final destination.
    virtual void flush() = 0;

protected:
    binary_writer() = default;
    binary_writer(const binary_writer&) = default;
    binary_writer& operator=(const binary_writer&) = default;
    ~binary_writer() = default;
};

// Writes all n bytes; raises x_write when the writer takes nothing before all were taken.
void write_bytes(binary_writer& writer, const void* buffer, size_t n);

}  // namespace mv
