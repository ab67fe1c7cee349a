#pragma once
// The engine library's failure objects. Every failure site builds one object of this family,
// records where it arose, hands it to the failure sink mv::do_not_throw and attaches typed details
// through the sink (MV_FAIL below does the first four steps). The sink never returns to the
// failing operation: it throws the filled object, so code that must stop on a failure simply does
// not catch it, and readers that absorb end-of-data failures catch the x_eof family.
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
class x_any_state : public virtual x_exception {};
class x_png : public virtual x_exception {};
class x_system : public virtual x_exception {};

typedef boost::error_info<struct xt_from_string_, std::string> xt_from_string;
typedef boost::error_info<struct xt_requested_any_state_, std::string> xt_requested_any_state;

namespace gfs {
class x_gfs : public virtual x_exception {};
class x_gfs_format : public virtual x_gfs, public virtual x_data {
public:
    x_gfs_format() = default;
    x_gfs_format(const x_gfs_format& other);
};
class x_gfs_file_eof : public virtual x_gfs, public virtual x_eof {
public:
    x_gfs_file_eof() = default;
    x_gfs_file_eof(const x_gfs_file_eof& other);
};
class x_gfs_file_not_found : public virtual x_gfs, public virtual x_not_found {
public:
    x_gfs_file_not_found() = default;
    x_gfs_file_not_found(const x_gfs_file_not_found& other);
};
}  // namespace gfs

namespace riff {
class x_riff : public virtual x_exception {};
class x_chunk_not_found : public virtual x_riff, public virtual x_not_found {
public:
    x_chunk_not_found() = default;
    x_chunk_not_found(const x_chunk_not_found& other);
};
class x_data : public virtual x_riff, public virtual mv::x_data {
public:
    x_data();
    x_data(const x_data& other);
};
class x_bad_xma2 : public virtual x_data {
public:
    x_bad_xma2() = default;
    x_bad_xma2(const x_bad_xma2& other);
};
class x_eof : public virtual x_riff, public virtual mv::x_eof {
public:
    x_eof() = default;
    x_eof(const x_eof& other);
};

// A four-character chunk tag, lowest byte first.
struct fourcc_tag {
    fourcc_tag(unsigned int tag_value) : value(tag_value) {}  // implicit: details take raw tags
    unsigned int value;
};
typedef boost::error_info<struct xt_expected_tag_, fourcc_tag> xt_expected_tag;
typedef boost::error_info<struct xt_got_tag_, fourcc_tag> xt_got_tag;
// The tag's four bytes as characters, lowest first; a zero byte ends the text.
std::string to_string(const fourcc_tag& tag);
}  // namespace riff

namespace sfx {
class x_sfx : public virtual x_exception {};
class x_unsupported_wave_format : public virtual mv::x_data, public virtual x_sfx {
public:
    x_unsupported_wave_format() = default;
    x_unsupported_wave_format(const x_unsupported_wave_format& other);
};
class x_bad_mp3_file : public virtual mv::x_data, public virtual x_sfx {
public:
    x_bad_mp3_file() = default;
    x_bad_mp3_file(const x_bad_mp3_file& other);
};
class x_unsupported_voice_format : public virtual x_sfx {};
}  // namespace sfx

namespace warp {
class x_warp : public virtual x_exception {};
class x_anm_error : public virtual x_warp {};
class x_bad_num_tracks : public virtual x_anm_error {};
class x_bad_duration : public virtual x_anm_error {};
class x_track_already_exists : public virtual x_anm_error {};
class x_insufficient_keyframes : public virtual x_anm_error {};
class x_empty_track_name : public virtual x_anm_error, public virtual x_empty_name {
public:
    x_empty_track_name() = default;
    x_empty_track_name(const x_empty_track_name& other);
};
class x_skeleton_error : public virtual x_warp {};
class x_bad_num_joints : public virtual x_skeleton_error {};
class x_bad_parent_joint : public virtual x_skeleton_error {};
class x_duplicate_joint : public virtual x_skeleton_error, public virtual x_already_exists {
public:
    x_duplicate_joint() = default;
    x_duplicate_joint(const x_duplicate_joint& other);
};
class x_empty_joint_name : public virtual x_skeleton_error, public virtual x_empty_name {
public:
    x_empty_joint_name() = default;
    x_empty_joint_name(const x_empty_joint_name& other);
};
class x_state_error : public virtual x_warp {};
class x_bad_state_attr_index : public virtual x_state_error {};
class x_bad_state_attr_size : public virtual x_state_error {};

typedef boost::error_info<struct xt_track_name_, mv::name> xt_track_name;
typedef boost::error_info<struct xt_nscale_keys_, int> xt_nscale_keys;
typedef boost::error_info<struct xt_nrot_keys_, int> xt_nrot_keys;
typedef boost::error_info<struct xt_ntrans_keys_, int> xt_ntrans_keys;
typedef boost::error_info<struct xt_num_float44_tracks_, int> xt_num_float44_tracks;
typedef boost::error_info<struct xt_num_float33_tracks_, int> xt_num_float33_tracks;
typedef boost::error_info<struct xt_duration_, float> xt_duration;
typedef boost::error_info<struct xt_joint_name_, mv::name> xt_joint_name;
typedef boost::error_info<struct xt_parent_joint_name_, mv::name> xt_parent_joint_name;
typedef boost::error_info<struct xt_num_joints_, int> xt_num_joints;
typedef boost::error_info<struct xt_state_attr_index_, int> xt_state_attr_index;
typedef boost::error_info<struct xt_state_attr_size_, int> xt_state_attr_size;
}  // namespace warp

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

namespace from_string_detail {
// Raises x_data with xt_from_string = text.
[[noreturn]] void throw_x_data(const std::string& text);
}  // namespace from_string_detail

}  // namespace mv

// A failure site: `MV_FAIL(mv::x_eof());` or `MV_FAIL(mv::x_file_open()) << detail << ...;`.
// The statement never completes normally.
#define MV_FAIL(failure) \
    ::mv::do_not_throw(::mv::detail::located((failure), BOOST_CURRENT_FUNCTION, __FILE__, __LINE__))
