#pragma once
// UTF-8 text in std::string and wide text (one 32-bit wchar_t per code point) converted both ways.
// Decoding and checking accept only the shortest form of each code point from 0 to 0x10FFFF,
// surrogates (0xD800..0xDFFF) excluded; encoding refuses surrogates and values past 0x10FFFF.
// Every invalid input raises x_utf8_code_position. No state; any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mv {

// Code points in a NUL-terminated text. Only the lead bytes are checked (a lead byte that starts
// no sequence, or a NUL inside a sequence, raises x_utf8_code_position); trailing bytes are
// stepped over untested.
uint64_t utf8_string_length(const char* text);

// Returns when the bytes are valid UTF-8; raises x_utf8_code_position otherwise.
void utf8_enforce(const char* text, unsigned long n);
void utf8_enforce(const std::string& text);

std::wstring utf8_decode(const char* text, unsigned long n);
std::wstring utf8_decode(const std::string& text);
std::wstring utf8_decode(const char* text);

std::string utf8_encode(const wchar_t* text, unsigned long n);
std::string utf8_encode(const std::wstring& text);
std::string utf8_encode(const wchar_t* text);

namespace utf8_detail {
// Raises x_utf8_code_position.
[[noreturn]] void throw_utf8_code_position();
// The byte count of the sequence that `lead` starts: 1 to 4, or 0 when it starts none.
size_t sequence_length(unsigned char lead);
// The code point of the `length` bytes at `bytes` (length from sequence_length of the first);
// raises x_utf8_code_position for a bad trailing byte, an overlong form, a surrogate or a value
// past 0x10FFFF.
char32_t decode_sequence(const unsigned char* bytes, size_t length);
}  // namespace utf8_detail

}  // namespace mv
