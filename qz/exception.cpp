/*
 * Defines the defaulted copy constructor out of line, in one place.
 */
#include "qz/exception.h"

namespace qz {

x_shader_parameter_not_bound::x_shader_parameter_not_bound(const x_shader_parameter_not_bound&) =
    default;

}  // namespace qz
