#pragma once
// The picture generator's own 5x7 dot capitals, for name plates and cards: A-Z, 0-9, space and
// . , ! ? ' - : (lower-case letters map to capitals). Each glyph is 7 rows of 5 dots; letters
// advance by 6 dots. Pure data; any thread.

#include <array>
#include <cstdint>

class DotFont final {
public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    static constexpr int kAdvance = 6;

    // The rows of `c` (bit 4 is the leftmost dot), or false for a character without a glyph.
    static bool Glyph(char c, std::array<uint8_t, kHeight>* rows);
};
