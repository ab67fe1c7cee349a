/*
 * Stores text as UTF-8 bytes and uses utf8proc to count, encode and decode its code points. The
 * assignments from text and the append end in AssignBytes, which copies the bytes into exactly
 * sized storage and then recounts. Copying from another string takes over its byte array instead.
 * mLen is derived from mBytes, so code that replaces the bytes must also refresh it. The
 * comparison operators share one byte-wise Compare.
 */
#include "ui/runtime/UTF8String.h"

#include <cstring>

#include <utf8proc.h>

namespace Dodov {

namespace {

// Byte-wise comparison of the first min(count) bytes, unsigned; both counts include the 0.
int Compare(const UTF8String& a, const UTF8String& b) {
    // The terminating 0 settles the case of a prefix: "ab" and "abc" hold 3 and 4 bytes, so n is
    // 3, and at index 2 the 0 is less than 'c', which gives -1.
    const uint32_t n = a.ByteCount() < b.ByteCount() ? a.ByteCount() : b.ByteCount();
    for (uint32_t i = 0; i < n; ++i) {
        if (a[static_cast<int>(i)] != b[static_cast<int>(i)]) {
            return a[static_cast<int>(i)] < b[static_cast<int>(i)] ? -1 : 1;
        }
    }
    return 0;
}

// Both passes of the wide assignment go through here, so the size counted first matches the bytes
// written later.
utf8proc_int32_t Encodable(wchar_t code) {
    const long value = static_cast<long>(code);
    return value < 0 || value > 0x10FFFF ? 0xFFFD : static_cast<utf8proc_int32_t>(value);
}

}  // namespace

unsigned UTF8StrLen(const unsigned char* text) {
    if (text == nullptr) {
        return 0;
    }
    unsigned count = 0;
    utf8proc_ssize_t offset = 0;
    for (;;) {
        utf8proc_int32_t code = 0;
        // The length -1 tells utf8proc that the text is 0-terminated. For the bytes C3 A9 00 the
        // first call uses 2 bytes and the second reads the 0, so the result is 2.
        const utf8proc_ssize_t used = utf8proc_iterate(text + offset, -1, &code);
        if (used < 0 || code < 0) {
            return 0;
        }
        ++count;
        if (code == 0) {
            return count;
        }
        offset += used;
    }
}

UTF8String::UTF8String() {
    AssignBytes(reinterpret_cast<const unsigned char*>(""), 1);
}

UTF8String::UTF8String(const char* text) {
    *this = text;
}

UTF8String::UTF8String(const unsigned char* text) {
    *this = text;
}

UTF8String::UTF8String(const wchar_t* text) {
    *this = text;
}

UTF8String::UTF8String(const UTF8String& other) : mBytes(other.mBytes), mLen(other.mLen) {}

UTF8String::~UTF8String() = default;

// Reallocates only when the capacity differs, which keeps the storage exactly as large as the
// text. The old bytes are dropped before `text` is read, so `text` must not point into this
// string's own bytes.
void UTF8String::AssignBytes(const unsigned char* text, uint32_t byteCount) {
    if (mBytes.Capacity() != byteCount) {
        mBytes.Release();
        mBytes.Reserve(byteCount);
    }
    mBytes.Clear();
    for (uint32_t i = 0; i < byteCount; ++i) {
        mBytes.Add(text[i]);
    }
    Recount();
}

UTF8String& UTF8String::operator=(const unsigned char* text) {
    if (text == nullptr) {
        text = reinterpret_cast<const unsigned char*>("");
    }
    // The extra 1 copies the terminator along with the text.
    AssignBytes(text, static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(text)) + 1));
    return *this;
}

UTF8String& UTF8String::operator=(const char* text) {
    return *this = reinterpret_cast<const unsigned char*>(text);
}

UTF8String& UTF8String::operator=(const wchar_t* text) {
    if (text == nullptr) {
        text = L"";
    }
    // The first pass only measures, starting at 1 for the terminator: a single U+00E9 takes 2
    // bytes, so total is 3.
    uint32_t total = 1;
    size_t length = 0;
    utf8proc_uint8_t scratch[4];
    for (; text[length] != 0; ++length) {
        total += static_cast<uint32_t>(utf8proc_encode_char(Encodable(text[length]), scratch));
    }
    Array<unsigned char> bytes(total);
    // Running to i == length encodes the terminator as well.
    for (size_t i = 0; i <= length; ++i) {
        const utf8proc_ssize_t n = utf8proc_encode_char(Encodable(text[i]), scratch);
        for (utf8proc_ssize_t k = 0; k < n; ++k) {
            bytes.Add(scratch[k]);
        }
    }
    if (text[length] == 0 && bytes.Count() < total) {
        bytes.Add(0);  // the encoder writes nothing for code point 0 on some versions
    }
    AssignBytes(bytes.begin(), bytes.Count());
    return *this;
}

UTF8String& UTF8String::operator=(const UTF8String& other) {
    if (this != &other) {
        mBytes = other.mBytes;
        Recount();
    }
    return *this;
}

UTF8String& UTF8String::operator+=(const UTF8String& other) {
    const UTF8String tail(other);  // appending a string to itself appends a copy
    Array<unsigned char> joined;
    // This string's terminator is dropped and the tail's is kept: "ab" += "cd" keeps 2 bytes and
    // adds 3, giving 5. The test for an empty array stops the subtraction from wrapping below
    // zero.
    const uint32_t keep = mBytes.Count() > 0 ? mBytes.Count() - 1 : 0;
    const uint32_t added = tail.mBytes.Count() > 0 ? tail.mBytes.Count() : 1;
    joined.Reserve(keep + added);
    for (uint32_t i = 0; i < keep; ++i) {
        joined.Add(mBytes[i]);
    }
    for (uint32_t i = 0; i < tail.mBytes.Count(); ++i) {
        joined.Add(tail.mBytes[i]);
    }
    if (tail.mBytes.Count() == 0) {
        joined.Add(0);
    }
    AssignBytes(joined.begin(), joined.Count());
    return *this;
}

const char* UTF8String::CStr() const {
    // The pointer leads into mBytes, so do not hold it across an assignment or append.
    return mBytes.Count() > 0 ? reinterpret_cast<const char*>(mBytes.begin()) : "";
}

void UTF8String::Recount() {
    mLen = mBytes.Count() > 0 ? UTF8StrLen(mBytes.begin()) : 0;
}

bool UTF8String::GetUnicodeChars(Array<unsigned>& out) const {
    out.Reserve(mLen + 1);
    if (mBytes.Count() == 0) {
        return false;
    }
    utf8proc_ssize_t offset = 0;
    for (;;) {
        utf8proc_int32_t code = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(mBytes.begin() + offset, -1, &code);
        if (used < 0) {
            // Code points decoded before the bad byte stay in `out`. The error is stored as
            // unsigned, so -3 becomes 4294967293.
            out.Add(static_cast<unsigned>(used));
            return false;
        }
        out.Add(static_cast<unsigned>(code));
        if (code == 0) {
            return true;
        }
        offset += used;
    }
}

// For valid UTF-8, byte order is the same as code point order, so these operators sort by code
// point, not by any language's rules.
bool operator==(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) == 0;
}
bool operator!=(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) != 0;
}
bool operator<(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) < 0;
}
bool operator<=(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) <= 0;
}
bool operator>(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) > 0;
}
bool operator>=(const UTF8String& a, const UTF8String& b) {
    return Compare(a, b) >= 0;
}

}  // namespace Dodov
