#pragma once
// Character source text assembled with the character assembler into `dir` (as name.chr and
// name.foit) and loaded as a definition; null, with the reason in `error`, when it does not
// assemble or load.

#include <fstream>
#include <memory>
#include <string>

#include "include_Z/Character/SpriteData.h"
#include "system/ChunkReader.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"

inline std::unique_ptr<SpriteData> AssembleSource(const std::string& dir, const char* source,
                                                  const std::string& name, std::string* error) {
    const std::string chr = dir + "/" + name + ".chr";
    const std::string foit = dir + "/" + name + ".foit";
    std::ofstream(chr, std::ios::binary) << source;
    SourceCharacter character;
    if (!CharacterSource::Parse(chr, &character, error) ||
        !CharacterFileWriter::Write(character, foit, error)) {
        return nullptr;
    }
    ChunkReader reader;
    reader.Open(foit);
    std::unique_ptr<SpriteData> loaded = SpriteData::Load(reader, 0, "", 0);
    if (loaded == nullptr) {
        *error = "the assembled file does not load";
    }
    return loaded;
}
