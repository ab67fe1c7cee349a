/*
 * Converts between hex text and bytes, with and without checking. HexCharToUint and HexStrToBin
 * take their text to be hex digits, while IsHexText and GetHexBytes go through DigitValue, which
 * rejects other characters. PutHexBytes and GetHexBytes move the caller's cursor forward, so
 * successive calls handle adjacent fields.
 */
#include "system/HexUtil.h"

#include <cstdio>
#include <cstring>

namespace HexUtil {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

unsigned int HexCharToUint(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned int>(c - '0');
    }
    if (c >= 'A' && c <= 'Z') {
        // 'F' is 70, so 70 - 55 = 15; below, 'f' is 102 and 102 - 87 = 15.
        return static_cast<unsigned int>(c - 55);
    }
    return static_cast<unsigned int>(c - 87);
}

bool IsHexText(const char* text, int digits) {
    // A negative count turns into a huge size_t that no length matches, so it gives false.
    if (text == nullptr || std::strlen(text) != static_cast<size_t>(digits)) {
        return false;
    }
    for (int i = 0; i < digits; ++i) {
        if (DigitValue(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

void HexStrToBin(const char* text, uint8_t* output, int capacity) {
    const size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || output == nullptr) {
        return;
    }
    unsigned int accumulator = 0;
    int index = 0;
    for (size_t i = 0; i < length; ++i) {
        // For "3f" the first digit becomes 0x30 after the shift, and the second completes it to
        // 0x3f.
        accumulator |= HexCharToUint(text[i]);
        if (i % 2 == 0) {
            accumulator <<= 4;
        } else {
            if (index < capacity) {
                output[index] = static_cast<uint8_t>(accumulator);
            }
            accumulator = 0;
            ++index;
        }
    }
    // An odd last digit has already been shifted: "abc" stores 0xab and then 0xc0.
    if (accumulator != 0 && index < capacity) {
        output[index] = static_cast<uint8_t>(accumulator);
    }
}

void PutHexBytes(const uint8_t* bytes, char** cursor, int count) {
    for (int i = 0; i < count; ++i) {
        // Size 3 is two digits and the terminator, which the next pair overwrites.
        std::snprintf(*cursor, 3, "%02x", bytes[i]);
        *cursor += 2;
    }
}

int GetHexBytes(uint8_t* output, const char** cursor, int count) {
    for (int i = 0; i < count; ++i) {
        int value = 0;
        for (int half = 0; half < 2; ++half) {
            const int digit = DigitValue(**cursor);
            // Never step over the text's terminator, or the next read would leave the text.
            if (**cursor != '\0') {
                ++*cursor;
            }
            if (digit < 0) {
                std::puts("Parse error in GetHexBytes.");
                // Counts whole bytes only: "123g" stores 0x12 and returns 1.
                return i;
            }
            value = value * 16 + digit;
        }
        output[i] = static_cast<uint8_t>(value);
    }
    return count;
}

}  // namespace HexUtil
