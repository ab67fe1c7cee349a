#pragma once
// Builds save tables whose flat form has an exact byte size, for the format's size limits.

#include <cstdio>
#include <string>

#include "system/STHelpers.h"

// A table whose serialised form is exactly `bytes` long (at least 11).
inline SaveTable TableOfSerialisedSize(int bytes) {
    SaveTable table;
    int remaining = bytes - 4;
    int index = 0;
    while (remaining > 0) {
        // Each entry is a 5-digit key, its 0, a value and its 0: 7 bytes plus the value.
        const int entry = remaining >= 257 ? 250 : remaining;
        char key[16];
        std::snprintf(key, sizeof key, "%05d", index++);
        table[key] = std::string(static_cast<size_t>(entry - 7), 'v');
        remaining -= entry;
    }
    return table;
}
