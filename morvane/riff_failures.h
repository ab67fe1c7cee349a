#pragma once
// Failures of the RIFF and WAV readers: a missing chunk, a tag other than the expected one, bad or
// short chunk data, a malformed XMA2 record. Tags travel as details (xt_expected_tag, xt_got_tag).

#include <string>

#include "morvane/boost_fwd.h"
#include "morvane/exception.h"

namespace mv {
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
}  // namespace mv
