#pragma once
// The stats this game keeps on the platform, each with its type and the value a player starts
// with: the win count and the two halves of the TrueSkill rating (mean 25, deviation 25/3).
// A stat not listed here is refused by the stats interface, as a stat the application never
// configured would be. Internal to the platform library.

#include <cstddef>
#include <cstdint>

struct StatDefault {
    const char* name;
    bool isFloat;
    int32_t intValue;
    float floatValue;
};

class StatDefaults final {
public:
    // The entry named `name`, or null.
    static const StatDefault* Find(const char* name);
    static const StatDefault* Begin();
    static const StatDefault* End();
};
