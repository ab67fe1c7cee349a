// Typed values read from the scene source, failing with the element's path.

#include <map>

#include "tools/gbsbuild/SourcePath.h"

namespace gbsbuild {

// The pointer leads into `object` and holds while that is unchanged. A key whose value is JSON
// null is found, so the typed readers reject it instead of using their fallback.
const json* Field(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

// Whole numbers and fractions are both accepted.
double Number(const json& object, const char* key, double fallback, const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number()) {
        where.Child(key).Fail("expected a number");
    }
    return value->get<double>();
}

// Both bounds are inclusive and apply only to a given value. The fallback is returned unchecked,
// which lets callers pass one outside the range, such as -1, to detect a missing field.
int64_t Integer(const json& object, const char* key, int64_t fallback, int64_t low, int64_t high,
                const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // The JSON notation decides: 2 passes, while 2.0 is stored as a floating-point number and is
    // refused.
    if (!value->is_number_integer()) {
        where.Child(key).Fail("expected a whole number");
    }
    const int64_t v = value->get<int64_t>();
    if (v < low || v > high) {
        where.Child(key).Fail("out of range " + std::to_string(low) + ".." + std::to_string(high));
    }
    return v;
}

std::string String(const json& object, const char* key, const std::string& fallback,
                   size_t maxBytes, const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        where.Child(key).Fail("expected a text");
    }
    const std::string text = value->get<std::string>();
    // Counts bytes, not characters, so "é" in UTF-8 takes two. The limit matters to
    // GbsWriter::Text, whose padding length `field - text.size()` would wrap around for a text
    // longer than its field.
    if (text.size() > maxBytes) {
        where.Child(key).Fail("longer than " + std::to_string(maxBytes) + " bytes");
    }
    // JSON can carry a 0 byte as an escape, and in a zero-padded field it would look like the end
    // of the text.
    if (text.find('\0') != std::string::npos) {
        where.Child(key).Fail("holds a 0 byte");
    }
    return text;
}

Pair Vec2(const json& object, const char* key, Pair fallback, const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // The length is tested before the elements, because indexing a const JSON list past its end is
    // undefined.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() ||
        !(*value)[1].is_number()) {
        where.Child(key).Fail("expected [x, y]");
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

// A colour: a number, or "#RRGGBB" (opaque) / "#AARRGGBB".
uint32_t Color(const json& object, const char* key, uint32_t fallback, const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // Negative numbers and fractions are not unsigned, so they end in the failure at the bottom.
    if (value->is_number_unsigned()) {
        // Read as 64 bits so that a larger number is caught rather than cut to its low 32 bits.
        const uint64_t v = value->get<uint64_t>();
        if (v > 0xFFFFFFFFu) {
            where.Child(key).Fail("colour above 0xFFFFFFFF");
        }
        return static_cast<uint32_t>(v);
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        // The lengths include the "#". With six or eight characters proved to be hex digits, stoul
        // cannot throw and the result fits 32 bits.
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const uint32_t v = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
            // "#102030" becomes 0xFF102030, while "#80102030" keeps its own alpha and becomes
            // 0x80102030.
            return text.size() == 7 ? 0xFF000000u | v : v;
        }
    }
    where.Child(key).Fail("expected a colour: a number, \"#RRGGBB\" or \"#AARRGGBB\"");
}

// A missing or empty list gives 0, and ["top", "left"] gives 0x1 | 0x4 = 0x5.
uint32_t AnchorBits(const json& object, const SourcePath& where) {
    const json* value = Field(object, "anchor");
    if (value == nullptr) {
        return 0;
    }
    static const std::map<std::string, uint32_t> kNames = {{"top", 0x1},
                                                           {"bottom", 0x2},
                                                           {"left", 0x4},
                                                           {"right", 0x8},
                                                           {"topFraction", 0x10000000},
                                                           {"bottomFraction", 0x20000000},
                                                           {"leftFraction", 0x40000000},
                                                           {"rightFraction", 0x80000000}};
    if (!value->is_array()) {
        where.Child("anchor").Fail("expected a list of edges");
    }
    uint32_t bits = 0;
    for (const json& edge : *value) {
        // An edge that is no string is treated like an unknown name, so both end in the same
        // error.
        const auto found = edge.is_string() ? kNames.find(edge.get<std::string>()) : kNames.end();
        if (found == kNames.end()) {
            where.Child("anchor").Fail(
                "unknown edge (top, bottom, left, right, topFraction, bottomFraction, "
                "leftFraction, rightFraction)");
        }
        // Combined with OR, so naming an edge twice changes nothing.
        bits |= found->second;
    }
    return bits;
}

// The position in `names` is the result, so the order of that list carries meaning: with {"left",
// "right"}, "right" gives 1. The match is exact, including case.
uint32_t Choice(const json& object, const char* key, uint32_t fallback,
                const std::vector<std::string>& names, const SourcePath& where) {
    const json* value = Field(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_string()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == value->get<std::string>()) {
                return static_cast<uint32_t>(i);
            }
        }
    }
    // Reached by an unknown name and by a value that is no string; the error lists the accepted
    // names.
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    where.Child(key).Fail("expected one of " + list);
}

}  // namespace gbsbuild
