#pragma once
// A character's sound table as read from its sound file: sound-event hashes to sound tables,
// then the character's sounds. The character definition holds it by shared pointer (copies share
// it until one reads its own); the sound layer reads it through the reader it installs for the
// character data at start-up (SoundTableFiles). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"

class ChunkReader;

class SoundTable final {
public:
    // u32 n, n x {u32 hash, SoundEffect record} (a repeated hash reads into the same entry),
    // u32 m, m x OneSound record. False when the stream ran short or a record is damaged.
    bool ReadFromFile(ChunkReader& reader);
    // A table read from `reader`, or null when it is damaged.
    static std::shared_ptr<SoundTable> Read(ChunkReader& reader);
    // Lets character definitions read their sound files with Read, for the rest of the process
    // (again: nothing more).
    static void InstallReader();

    std::map<uint32_t, SoundEffect> mSounds;
    std::vector<OneSound> mSoundList;
};
