#pragma once
// Resource identifiers: the caller's text kept unchanged plus the CRC-32 (crc32.h) of the text
// upper-cased byte by byte with the C locale's toupper. Names compare and order by the hash alone,
// so "Idle" and "IDLE" are one name; the empty name has hash 0.

#include <string>

#include "morvane/crc32.h"

namespace mv {

class name final {
public:
    name() = default;
    name(const char* text);         // implicit: names are built from literals everywhere
    name(const std::string& text);  // implicit, as above

    bool empty() const { return hash.empty(); }
    explicit operator bool() const { return !hash.empty(); }

    std::string text;
    crc32 hash;
};

inline bool operator==(const name& a, const name& b) {
    return a.hash == b.hash;
}
inline bool operator!=(const name& a, const name& b) {
    return a.hash != b.hash;
}
inline bool operator<(const name& a, const name& b) {
    return a.hash < b.hash;
}

// The text the name was made from.
std::string to_string(const name& n);

}  // namespace mv
