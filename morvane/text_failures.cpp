/*
 * Raises the number parser's failure, attaching the rejected text for whoever catches it.
 */
#include "morvane/text_failures.h"

#include <boost/exception/info.hpp>

namespace mv {
namespace from_string_detail {

void throw_x_data(const std::string& text) {
    MV_FAIL(x_data()) << xt_from_string(text);
}

}  // namespace from_string_detail
}  // namespace mv
