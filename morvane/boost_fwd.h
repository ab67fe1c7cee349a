#pragma once
// Declarations of the Boost types that public headers only name (parameters, results, pointers).
// A header that stores one of them by value or calls into it includes the Boost header itself;
// everything else includes this one, so callers that never touch the type do not parse Boost.

#include <boost/function/function_fwd.hpp>

namespace boost {
template <class T>
class shared_ptr;
template <class T>
class weak_ptr;
template <class T>
class shared_array;
class exception;
template <class Tag, class T>
class error_info;
}  // namespace boost
