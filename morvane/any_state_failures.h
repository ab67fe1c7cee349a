#pragma once
// Failures of the typed state table (morvane/any_state.h): asking for a type the table does not
// hold raises x_any_state with the requested type's name as xt_requested_any_state.

#include <string>

#include "morvane/boost_fwd.h"
#include "morvane/exception.h"

namespace mv {

class x_any_state : public virtual x_exception {};
typedef boost::error_info<struct xt_requested_any_state_, std::string> xt_requested_any_state;

}  // namespace mv
