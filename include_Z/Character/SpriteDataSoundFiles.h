#pragma once
// How a character definition reads its sound file (SpriteData::ReadSoundFXFile): where a game
// file is opened, and how a sound file becomes a sound table (the sound layer above this library
// knows the format). A seam of the system/Seam.h shape. The defaults open files through the shell
// (ShellDataHooks::BindFile) and read no tables: definitions keep no sounds, and their sound files
// are not even opened. The sound layer installs its reader for the rest of the process
// (SoundTable::InstallReader); tests install their own over it. Main thread only.

#include <memory>
#include <string>

#include "system/Seam.h"

class ChunkReader;
class SoundTable;

class SpriteDataSoundFiles {
public:
    // Opens `reader` at the first byte of a game file; false when the file is found nowhere.
    virtual bool Open(const std::string& gamePath, ChunkReader* reader);
    // Sound files are read at all.
    virtual bool ReadsSoundTables() const;
    // A table read from `reader`, or null when it is damaged (or no tables are read).
    virtual std::shared_ptr<SoundTable> ReadSoundTable(ChunkReader& reader);

    // The installed way, else the defaults; never null.
    static SpriteDataSoundFiles& Get();
    using Installation = Seam<SpriteDataSoundFiles>::Installation;

protected:
    ~SpriteDataSoundFiles() = default;
};
