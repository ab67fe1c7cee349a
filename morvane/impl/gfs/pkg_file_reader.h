#pragma once
// Reader of one package entry over a reader of the package file: delivers at most the entry's
// remaining bytes and returns 0 once none remain.

#include <cstddef>
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {
namespace gfs {

class pkg_file_reader final : public binary_reader {
public:
    pkg_file_reader(const boost::shared_ptr<binary_reader>& source, uint64_t position,
                    uint64_t remaining)
        : mSource(source), mPosition(position), mRemaining(remaining) {}

    size_t read(void* buffer, size_t n) override;
    size_t skip(size_t n) override { return binary_reader::skip(n); }

    uint64_t position() const { return mPosition; }
    void set_remaining(uint64_t remaining) { mRemaining = remaining; }

private:
    boost::shared_ptr<binary_reader> mSource;
    uint64_t mPosition;
    uint64_t mRemaining;
};

}  // namespace gfs
}  // namespace mv
