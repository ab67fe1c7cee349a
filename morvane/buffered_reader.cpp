/*
 * Keeps one block from the source and hands it out from mPos on; nothing is fetched before the
 * first read. A request drains the buffer, then either reads the rest straight into the caller's
 * memory or refills the block and copies from it. Once a call has delivered some bytes, x_eof from
 * the source no longer leaves it: the call returns the count it has. Copies of a reader share one
 * pimpl, and so one position.
 */
#include "morvane/buffered_reader.h"

#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/null_deleter.h"

namespace mv {

class buffered_reader::pimpl final {
public:
    pimpl(const boost::shared_ptr<binary_reader>& source, size_t buffer_size)
        : mSource(source), mBufferSize(buffer_size) {}

    size_t read(void* buffer, size_t n);
    const boost::shared_ptr<binary_reader>& source() const { return mSource; }

private:
    size_t unread() const { return mBuffer.size() - mPos; }
    void take(char* out, size_t count) {
        std::memcpy(out, mBuffer.data() + mPos, count);
        mPos += count;
    }
    void buffer_up();
    // The eager refill after a satisfied request: running dry there is no failure of this call.
    void buffer_up_absorbing_eof();

    boost::shared_ptr<binary_reader> mSource;
    size_t mBufferSize;
    std::vector<char> mBuffer;
    size_t mPos = 0;
};

// Call only with nothing unread, because the new block overwrites the old one from its start.
void buffered_reader::pimpl::buffer_up() {
    mBuffer.resize(mBufferSize);
    // Consumed before the source is asked, so a failure of the source leaves nothing unread.
    mPos = mBuffer.size();
    const size_t count = mSource->read(mBuffer.data(), mBufferSize);
    // The size shrinks to what arrived, so unread() counts only bytes the source delivered.
    mBuffer.resize(count < mBufferSize ? count : mBufferSize);
    mPos = 0;
}

void buffered_reader::pimpl::buffer_up_absorbing_eof() {
    try {
        buffer_up();
    } catch (const x_eof&) {
        // The caller got every byte it asked for; the next read meets the end instead.
    }
}

size_t buffered_reader::pimpl::read(void* buffer, size_t n) {
    if (n == 0) {
        return 0;
    }
    char* out = static_cast<char*>(buffer);
    size_t delivered = 0;
    const size_t available = unread();
    if (available > 0) {
        if (n < available) {
            take(out, n);
            return n;
        }
        take(out, available);
        delivered = available;
        if (n == available) {
            buffer_up_absorbing_eof();
            return n;
        }
    }
    const size_t remaining = n - delivered;
    // With a block of 8 and 3 bytes unread, read(10) still needs 7 and refills the block, leaving
    // up to 1 byte for later; read(11) still needs 8 and bypasses the buffer.
    if (remaining >= mBufferSize) {
        size_t count = 0;
        try {
            count = mSource->read(out + delivered, remaining);
        } catch (const x_eof&) {
            if (delivered == 0) {
                throw;
            }
            return delivered;
        }
        if (count >= remaining) {
            buffer_up_absorbing_eof();
            return n;
        }
        return delivered + count;
    }
    try {
        buffer_up();
    } catch (const x_eof&) {
        if (delivered == 0) {
            throw;
        }
        return delivered;
    }
    const size_t refilled = unread();
    // A source may also signal its end by returning 0 instead of raising; if this call has
    // delivered nothing, that becomes x_eof here.
    if (refilled == 0) {
        if (delivered == 0) {
            MV_FAIL(x_eof());
        }
        return delivered;
    }
    if (remaining < refilled) {
        take(out + delivered, remaining);
        return n;
    }
    take(out + delivered, refilled);
    return delivered + refilled;
}

// The shared pointer made here does not own the source, which lets both constructors use the same
// pimpl.
buffered_reader::buffered_reader(binary_reader& source, size_t buffer_size)
    : mImpl(boost::make_shared<pimpl>(boost::shared_ptr<binary_reader>(&source, null_deleter()),
                                      buffer_size)) {}

buffered_reader::buffered_reader(const boost::shared_ptr<binary_reader>& source, size_t buffer_size)
    : mImpl(boost::make_shared<pimpl>(source, buffer_size)) {}

size_t buffered_reader::read(void* buffer, size_t n) {
    return mImpl->read(buffer, n);
}

// The inherited default skips by calling read(), so skipped bytes pass through the buffer and mPos
// stays in step.
size_t buffered_reader::skip(size_t n) {
    return binary_reader::skip(n);
}

boost::shared_ptr<binary_reader> buffered_reader::source() const {
    return mImpl->source();
}

}  // namespace mv
