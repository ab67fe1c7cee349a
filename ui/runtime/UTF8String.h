#pragma once
// The runtime's UTF-8 text: its bytes followed by a terminating 0 (count = byte length + 1) and
// the number of code points counting that 0 as one (0 when the bytes are not valid UTF-8). An
// empty string holds one 0 byte and has length 1. Storage comes from DODOV_ALLOC.

#include <cstdint>

#include "ui/runtime/Array.h"

namespace Dodov {

class UTF8String {
public:
    UTF8String();
    UTF8String(const char* text);  // NOLINT: converts like a C string; null counts as empty
    UTF8String(const unsigned char* text);  // NOLINT
    // 32-bit code points; one without a UTF-8 form (negative or past 0x10FFFF) becomes U+FFFD.
    UTF8String(const wchar_t* text);  // NOLINT
    UTF8String(const UTF8String& other);
    ~UTF8String();

    UTF8String& operator=(const unsigned char* text);
    UTF8String& operator=(const char* text);
    UTF8String& operator=(const wchar_t* text);
    UTF8String& operator=(const UTF8String& other);
    UTF8String& operator+=(const UTF8String& other);

    // No bounds check: callers stay below ByteCount().
    unsigned char& operator[](int i) { return mBytes[static_cast<uint32_t>(i)]; }
    unsigned char operator[](int i) const { return mBytes[static_cast<uint32_t>(i)]; }

    // Code points, the terminating 0 included; 0 for invalid UTF-8.
    unsigned StrLen() const { return mLen; }
    // Bytes held, the terminating 0 included.
    uint32_t ByteCount() const { return mBytes.Count(); }
    uint32_t ByteCapacity() const { return mBytes.Capacity(); }
    // The text as a C string ("" when no bytes are held).
    const char* CStr() const;

    // Appends every decoded code point (the final 0 included) to an empty `out`; on invalid UTF-8
    // appends the decoder's negative error and returns false.
    bool GetUnicodeChars(Array<unsigned>& out) const;

private:
    void Recount();
    void AssignBytes(const unsigned char* text, uint32_t byteCount);

    Array<unsigned char> mBytes;
    unsigned mLen = 0;
};

bool operator==(const UTF8String& a, const UTF8String& b);
bool operator!=(const UTF8String& a, const UTF8String& b);
bool operator<(const UTF8String& a, const UTF8String& b);
bool operator<=(const UTF8String& a, const UTF8String& b);
bool operator>(const UTF8String& a, const UTF8String& b);
bool operator>=(const UTF8String& a, const UTF8String& b);

// Code points of a 0-terminated UTF-8 text, counting the 0 as one; 0 when it is not valid UTF-8.
unsigned UTF8StrLen(const unsigned char* text);

}  // namespace Dodov
