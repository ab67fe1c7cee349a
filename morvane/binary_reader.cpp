#include "morvane/binary_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "morvane/exception.h"
#include "morvane/iterator_reader.h"

namespace mv {

namespace {
constexpr size_t kBlockBytes = 8192;
}

size_t binary_reader::skip(size_t n) {
    if (n == 0) {
        return 0;
    }
    const size_t count = std::min(n, kBlockBytes);
    std::unique_ptr<char[]> scratch(new char[count]());
    return read(scratch.get(), count);
}

// A stream that makes no progress would otherwise be asked again for ever (memory and stdio
// readers return 0 at their end), so a call that delivers nothing ends in x_eof.
void read_bytes(binary_reader& reader, void* buffer, size_t n) {
    char* out = static_cast<char*>(buffer);
    while (n > 0) {
        const size_t count = reader.read(out, n);
        if (count == 0 || count > n) {
            MV_FAIL(x_eof());
        }
        out += count;
        n -= count;
    }
}

void skip_bytes(binary_reader& reader, size_t n) {
    while (n > 0) {
        const size_t count = reader.skip(n);
        if (count == 0 || count > n) {
            MV_FAIL(x_eof());
        }
        n -= count;
    }
}

bool equal_bytes(binary_reader& a, binary_reader& b, size_t n) {
    if (n == 0) {
        return true;
    }
    std::unique_ptr<char[]> first(new char[kBlockBytes]);
    std::unique_ptr<char[]> second(new char[kBlockBytes]);
    bool equal = true;
    while (n > 0) {
        const size_t count = std::min(n, kBlockBytes);
        read_bytes(a, first.get(), count);
        read_bytes(b, second.get(), count);
        equal = equal && std::memcmp(first.get(), second.get(), count) == 0;
        n -= count;
    }
    return equal;
}

namespace detail {
void iterator_reader_throw_x_eof() {
    MV_FAIL(x_eof());
}
}  // namespace detail

}  // namespace mv
