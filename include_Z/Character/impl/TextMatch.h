#pragma once
// Keyword comparison shared by the character-data text parsers: keywords match regardless of
// case, by the beginning of the text or as a whole word.

#include <cctype>
#include <cstring>

namespace TextMatch {

// `text` begins with `word`, ignoring case.
inline bool StartsWith(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word) {
        if (std::toupper(static_cast<unsigned char>(*text)) !=
            std::toupper(static_cast<unsigned char>(*word))) {
            return false;
        }
    }
    return true;
}

// `a` and `b` are the same word, ignoring case.
inline bool Equals(const char* a, const char* b) {
    return std::strlen(a) == std::strlen(b) && StartsWith(a, b);
}

inline const char* SkipBlanks(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

}  // namespace TextMatch
