/*
 * Keeps the ring's throwing code out of the template, wrapping the standard exceptions so that the
 * failure sink can attach details to them.
 */
#include "morvane/circular_deque.h"

#include <stdexcept>

#include "morvane/exception.h"

namespace mv {
namespace circular_deque_detail {

void throw_length_error() {
    MV_FAIL(boost::enable_error_info(std::length_error("circular_deque length_error")));
}

void throw_out_of_range() {
    MV_FAIL(boost::enable_error_info(std::out_of_range("circular_deque out_of_range")));
}

}  // namespace circular_deque_detail
}  // namespace mv
