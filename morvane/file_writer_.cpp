/*
 * Writes bytes to a shared stdio stream, with factories matching those of the reader. The stream's
 * deleter decides who closes it: the one made for a raw FILE* does nothing, so the caller still
 * has to close that file.
 */
#include <cstdio>
#include <string>

#include <boost/make_shared.hpp>

#include "morvane/binary_writer.h"
#include "morvane/file_streams.h"
#include "morvane/null_deleter.h"
#include "morvane/stdio.h"

namespace mv {

namespace {

class file_writer_ final : public binary_writer {
public:
    explicit file_writer_(const boost::shared_ptr<FILE>& stream) : mStream(stream) {}

    size_t write(const void* buffer, size_t n) override {
        if (n == 0) {
            return 0;
        }
        // The result is not looked at and n is returned regardless, so a short write can reach the
        // caller only as an exception from this call.
        mv::fwrite(buffer, 1, n, mStream);
        return n;
    }
    void flush() override { mv::fflush(mStream); }

private:
    boost::shared_ptr<FILE> mStream;
};

}  // namespace

boost::shared_ptr<binary_writer> file_writer(FILE* file) {
    return boost::make_shared<file_writer_>(boost::shared_ptr<FILE>(file, null_deleter()));
}

boost::shared_ptr<binary_writer> file_writer(const boost::shared_ptr<FILE>& file) {
    return boost::make_shared<file_writer_>(file);
}

boost::shared_ptr<binary_writer> file_writer(const char* name, const char* mode) {
    return boost::make_shared<file_writer_>(mv::fopen(name, mode));
}

boost::shared_ptr<binary_writer> file_writer(const std::string& name, const char* mode) {
    return file_writer(name.c_str(), mode);
}

}  // namespace mv
