/*
 * Turns each palette table of a parsed character into a 256 by 1 DDS picture and records the file
 * names in the character. Write has to run before the character file is written, since the names
 * travel in the select section it fills.
 */
#include "tools/charasm/SelectPaletteWriter.h"

#include <fstream>

#include "include_Z/Character/Palette.h"
#include "tools/charasm/CharacterSource.h"
#include "tools/picgen/PictureWriter.h"

std::string SelectPaletteWriter::Encode(const std::vector<uint32_t>& colours) {
    std::string out = PictureWriter::DdsHeader(256, 1);
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t colour = i < colours.size() ? colours[i] : 0u;
        // Lowest byte first: 0x80112233 is stored as 33 22 11 80, which is blue, green, red,
        // alpha.
        for (int b = 0; b < 4; ++b) {
            out.push_back(static_cast<char>((colour >> (8 * b)) & 0xFF));
        }
    }
    return out;
}

bool SelectPaletteWriter::Write(const std::string& folder, const std::string& base,
                                SourceCharacter* character, std::string* error) {
    const Palette* palette = character->top.palette.get();
    if (palette == nullptr || palette->mTables.empty()) {
        *error = base + ": the character has no palette to draw its select pictures from";
        return false;
    }
    // Dropping earlier names keeps entry t of mTexts matched to palette table t.
    character->select.mTexts.clear();
    for (size_t t = 0; t < palette->mTables.size(); ++t) {
        const std::string name = base + "_p" + std::to_string(t + 1) + ".dds";
        const std::string path = folder + "/" + name;
        const std::string bytes = Encode(palette->mTables[t].colors);
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            *error = "cannot write " + path;
            return false;
        }
        character->select.mTexts.push_back(name);
    }
    return true;
}
