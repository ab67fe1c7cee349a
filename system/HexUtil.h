#pragma once
// Small hex helpers: text of hex digits to bytes and back.

#include <cstdint>

namespace HexUtil {

// '0'-'9' give 0-9; upper-case letters c - 55, anything else c - 87 ('A' and 'a' both 10). Callers
// that take outside text check it first (IsHexText).
unsigned int HexCharToUint(char c);
// True when `text` is exactly `digits` hex digits (0-9, a-f, A-F).
bool IsHexText(const char* text, int digits);
// Packs the digits of `text`, two per byte, high digit first, into at most `capacity` bytes; an odd
// last digit lands in the high nibble of a final byte. Nothing happens for an empty text or no
// output.
void HexStrToBin(const char* text, uint8_t* output, int capacity);
// Writes two lower-case digits per byte at `*cursor` (a 0 follows each pair) and advances it by 2
// per byte; the caller's buffer holds 2 * count + 1 bytes from the cursor.
void PutHexBytes(const uint8_t* bytes, char** cursor, int count);
// Reads two digits per byte from `*cursor`, advancing past each digit read; stops at the first
// character that is not a hex digit (printing "Parse error in GetHexBytes."), leaving the cursor
// past it unless it is the terminator. Returns the bytes stored.
int GetHexBytes(uint8_t* output, const char** cursor, int count);

}  // namespace HexUtil
