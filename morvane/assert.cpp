/*
 * Both functions print one line to standard error and abort, so neither returns to the macro that
 * called it. The values arrive already turned into text, which keeps templates out of this code.
 */
#include "morvane/assert.h"

#include <cstdio>
#include <cstdlib>

namespace mv {
namespace assert_detail {

void fail(const char* file, int line, const char* expression, const char* what,
          const std::string& value) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s = %s)\n", file, line, expression, what,
                 value.c_str());
    // abort() need not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void fail_eq(const char* file, int line, const char* left, const char* right,
             const std::string& left_value, const std::string& right_value) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s == %s (%s vs %s)\n", file, line, left, right,
                 left_value.c_str(), right_value.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace assert_detail
}  // namespace mv
