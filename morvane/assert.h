#pragma once
// Asserts for broken invariants, on in every build. A failure prints file, line, the expression
// and the offending value(s) to standard error, then aborts. A value is printed with operator<<
// where it has one, else as "(unprintable)".
//   VT_ASSERT(index < count, index);
//   VT_ASSERT_EQ(header.size, kHeaderBytes);

#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace mv {
namespace assert_detail {

template <class T, class = void>
struct printable : std::false_type {};
template <class T>
struct printable<T,
                 std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

template <class T>
std::string text(const T& value) {
    if constexpr (printable<T>::value) {
        std::ostringstream out;
        // Characters print as numbers: a byte value is what an invariant usually names.
        if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                      std::is_same_v<T, unsigned char>) {
            out << static_cast<int>(value);
        } else {
            out << value;
        }
        return out.str();
    } else {
        return "(unprintable)";
    }
}

[[noreturn]] void fail(const char* file, int line, const char* expression, const char* what,
                       const std::string& value);
[[noreturn]] void fail_eq(const char* file, int line, const char* left, const char* right,
                          const std::string& left_value, const std::string& right_value);

}  // namespace assert_detail
}  // namespace mv

#define VT_ASSERT(condition, value)                                           \
    do {                                                                      \
        if (!(condition)) {                                                   \
            ::mv::assert_detail::fail(__FILE__, __LINE__, #condition, #value, \
                                      ::mv::assert_detail::text(value));      \
        }                                                                     \
    } while (false)

#define VT_ASSERT_EQ(left, right)                                                     \
    do {                                                                              \
        const auto& vt_assert_left = (left);                                          \
        const auto& vt_assert_right = (right);                                        \
        if (!(vt_assert_left == vt_assert_right)) {                                   \
            ::mv::assert_detail::fail_eq(__FILE__, __LINE__, #left, #right,           \
                                         ::mv::assert_detail::text(vt_assert_left),   \
                                         ::mv::assert_detail::text(vt_assert_right)); \
        }                                                                             \
    } while (false)
