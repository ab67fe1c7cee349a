#pragma once
// The sound layer's way for character definitions to read their sound files
// (include_Z/Character/SpriteDataSoundFiles.h): opened through the shell, read with
// SoundTable::Read. SoundTable::InstallReader installs one for the rest of the process; tests
// derive from it to open the files from elsewhere. Main thread only.

#include <memory>

#include "include_Z/Character/SpriteDataSoundFiles.h"

class SoundTableFiles : public SpriteDataSoundFiles {
public:
    bool ReadsSoundTables() const override;
    std::shared_ptr<SoundTable> ReadSoundTable(ChunkReader& reader) override;

protected:
    ~SoundTableFiles() = default;
};
