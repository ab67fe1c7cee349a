/*
 * Checks and converts between UTF-8 bytes and wide characters. Checking and decoding share walk(),
 * which takes a length from the lead byte, makes sure that many bytes remain and lets
 * decode_sequence() validate them; they differ only in what they do with each code point. Encoding
 * is a loop of its own that picks the byte count from the value. Counting looks at lead bytes
 * alone, so it can accept text that the checked paths refuse.
 */
#include "morvane/utf8.h"

#include <cstring>

#include "morvane/exception.h"

namespace mv {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

bool is_surrogate(char32_t c) {
    return c >= kSurrogateFirst && c <= kSurrogateLast;
}

// Calls visit(code point) for each sequence of [p, end), checking every one.
template <class Visit>
void walk(const unsigned char* p, const unsigned char* end, Visit visit) {
    while (p < end) {
        const size_t length = utf8_detail::sequence_length(*p);
        // The remaining size is tested before decoding, because decode_sequence() has no end
        // pointer. The bytes E2 82 at the end of a text ask for 3 bytes with 2 left and are
        // refused here.
        if (length == 0 || static_cast<size_t>(end - p) < length) {
            utf8_detail::throw_utf8_code_position();
        }
        visit(utf8_detail::decode_sequence(p, length));
        p += length;
    }
}

// Plain char may be signed; as unsigned bytes, values from 0x80 up stay positive in the masks and
// shifts.
const unsigned char* bytes_of(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

}  // namespace

namespace utf8_detail {

void throw_utf8_code_position() {
    MV_FAIL(x_utf8_code_position());
}

// Trailing bytes (0x80..0xBF) and leads from 0xF8 up fall through to 0. The leads C0, C1 and
// F5..F7 do get a length here; it is the value test in decode_sequence() that refuses them.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

char32_t decode_sequence(const unsigned char* bytes, size_t length) {
    // Payload bits of the lead byte and the smallest value that needs this many bytes.
    static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Both tables are indexed by `length`, so it must be bounded before the first lookup.
    if (length < 1 || length > 4) {
        throw_utf8_code_position();
    }
    // Each trailing byte adds six bits. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t value = bytes[0] & kLeadMask[length];
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            throw_utf8_code_position();
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    // These forms have correct bit patterns and show up only in the value: C0 80 gives 0, below
    // the 0x80 a two-byte form needs, and ED A0 80 gives the surrogate 0xD800.
    if (value < kSmallest[length] || is_surrogate(value) || value > kMaxCodePoint) {
        throw_utf8_code_position();
    }
    return value;
}

}  // namespace utf8_detail

uint64_t utf8_string_length(const char* text) {
    const unsigned char* p = bytes_of(text);
    uint64_t count = 0;
    while (*p != 0) {
        const size_t length = utf8_detail::sequence_length(*p);
        if (length == 0) {
            utf8_detail::throw_utf8_code_position();
        }
        // Stops at the NUL, so the text's end is never passed.
        for (size_t i = 1; i < length; ++i) {
            if (p[i] == 0) {
                utf8_detail::throw_utf8_code_position();
            }
        }
        p += length;
        ++count;
    }
    return count;
}

void utf8_enforce(const char* text, unsigned long n) {
    walk(bytes_of(text), bytes_of(text) + n, [](char32_t) {});
}

void utf8_enforce(const std::string& text) {
    utf8_enforce(text.data(), text.size());
}

std::wstring utf8_decode(const char* text, unsigned long n) {
    std::wstring out;
    // Each code point uses at least one byte, so the result has at most n characters and fits in
    // this reservation.
    out.reserve(n / 2 * 3 + n % 2);
    walk(bytes_of(text), bytes_of(text) + n,
         [&out](char32_t c) { out.push_back(static_cast<wchar_t>(c)); });
    return out;
}

std::wstring utf8_decode(const std::string& text) {
    return utf8_decode(text.data(), text.size());
}

std::wstring utf8_decode(const char* text) {
    return utf8_decode(text, std::strlen(text));
}

std::string utf8_encode(const wchar_t* text, unsigned long n) {
    std::string out;
    out.reserve(n);
    for (unsigned long i = 0; i < n; ++i) {
        // A negative wchar_t turns into a value far above kMaxCodePoint and is refused by the test
        // below.
        const char32_t c = static_cast<char32_t>(text[i]);
        if (is_surrogate(c) || c > kMaxCodePoint) {
            utf8_detail::throw_utf8_code_position();
        }
        // Testing the limits in ascending order selects the shortest form. 0x20AC passes the first
        // two and is written as E2 82 AC.
        if (c <= 0x7F) {
            out += static_cast<char>(c);
        } else if (c <= 0x7FF) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c <= 0xFFFF) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8_encode(const std::wstring& text) {
    return utf8_encode(text.data(), text.size());
}

// The text ends at its first NUL; the overload with a length also encodes zero characters.
std::string utf8_encode(const wchar_t* text) {
    return utf8_encode(text, std::wcslen(text));
}

}  // namespace mv
