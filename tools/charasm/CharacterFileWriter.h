#pragma once
// Writes a parsed character source as a character file: the u32 offset of the sprite section,
// the character-select section, then the sprite section with its child sections, each record
// through the game's own writers. Child sections follow their own offset fields directly.

#include <string>

struct SourceCharacter;

class CharacterFileWriter final {
public:
    // False with `error` set when the file cannot be written.
    static bool Write(const SourceCharacter& character, const std::string& path,
                      std::string* error);
};
