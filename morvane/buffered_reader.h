#pragma once
// Read-ahead reader: serves small reads from a buffer filled from its source in blocks of a size
// fixed at construction; reads at least as large as the block go straight to the source. When a
// read leaves the buffer exactly empty, the next block is fetched at once. A read smaller than
// the block that finds nothing at all raises x_eof. Copies share one buffer and one source.

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {

class buffered_reader final : public binary_reader {
public:
    // The caller keeps `source` alive while any copy of this reader is used.
    buffered_reader(binary_reader& source, size_t buffer_size);
    buffered_reader(const boost::shared_ptr<binary_reader>& source, size_t buffer_size);

    size_t read(void* buffer, size_t n) override;
    size_t skip(size_t n) override;

    // Bytes already in the buffer are not visible through the source.
    boost::shared_ptr<binary_reader> source() const;

    class pimpl;

private:
    boost::shared_ptr<pimpl> mImpl;
};

}  // namespace mv
