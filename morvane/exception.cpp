#include "morvane/exception.h"

#include <boost/exception/diagnostic_information.hpp>

namespace mv {

const char* x_exception::what() const noexcept {
    // Null when boost could not compose the text (it catches its own failures).
    const char* text = boost::diagnostic_information_what(*this, true);
    return text ? text : "Morvane Studios Exception";
}

x_file_read::x_file_read(const x_file_read&) = default;
x_file_write::x_file_write(const x_file_write&) = default;
x_file_flush::x_file_flush(const x_file_flush&) = default;
x_file_seek::x_file_seek(const x_file_seek&) = default;
x_file_position::x_file_position(const x_file_position&) = default;
x_file_eof::x_file_eof(const x_file_eof&) = default;

do_not_throw::do_not_throw(const boost::exception& failure) : mFailure(failure) {}

do_not_throw::~do_not_throw() noexcept(false) {
    if (const auto* clonable =
            dynamic_cast<const boost::exception_detail::clone_base*>(&mFailure)) {
        clonable->rethrow();
    }
    // A failure handed over without enable_current_exception: keep its details on a root object.
    boost::exception_detail::clone_impl<x_exception> fallback{x_exception()};
    boost::exception_detail::copy_boost_exception(&fallback, &mFailure);
    throw fallback;
}

}  // namespace mv
