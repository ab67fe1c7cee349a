/*
 * Forwards reads to another reader and adds up the counts they return, so a short read moves the
 * position by the bytes delivered, not those requested.
 */
#include "morvane/track_position_reader.h"

#include "morvane/null_deleter.h"

namespace mv {

track_position_reader::track_position_reader(binary_reader& source)
    : mSource(&source, null_deleter()) {}

track_position_reader::track_position_reader(const boost::shared_ptr<binary_reader>& source)
    : mSource(source) {}

size_t track_position_reader::read(void* buffer, size_t n) {
    // An empty request does not reach the source.
    if (n == 0) {
        return 0;
    }
    const size_t count = mSource->read(buffer, n);
    mPosition += count;
    return count;
}

size_t track_position_reader::skip(size_t n) {
    return binary_reader::skip(n);
}

}  // namespace mv
