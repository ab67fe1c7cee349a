/*
 * Computes the name hashes by multiplying by 33 and XORing in each byte. While the optional table
 * exists, the 32-bit hash also records its text there, and HashToName looks it up again.
 */
#include "system/DJB2Hash.h"

#include <map>
#include <memory>
#include <string>

namespace {
std::unique_ptr<std::map<uint32_t, std::string>> gHashToStringTable;

// toupper of the C locale, without depending on the process locale.
inline uint32_t UpperAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint32_t>(c - 'a' + 'A') : c;
}
}  // namespace

uint32_t DJB2Hash(const char* text, uint32_t seed) {
    uint32_t h = seed;
    for (const char* p = text; *p != '\0'; ++p) {
        // From seed 5381, "a" is taken as 'A' (65): 177573 ^ 65 = 177636, the same as for "A".
        h = (h * 33u) ^ UpperAscii(static_cast<unsigned char>(*p));
    }
    // With a chained seed the hash covers all the pieces, but only the last piece is recorded.
    if (gHashToStringTable) {
        (*gHashToStringTable)[h] = text;
    }
    return h;
}

uint64_t DJB2HashLong(const char* text) {
    uint64_t h = 5381u;
    for (const char* p = text; *p != '\0'; ++p) {
        // Sign extension matters: byte 0xE9 becomes -23 and flips the upper bits too.
        const int64_t c = static_cast<signed char>(*p);
        h = (h * 33u) ^ static_cast<uint64_t>(c);
    }
    return h;
}

void ToggleKeepHashToNames(bool on) {
    if (on) {
        // Switching on twice keeps the names already recorded.
        if (!gHashToStringTable) {
            gHashToStringTable = std::make_unique<std::map<uint32_t, std::string>>();
        }
    } else {
        gHashToStringTable.reset();
    }
}

const char* HashToName(uint32_t hash) {
    if (!gHashToStringTable) {
        return nullptr;
    }
    const auto it = gHashToStringTable->find(hash);
    return it == gHashToStringTable->end() ? nullptr : it->second.c_str();
}
