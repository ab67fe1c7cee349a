#pragma once
// The character select's palette pictures: one per table of the character's own palette, a
// true-colour picture 256 texels wide and one high whose texel i is colour i of that table
// (unused entries transparent), named "<base>_p<n>.dds" from n = 1. The palettised sprites the
// select screen stands on its pedestals take their colours from them. The names go into the
// character-select section (its palette picture names), so the screen finds them. Any thread.

#include <cstdint>
#include <string>
#include <vector>

struct SourceCharacter;

class SelectPaletteWriter final {
public:
    // Writes the pictures into `folder` and names them in `character`; false with `error`
    // naming the file that cannot be written, or when the character has no palette.
    static bool Write(const std::string& folder, const std::string& base,
                      SourceCharacter* character, std::string* error);
    // One table's picture bytes.
    static std::string Encode(const std::vector<uint32_t>& colours);
};
