#pragma once
// Source of bytes. read() and skip() may deliver fewer bytes than asked; what happens when nothing
// is left depends on the implementation (memory and stdio readers return 0, the buffered reader
// raises x_eof). No virtual destructor: a reader is destroyed through its own type (by value, or
// a boost::shared_ptr made with the concrete type). One thread at a time.

#include <cstddef>

namespace mv {

class binary_reader {
public:
    // Copies up to n bytes into buffer; returns the count copied. read(buffer, 0) returns 0.
    virtual size_t read(void* buffer, size_t n) = 0;
    // Moves over up to n bytes. The default reads at most 8192 bytes once through read().
    virtual size_t skip(size_t n) = 0;

protected:
    binary_reader() = default;
    binary_reader(const binary_reader&) = default;
    binary_reader& operator=(const binary_reader&) = default;
    ~binary_reader() = default;
};

// Reads exactly n bytes; raises x_eof when the reader delivers nothing before n bytes arrived.
void read_bytes(binary_reader& reader, void* buffer, size_t n);
// Skips exactly n bytes; raises x_eof when the reader skips nothing before n bytes are done.
void skip_bytes(binary_reader& reader, size_t n);
// Reads exactly n bytes from each reader (both always advance by n) and tells whether they match.
bool equal_bytes(binary_reader& a, binary_reader& b, size_t n);

}  // namespace mv
