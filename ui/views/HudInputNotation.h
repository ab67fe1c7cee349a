#pragma once
// The training input notation: a move written as tokens ("qcf + p") becomes a row of glyphs, a
// picture or a short text per token, from one fixed table compared without regard to case.
// Tokens are divided by white space and bytes from 0x80 up. A token that matches nothing, or one
// longer than 71 bytes, gives no glyph and is reported. Pure functions.

#include <string>
#include <vector>

class HudInputNotation final {
public:
    enum class Kind { Picture, Text };
    struct Glyph {
        Kind kind = Kind::Picture;
        std::string value;  // a texture path or a text
    };
    struct Entry {
        const char* token;
        Kind kind;
        const char* value;
    };
    static constexpr size_t kMaxTokenBytes = 71;

    // The glyphs of `text`; each token that gives none is appended to *unmatched when given.
    static std::vector<Glyph> Parse(const std::string& text, std::vector<std::string>* unmatched);
    static const std::vector<Entry>& Atlas();
};
