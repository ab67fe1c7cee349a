#pragma once
// Small text helpers for the game's text data: keyword prefixes, numbers that may be written
// as fractions ("1/3") and lower-case names.

#include <string>

// `text` begins with `prefix` (case-sensitive; an empty prefix always matches). Null texts never
// match.
bool has_prefix(const char* text, const char* prefix);

namespace StringUtil {

// "a/b" gives a / b in single precision, "a" gives a, no leading number gives 0. A null text
// gives 0.
float ToFloat(const char* text);

// `text` with A-Z turned to a-z (bytes outside ASCII unchanged).
std::string ToLower(std::string text);

}  // namespace StringUtil
