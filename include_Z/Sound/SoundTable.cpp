/*
 * Reads a sound table from a stream in one forward pass and registers the reader that character
 * definitions use for it. Reading stops at the first short or damaged record.
 */
#include "include_Z/Sound/SoundTable.h"

#include <optional>

#include "include_Z/Sound/SoundTableFiles.h"
#include "system/ChunkReader.h"

#include "morvane/poison_clock.h"

bool SoundTable::ReadFromFile(ChunkReader& reader) {
    mSounds.clear();
    mSoundList.clear();
    uint32_t entries = 0;
    if (reader.Read(&entries, 4) != 4) {
        return false;
    }
    // Entries and sounds are added as they are read, so false counts reserve nothing.
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t hash = 0;
        // The lookup creates the entry before its record is read, so a failure leaves a partly
        // filled table.
        if (reader.Read(&hash, 4) != 4 || !mSounds[hash].ReadFromFile(reader)) {
            return false;
        }
    }
    uint32_t sounds = 0;
    if (reader.Read(&sounds, 4) != 4) {
        return false;
    }
    for (uint32_t i = 0; i < sounds; ++i) {
        mSoundList.emplace_back();
        if (!mSoundList.back().ReadFromFile(reader)) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<SoundTable> SoundTable::Read(ChunkReader& reader) {
    auto table = std::make_shared<SoundTable>();
    // Drops a partly read table instead of handing it out.
    return table->ReadFromFile(reader) ? table : nullptr;
}

void SoundTable::InstallReader() {
    class ProcessReader final : public SoundTableFiles {};
    static ProcessReader reader;
    // Declared after the reader, so it is destroyed first at exit.
    static std::optional<SpriteDataSoundFiles::Installation> installation;
    if (!installation) {
        installation.emplace(&reader);
    }
}
