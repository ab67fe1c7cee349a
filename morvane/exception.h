#pragma once
// The engine library's failure objects. Every failure site builds one object of this family,
// records where it arose, hands it to the failure sink mv::do_not_throw and attaches typed details
// through the sink (MV_FAIL below does the first four steps). The sink never returns to the
// failing operation: it throws the filled object, so code that must stop on a failure simply does
// not catch it, and readers that absorb end-of-data failures catch the x_eof family.
//
// This header holds the core family that many modules raise (I/O, data, argument, lookup); each
// module declares its own classes in its failure header (gfs_failures.h, riff_failures.h,
// text_failures.h, any_state_failures.h, sfx/failures.h, warp/failures.h), so adding one rebuilds
// only that module's users.
//
// The classes carry no data of their own; details live in boost::exception's shared container.
// All inheritance is public and virtual so a class with two parents holds the roots once.
// Classes with two parents define their copy constructor out of line: GCC 12 misreports array
// bounds when it inlines a copy through two virtual-base paths into boost's clone().

#include <exception>
#include <string>
#include <typeinfo>

#include <boost/current_function.hpp>
#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_at_line.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/exception/errinfo_file_handle.hpp>
#include <boost/exception/errinfo_file_name.hpp>
#include <boost/exception/errinfo_file_open_mode.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>

#include "morvane/name.h"

namespace mv {

class x_exception : public virtual boost::exception, public virtual std::exception {
public:
    // Boost's diagnostic text (location, dynamic type, one line per detail), built afresh on each
    // call; "Morvane Studios Exception" when the text cannot be composed.
    const char* what() const noexcept override;
};

class x_io : public virtual x_exception {};
class x_eof : public virtual x_io {};
class x_read : public virtual x_io {};
class x_write : public virtual x_io {};
class x_file : public virtual x_io {};
class x_file_open : public virtual x_file {};
class x_file_read : public virtual x_file, public virtual x_read {
public:
    x_file_read() = default;
    x_file_read(const x_file_read& other);
};
class x_file_write : public virtual x_file, public virtual x_write {
public:
    x_file_write() = default;
    x_file_write(const x_file_write& other);
};
class x_file_flush : public virtual x_file, public virtual x_write {
public:
    x_file_flush() = default;
    x_file_flush(const x_file_flush& other);
};
class x_file_seek : public virtual x_file, public virtual x_io {
public:
    x_file_seek() = default;
    x_file_seek(const x_file_seek& other);
};
class x_file_position : public virtual x_file, public virtual x_read {
public:
    x_file_position() = default;
    x_file_position(const x_file_position& other);
};
class x_file_eof : public virtual x_file, public virtual x_eof {
public:
    x_file_eof() = default;
    x_file_eof(const x_file_eof& other);
};
class x_data : public virtual x_exception {};
class x_utf8_code_position : public virtual x_data {};
class x_not_found : public virtual x_exception {};
class x_not_in_cache : public virtual x_not_found {};
class x_already_exists : public virtual x_exception {};
class x_empty_name : public virtual x_exception {};
class x_argument : public virtual x_exception {};
class x_png : public virtual x_exception {};
class x_system : public virtual x_exception {};

// The failure sink. Built on a filled failure object (made clonable with
// boost::enable_current_exception); `sink << detail` attaches details to that object. The
// destructor throws the object with its dynamic type and so never returns to the failure site
// (if attaching a detail itself threw, that throw during unwinding ends the process).
class do_not_throw final {
public:
    explicit do_not_throw(const boost::exception& failure);
    [[noreturn]] ~do_not_throw() noexcept(false);
    do_not_throw(const do_not_throw&) = delete;
    do_not_throw& operator=(const do_not_throw&) = delete;

    template <class Tag, class T>
    do_not_throw& operator<<(const boost::error_info<Tag, T>& detail) {
        mFailure << detail;
        return *this;
    }

private:
    const boost::exception& mFailure;
};

namespace detail {
// Steps 2-3 of a failure site: the clonable wrapper of `failure` with its location recorded.
template <class X>
boost::exception_detail::clone_impl<X> located(const X& failure, const char* function,
                                               const char* file, int line) {
    boost::exception_detail::clone_impl<X> wrapped(failure);
    wrapped << boost::throw_function(function) << boost::throw_file(file)
            << boost::throw_line(line);
    return wrapped;
}
}  // namespace detail

}  // namespace mv

// A failure site: `MV_FAIL(mv::x_eof());` or `MV_FAIL(mv::x_file_open()) << detail << ...;`.
// The statement never completes normally.
#define MV_FAIL(failure) \
    ::mv::do_not_throw(::mv::detail::located((failure), BOOST_CURRENT_FUNCTION, __FILE__, __LINE__))
