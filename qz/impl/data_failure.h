#pragma once
// The qz readers' failure for bad file contents: an mv::x_data naming the reading function and
// the reader's source, sent to the failure sink (which throws it).

#include "morvane/exception.h"

namespace qz {
namespace renderer_detail {

[[noreturn]] inline void fail_data(const char* function, const char* source, int line) {
    mv::do_not_throw(mv::detail::located(mv::x_data(), function, source, line));
    // The sink's destructor throws; this line is never reached.
    throw mv::x_data();
}

}  // namespace renderer_detail
}  // namespace qz
