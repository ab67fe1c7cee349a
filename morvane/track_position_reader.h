#pragma once
// Wrapper that counts the bytes read or skipped through it.

#include <cstddef>
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {

class track_position_reader final : public binary_reader {
public:
    // The caller keeps `source` alive while this wrapper is used.
    explicit track_position_reader(binary_reader& source);
    explicit track_position_reader(const boost::shared_ptr<binary_reader>& source);

    size_t read(void* buffer, size_t n) override;
    size_t skip(size_t n) override;

    // Bytes delivered or skipped through this wrapper since construction.
    uint64_t position() const { return mPosition; }
    const boost::shared_ptr<binary_reader>& source() const { return mSource; }

private:
    boost::shared_ptr<binary_reader> mSource;
    uint64_t mPosition = 0;
};

}  // namespace mv
