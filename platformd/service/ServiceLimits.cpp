/*
 * Reads and lists the settings through the Fields visitor, so a limit added there can be set and
 * described with no change here. Set finds the field by its key and Parse picks the number format
 * from the field's type, while Describe walks a default-constructed object.
 */
#include "platformd/service/ServiceLimits.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace {

template <class T>
bool Parse(const std::string& text, T* value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    if constexpr (std::is_floating_point_v<T>) {
        const double parsed = std::strtod(text.c_str(), &end);
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (*end != '\0' || errno != 0 || !(parsed >= 0.0)) {
            return false;
        }
        *value = parsed;
    } else {
        const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
        using Limit = std::conditional_t<std::is_signed_v<T>, std::make_signed_t<T>, T>;
        // The bound is the field's own maximum: an int32_t takes 2147483647, but 2147483648 is
        // refused before the cast could change it.
        if (*end != '\0' || errno != 0 ||
            parsed > static_cast<unsigned long long>(std::numeric_limits<Limit>::max())) {
            return false;
        }
        *value = static_cast<T>(parsed);
    }
    return true;
}

}  // namespace

bool ServiceLimits::Set(const std::string& assignment, std::string* error) {
    const size_t equals = assignment.find('=');
    const std::string key = assignment.substr(0, equals);
    // Without '=' the whole text is the key and the value is empty, which Parse refuses.
    const std::string text = equals == std::string::npos ? "" : assignment.substr(equals + 1);
    bool known = false;
    bool parsed = false;
    auto visit = [&](const char* name, auto* field) {
        if (key == name) {
            known = true;
            parsed = Parse(text, field);
        }
    };
    Fields(visit);
    if (!known) {
        *error = "no limit is called '" + key + "' (platformd --help lists them)";
    } else if (!parsed) {
        *error = "limit " + key + " wants a number of 0 or more, not '" + text + "'";
    }
    return known && parsed;
}

std::string ServiceLimits::Describe() {
    ServiceLimits defaults;
    std::string text;
    auto visit = [&](const char* name, auto* field) {
        std::string value = std::to_string(*field);
        if constexpr (std::is_floating_point_v<std::remove_pointer_t<decltype(field)>>) {
            // 10.0 prints as "10.000000"; the point stops this loop, so "10" keeps its own zero.
            while (!value.empty() && value.back() == '0') {
                value.pop_back();
            }
            if (!value.empty() && value.back() == '.') {
                value.pop_back();
            }
        }
        text += "    " + std::string(name) + " (default " + value + ")\n";
    };
    defaults.Fields(visit);
    return text;
}
