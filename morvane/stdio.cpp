/*
 * Wraps C stdio so that a failed call becomes an exception instead of a return code. fopen hands
 * out the shared stream the other functions take, and its last holder closes it. Each failure path
 * copies errno before building the exception, because the work of building it may change errno.
 * Failures on an open stream carry a weak handle, so a stored exception does not keep the file
 * open.
 */
#include "morvane/stdio.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <boost/weak_ptr.hpp>

#include "morvane/exception.h"
#include "morvane/host.h"

namespace mv {

namespace {
// The result of fclose is dropped, so a holder that must learn whether buffered data was written
// calls fflush first.
void close_stream(FILE* file) {
    if (file) {
        std::fclose(file);
    }
}
}  // namespace

boost::shared_ptr<FILE> fopen(const char* name, const char* mode) {
    FILE* file = host::get().open_file(name, mode);
    if (!file) {
        const int error = errno;
        MV_FAIL(x_file_open()) << boost::errinfo_errno(error)
                               << boost::errinfo_api_function("fopen")
                               << boost::errinfo_file_name(name)
                               << boost::errinfo_file_open_mode(mode);
    }
    // When the count cannot be allocated, shared_ptr itself runs close_stream before the failure
    // goes on, so the stream is closed exactly once.
    return boost::shared_ptr<FILE>(file, close_stream);
}

size_t fread(void* buffer, size_t size, size_t count, const boost::shared_ptr<FILE>& file) {
    // Tests by division because the product could wrap: with a 64-bit size_t, 2^33 * 2^31 would
    // become 0. A count of 0 is let through first to avoid dividing by it.
    if (count != 0 && size > SIZE_MAX / count) {
        MV_FAIL(x_argument());
    }
    // An item size of 1 makes the result a byte count, so a partial last item is still counted.
    const size_t bytes = host::get().read_file(buffer, 1, size * count, file.get());
    // A short read alone means end of file. The error flag is sticky, so one left by an earlier
    // operation raises here too.
    if (std::ferror(file.get())) {
        const int error = errno;
        MV_FAIL(x_file_read()) << boost::errinfo_errno(error)
                               << boost::errinfo_api_function("fread")
                               << boost::errinfo_file_handle(boost::weak_ptr<FILE>(file));
    }
    return bytes;
}

void fwrite(const void* buffer, size_t size, size_t count, const boost::shared_ptr<FILE>& file) {
    if (count != 0 && size > SIZE_MAX / count) {
        MV_FAIL(x_argument());
    }
    const size_t bytes = size * count;
    // Written as one item, so the result is 1 or 0. An empty write skips the call, whose result of
    // 0 would look like a failure.
    const size_t written = bytes == 0 ? 0 : std::fwrite(buffer, bytes, 1, file.get());
    if ((bytes != 0 && written != 1) || std::ferror(file.get())) {
        const int error = errno;
        MV_FAIL(x_file_write()) << boost::errinfo_errno(error)
                                << boost::errinfo_api_function("fwrite")
                                << boost::errinfo_file_handle(boost::weak_ptr<FILE>(file));
    }
}

void fflush(const boost::shared_ptr<FILE>& file) {
    if (std::fflush(file.get()) != 0) {
        const int error = errno;
        MV_FAIL(x_file_flush()) << boost::errinfo_errno(error)
                                << boost::errinfo_api_function("fflush")
                                << boost::errinfo_file_handle(boost::weak_ptr<FILE>(file));
    }
}

void fseek(const boost::shared_ptr<FILE>& file, long offset, int origin) {
    if (std::fseek(file.get(), offset, origin) != 0) {
        const int error = errno;
        MV_FAIL(x_file_seek()) << boost::errinfo_errno(error)
                               << boost::errinfo_api_function("fseek")
                               << boost::errinfo_file_handle(boost::weak_ptr<FILE>(file));
    }
}

size_t ftell(const boost::shared_ptr<FILE>& file) {
    const long position = std::ftell(file.get());
    // The error value must be caught before the cast, which would turn it into a huge position.
    if (position == -1) {
        const int error = errno;
        MV_FAIL(x_file_position())
            << boost::errinfo_errno(error) << boost::errinfo_api_function("ftell")
            << boost::errinfo_file_handle(boost::weak_ptr<FILE>(file));
    }
    return static_cast<size_t>(position);
}

}  // namespace mv
