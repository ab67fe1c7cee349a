#pragma once
// Write-behind writer: collects small writes in a buffer of fixed capacity and passes them on in
// large pieces; a write that finds the buffer empty and is at least as large as it goes straight
// to the destination. Copies share one buffer; when the last copy goes, what is still buffered is
// flushed (a failure of that flush is not reported).

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_writer.h"

namespace mv {

class buffered_writer final : public binary_writer {
public:
    // The caller keeps `destination` alive past the last copy of this writer (final flush).
    buffered_writer(binary_writer& destination, size_t buffer_size);
    buffered_writer(const boost::shared_ptr<binary_writer>& destination, size_t buffer_size);

    size_t write(const void* buffer, size_t n) override;
    // Hands every buffered byte to the destination, then flushes the destination.
    void flush() override;

    // Bytes still in the buffer are not in it yet.
    boost::shared_ptr<binary_writer> destination() const;

    class pimpl;

private:
    boost::shared_ptr<pimpl> mImpl;
};

}  // namespace mv
