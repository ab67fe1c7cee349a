#pragma once
// The path of an element in the scene builder's JSON source (for error messages), and readers of
// typed source values that fail with that path (SourceValues.cpp).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gbsbuild {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// SourcePath in the source an element sits, for error messages.
class SourcePath {
public:
    explicit SourcePath(std::string text) : mText(std::move(text)) {}
    SourcePath Child(const std::string& step) const {
        return SourcePath(mText.empty() ? step : mText + " > " + step);
    }
    SourcePath Item(const char* list, size_t index, const json& element) const {
        std::string step = std::string(list) + "[" + std::to_string(index) + "]";
        if (element.is_object() && element.contains("name") && element["name"].is_string()) {
            step += " \"" + element["name"].get<std::string>() + "\"";
        }
        return Child(step);
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw SourceError(mText.empty() ? what : mText + ": " + what);
    }

private:
    std::string mText;
};

// ---- reading values (SourceValues.cpp) --------------------------------------------------------

struct Pair {
    float a;
    float b;
};

const json* Field(const json& object, const char* key);
double Number(const json& object, const char* key, double fallback, const SourcePath& where);
int64_t Integer(const json& object, const char* key, int64_t fallback, int64_t low, int64_t high,
                const SourcePath& where);
// A text of at most maxBytes bytes without 0 bytes.
std::string String(const json& object, const char* key, const std::string& fallback,
                   size_t maxBytes, const SourcePath& where);
Pair Vec2(const json& object, const char* key, Pair fallback, const SourcePath& where);
// A colour: a number, or "#RRGGBB" (opaque) / "#AARRGGBB".
uint32_t Color(const json& object, const char* key, uint32_t fallback, const SourcePath& where);
// The "anchor" list of edge names as anchor flag bits.
uint32_t AnchorBits(const json& object, const SourcePath& where);
// The index of the value's name in `names`.
uint32_t Choice(const json& object, const char* key, uint32_t fallback,
                const std::vector<std::string>& names, const SourcePath& where);

}  // namespace gbsbuild
