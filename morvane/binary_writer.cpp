#include "morvane/binary_writer.h"

#include "morvane/exception.h"

namespace mv {

void write_bytes(binary_writer& writer, const void* buffer, size_t n) {
    const char* in = static_cast<const char*>(buffer);
    while (n > 0) {
        const size_t count = writer.write(in, n);
        // A writer that takes nothing would be offered the same bytes for ever.
        if (count == 0 || count > n) {
            MV_FAIL(x_write());
        }
        in += count;
        n -= count;
    }
}

}  // namespace mv
