/*
 * Cuts the whole text into owned tokens in the constructor, after which NextToken and PeekToken
 * only walk an index over them. The token list never changes after construction, which keeps the
 * returned pointers valid.
 */
#include "system/StringTokenizer.h"

#include <cstring>

StringTokenizer::StringTokenizer(const char* text, const char* dividers)
    : mDividers(dividers ? dividers : "") {
    if (text == nullptr) {
        return;
    }
    const size_t length = std::strlen(text);
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!IsTokenDivider(text[i])) {
            continue;
        }
        // Skips the empty piece between adjacent dividers. With "a, b" and divider ",", the comma
        // ends "a", the space finds start equal to i, and "b" is added after the loop.
        if (start < i) {
            mTokens.emplace_back(text + start, i - start);
        }
        start = i + 1;
    }
    if (start < length) {
        mTokens.emplace_back(text + start, length - start);
    }
}

bool StringTokenizer::HasMoreTokens() const {
    return static_cast<size_t>(mIndex) < mTokens.size();
}

const char* StringTokenizer::NextToken() {
    if (!HasMoreTokens()) {
        return "";
    }
    return mTokens[static_cast<size_t>(mIndex++)].c_str();
}

const char* StringTokenizer::PeekToken() const {
    return HasMoreTokens() ? mTokens[static_cast<size_t>(mIndex)].c_str() : "";
}

bool StringTokenizer::IsTokenDivider(char c) const {
    // Where char is signed, bytes from 0x80 up are negative, so the range test needs the unsigned
    // value.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
        return true;
    }
    switch (byte) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            return true;
        default:
            break;
    }
    return byte != 0 && mDividers.find(c) != std::string::npos;
}
