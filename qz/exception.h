#pragma once
// Failures of the low-level renderer, members of the engine library's failure family (raised
// through MV_FAIL and the sink mv::do_not_throw, which throws them). A shader that cannot be
// read, compiled or linked raises x_qz with the file name and the GL info log attached.

#include <string>

#include <boost/exception/info.hpp>

#include "morvane/exception.h"

namespace qz {

class x_qz : public virtual mv::x_exception {};

class x_shader_parameter_not_bound : public virtual x_qz, public virtual mv::x_not_found {
public:
    x_shader_parameter_not_bound() = default;
    x_shader_parameter_not_bound(const x_shader_parameter_not_bound& other);
};

// The GL compiler's or linker's info log of a failed shader or program.
typedef boost::error_info<struct xt_gl_info_log_, std::string> xt_gl_info_log;
// What failed: "compile" or "link".
typedef boost::error_info<struct xt_gl_stage_, std::string> xt_gl_stage;

}  // namespace qz
