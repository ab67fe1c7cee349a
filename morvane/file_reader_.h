#pragma once
// Reader over a stdio stream (internal to the engine library's file streams).

#include <cstddef>
#include <cstdio>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"

namespace mv {

class file_reader_ final : public binary_reader {
public:
    explicit file_reader_(const boost::shared_ptr<FILE>& stream) : mStream(stream) {}

    size_t read(void* buffer, size_t n) override;
    // Never moves past the end of the file; raises x_file_eof when already there.
    size_t skip(size_t n) override;

private:
    boost::shared_ptr<FILE> mStream;
    // Whether the last call moved; a second error at the end of the file becomes x_file_eof.
    bool mProgress = true;
};

}  // namespace mv
