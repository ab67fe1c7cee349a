#pragma once
// An openable file: a size and any number of independent readers, each starting at a chosen
// offset. Physical files, package entries and memory-cached files implement it. No virtual
// destructor: an input file is always owned by a boost::shared_ptr made with the concrete type.

#include <cstdint>

#include "morvane/boost_fwd.h"

namespace mv {

class binary_reader;

class input_file {
public:
    // The file's length in bytes.
    virtual uint64_t size() const = 0;
    // A new reader over the bytes from `offset` to the end. An offset past size() raises a
    // failure of the x_eof family.
    virtual boost::shared_ptr<binary_reader> open_read(unsigned long offset) = 0;

protected:
    input_file() = default;
    input_file(const input_file&) = default;
    input_file& operator=(const input_file&) = default;
    ~input_file() = default;
};

}  // namespace mv
