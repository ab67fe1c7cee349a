#pragma once
// Reader over a byte range in memory that it does not own: the maker keeps the bytes alive.
// At the end of the range read() returns 0 each time; it never raises.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "morvane/binary_reader.h"

namespace mv {

template <class Iterator>
class iterator_reader;

template <>
class iterator_reader<const char*> final : public binary_reader {
public:
    iterator_reader(const char* start, size_t size) : mCurrent(start), mRemaining(size) {}

    size_t read(void* buffer, size_t n) override {
        const size_t count = std::min(n, mRemaining);
        if (count > 0) {
            std::memcpy(buffer, mCurrent, count);
            mCurrent += count;
            mRemaining -= count;
        }
        return count;
    }
    size_t skip(size_t n) override { return binary_reader::skip(n); }

    size_t remaining() const { return mRemaining; }

private:
    const char* mCurrent;
    size_t mRemaining;
};

namespace detail {
// Raises x_eof.
[[noreturn]] void iterator_reader_throw_x_eof();
}  // namespace detail

}  // namespace mv
