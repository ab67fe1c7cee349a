/*
 * Tests keyword prefixes, reads plain or fractional numbers and lowers ASCII letters, with no
 * state between calls.
 */
#include "system/StringUtil.h"

#include <cstdio>
#include <cstring>

bool has_prefix(const char* text, const char* prefix) {
    if (text == nullptr || prefix == nullptr) {
        return false;
    }
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

namespace StringUtil {

float ToFloat(const char* text) {
    if (text == nullptr) {
        return 0.0f;
    }
    float numerator = 0.0f;
    float denominator = 0.0f;
    // The count of converted numbers picks the case: "1/4" converts two and gives 0.25, "2"
    // converts one and gives 2, and "abc" converts none and gives 0.
    const int found = std::sscanf(text, "%f/%f", &numerator, &denominator);
    if (found == 2) {
        return numerator / denominator;
    }
    return found == 1 ? numerator : 0.0f;
}

std::string ToLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace StringUtil
