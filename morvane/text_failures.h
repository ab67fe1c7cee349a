#pragma once
// Failures of the text and XML archives beyond the core family: a token that is not the number
// asked for raises mv::x_data carrying the token as xt_from_string.

#include <string>

#include "morvane/boost_fwd.h"
#include "morvane/exception.h"

namespace mv {

typedef boost::error_info<struct xt_from_string_, std::string> xt_from_string;

namespace from_string_detail {
// Raises x_data with xt_from_string = text.
[[noreturn]] void throw_x_data(const std::string& text);
}  // namespace from_string_detail

}  // namespace mv
