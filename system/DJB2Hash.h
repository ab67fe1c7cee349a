#pragma once
// Name hashing: names, tags and quoted strings in data and scripts are compared by DJB2Hash.
// The optional hash-to-name table is a debugging aid; nothing in the game switches it on.
// Main thread only while the table is on (it is not locked).

#include <cstdint>

// Case-insensitive 32-bit hash; callers pass 5381 as the seed, or an earlier result to chain.
uint32_t DJB2Hash(const char* text, uint32_t seed = 5381u);
// Case-sensitive 64-bit variant; bytes are taken as signed.
uint64_t DJB2HashLong(const char* text);

// On creates the hash-to-name table when absent; off destroys it.
void ToggleKeepHashToNames(bool on);
// The last text recorded for `hash`, or null when the table is off or has nothing for it.
// The pointer stays valid until the table changes.
const char* HashToName(uint32_t hash);
