/*
 * Reads and skips over a shared stdio stream, with factories that wrap a caller's FILE*, share one
 * or open a name. Reads go through the installed host inside a loading scope, while skips seek.
 * Both set mProgress, which decides how read reports a failure at the end of the file.
 */
#include "morvane/file_reader_.h"

#include <string>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/exception.h"
#include "morvane/file_streams.h"
#include "morvane/host.h"
#include "morvane/null_deleter.h"
#include "morvane/stdio.h"

namespace mv {

size_t file_reader_::read(void* buffer, size_t n) {
    if (n == 0) {
        return 0;
    }
    const loading_scope loading;
    const size_t count = host::get().read_file(buffer, 1, n, mStream.get());
    if (count > 0) {
        mProgress = true;
        return count;
    }
    if (std::feof(mStream.get())) {
        if (!std::ferror(mStream.get())) {
            mProgress = true;
            return 0;
        }
        // With both stream flags set, the first call returns 0 and clears mProgress; the next one
        // raises unless a read or skip succeeded in between.
        if (!mProgress) {
            MV_FAIL(x_file_eof()) << boost::errinfo_file_handle(boost::weak_ptr<FILE>(mStream));
        }
        mProgress = false;
    }
    return 0;
}

size_t file_reader_::skip(size_t n) {
    if (n == 0) {
        return 0;
    }
    FILE* stream = mStream.get();
    const long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const long end = std::ftell(stream);
    // The final seek is relative to the current position, so the probe of the end must be undone
    // first.
    std::fseek(stream, here, SEEK_SET);
    if (here < 0 || end < 0) {
        // Not seekable (a pipe): move by reading instead.
        return binary_reader::skip(n);
    }
    const size_t left = end > here ? static_cast<size_t>(end - here) : 0;
    // At position 90 of 100, skip(25) is cut to 10 and returns 10; the next skip finds nothing
    // left and raises.
    if (n > left) {
        n = left;
        if (n == 0) {
            MV_FAIL(x_file_eof()) << boost::errinfo_file_handle(boost::weak_ptr<FILE>(mStream));
        }
    }
    std::fseek(stream, static_cast<long>(n), SEEK_CUR);
    mProgress = true;
    return n;
}

boost::shared_ptr<binary_reader> file_reader(FILE* file) {
    return boost::make_shared<file_reader_>(boost::shared_ptr<FILE>(file, null_deleter()));
}

boost::shared_ptr<binary_reader> file_reader(const boost::shared_ptr<FILE>& file) {
    return boost::make_shared<file_reader_>(file);
}

boost::shared_ptr<binary_reader> file_reader(const char* name, const char* mode) {
    return boost::make_shared<file_reader_>(mv::fopen(name, mode));
}

boost::shared_ptr<binary_reader> file_reader(const std::string& name, const char* mode) {
    return file_reader(name.c_str(), mode);
}

}  // namespace mv
