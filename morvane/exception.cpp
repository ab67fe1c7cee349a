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
gfs::x_gfs_format::x_gfs_format(const x_gfs_format&) = default;
gfs::x_gfs_file_eof::x_gfs_file_eof(const x_gfs_file_eof&) = default;
gfs::x_gfs_file_not_found::x_gfs_file_not_found(const x_gfs_file_not_found&) = default;
riff::x_chunk_not_found::x_chunk_not_found(const x_chunk_not_found&) = default;
riff::x_data::x_data() = default;
riff::x_data::x_data(const x_data&) = default;
riff::x_bad_xma2::x_bad_xma2(const x_bad_xma2&) = default;
riff::x_eof::x_eof(const x_eof&) = default;
sfx::x_unsupported_wave_format::x_unsupported_wave_format(const x_unsupported_wave_format&) =
    default;
sfx::x_bad_mp3_file::x_bad_mp3_file(const x_bad_mp3_file&) = default;
warp::x_empty_track_name::x_empty_track_name(const x_empty_track_name&) = default;
warp::x_duplicate_joint::x_duplicate_joint(const x_duplicate_joint&) = default;
warp::x_empty_joint_name::x_empty_joint_name(const x_empty_joint_name&) = default;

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

namespace from_string_detail {
void throw_x_data(const std::string& text) {
    MV_FAIL(x_data()) << xt_from_string(text);
}
}  // namespace from_string_detail

namespace riff {
std::string to_string(const fourcc_tag& tag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((tag.value >> (8 * i)) & 0xFF);
        if (c == 0) {
            break;
        }
        text += c;
    }
    return text;
}
}  // namespace riff

}  // namespace mv
