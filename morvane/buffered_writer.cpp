/*
 * Copies of a writer share one pimpl, which holds the destination, the buffer and the count of
 * pending bytes. Pending bytes fill the buffer from its start, so mUsed is both their count and
 * the place for the next one. They leave through dump, which makes one offer to the destination
 * and keeps what was not taken. New data bypasses the buffer only when nothing older is pending,
 * which keeps the bytes in order.
 */
#include "morvane/buffered_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/null_deleter.h"

namespace mv {

class buffered_writer::pimpl final {
public:
    pimpl(const boost::shared_ptr<binary_writer>& destination, size_t capacity)
        : mDestination(destination),
          mBuffer(capacity > 0 ? new char[capacity]() : nullptr),
          mCapacity(capacity) {}
    ~pimpl() {
        try {
            flush();
        } catch (...) {
            // Nobody is left to hear about it: the last holder is already gone.
        }
    }
    pimpl(const pimpl&) = delete;
    pimpl& operator=(const pimpl&) = delete;

    size_t write(const char* in, size_t n);
    void flush() {
        // One offer per round, repeated while some bytes are taken: with 10 pending and 4 taken,
        // mUsed drops to 6 and the loop goes on.
        for (size_t before = mUsed; !dump(); before = mUsed) {
            if (mUsed == before) {
                // A destination that takes nothing would be offered the same bytes for ever.
                MV_FAIL(x_write());
            }
        }
        mDestination->flush();
    }
    const boost::shared_ptr<binary_writer>& destination() const { return mDestination; }

private:
    size_t room() const { return mCapacity - mUsed; }
    void append(const char* in, size_t count) {
        // A zero-capacity buffer has no storage at all, and memcpy must not see its null pointer.
        if (count == 0) {
            return;
        }
        std::memcpy(mBuffer.get() + mUsed, in, count);
        mUsed += count;
    }
    bool dump();

    boost::shared_ptr<binary_writer> mDestination;
    std::unique_ptr<char[]> mBuffer;
    size_t mCapacity;
    size_t mUsed = 0;
};

bool buffered_writer::pimpl::dump() {
    if (mUsed == 0) {
        return true;
    }
    // The cap keeps mUsed - taken from wrapping around if the destination reports more than it was
    // offered.
    const size_t taken = std::min(mDestination->write(mBuffer.get(), mUsed), mUsed);
    if (taken == mUsed) {
        mUsed = 0;
        return true;
    }
    // The two ranges can overlap, hence memmove: with 4 of 10 bytes taken, bytes 4 to 9 move to 0
    // to 5.
    std::memmove(mBuffer.get(), mBuffer.get() + taken, mUsed - taken);
    mUsed -= taken;
    return false;
}

// Returns how many bytes were taken over, which may be fewer than n. With capacity 8, 5 pending
// and n = 20, 3 bytes fill the buffer, 8 are dumped and the other 17 are offered directly; if 12
// of those are taken, the last 5 are buffered and the result is 20.
size_t buffered_writer::pimpl::write(const char* in, size_t n) {
    if (n == 0) {
        return 0;
    }
    size_t remaining = n;
    if (mUsed > 0) {
        if (room() > 0) {
            if (n < room()) {
                append(in, n);
                return n;
            }
            const size_t filled = room();
            append(in, filled);
            remaining -= filled;
            if (remaining == 0) {
                return n;
            }
        }
        // Older bytes are still pending, so the rest must queue behind them and cannot go direct.
        // What does not fit is left to the caller through a short count.
        if (!dump()) {
            if (room() == 0) {
                return n - remaining;
            }
            const size_t count = std::min(remaining, room());
            append(in + (n - remaining), count);
            return n - remaining + count;
        }
    }
    // A capacity of 0 makes this true for whatever remains, so such a writer passes everything
    // straight through.
    if (remaining >= mCapacity) {
        const size_t taken =
            std::min(mDestination->write(in + (n - remaining), remaining), remaining);
        if (taken == remaining) {
            return n;
        }
        remaining -= taken;
    }
    const size_t count = std::min(remaining, room());
    append(in + (n - remaining), count);
    return n - remaining + count;
}

buffered_writer::buffered_writer(binary_writer& destination, size_t buffer_size)
    : mImpl(boost::make_shared<pimpl>(
          boost::shared_ptr<binary_writer>(&destination, null_deleter()), buffer_size)) {}

buffered_writer::buffered_writer(const boost::shared_ptr<binary_writer>& destination,
                                 size_t buffer_size)
    : mImpl(boost::make_shared<pimpl>(destination, buffer_size)) {}

size_t buffered_writer::write(const void* buffer, size_t n) {
    return mImpl->write(static_cast<const char*>(buffer), n);
}

void buffered_writer::flush() {
    mImpl->flush();
}

boost::shared_ptr<binary_writer> buffered_writer::destination() const {
    return mImpl->destination();
}

}  // namespace mv
