#pragma once
// The argument of a view's message notification: the message id and at most 63 characters of its
// text, always NUL-terminated.

#include <cstdint>

namespace Dodov {

struct MessageArgs {
    uint32_t id;
    char text[64];
};

}  // namespace Dodov
