#pragma once
// One follow-up sound event of a selection: a sound-event hash, optionally extended with the
// definition name of the sounding fighter or one of its links when the sound is requested.

#include <cstdint>

class ChunkReader;
class ZSprite;

class HashAppend final {
public:
    // Modes: 1 the fighter's own definition, 2 its enemy's enemy, 3 its enemy, 4 its attacker's
    // team leader (or the attacker); any other mode leaves the hash as it is.
    static constexpr int32_t kModeSelf = 1;
    static constexpr int32_t kModeEnemysEnemy = 2;
    static constexpr int32_t kModeEnemy = 3;
    static constexpr int32_t kModeAttackerLeader = 4;

    // u32 hash, i32 mode. False when the stream ran short.
    bool ReadFromFile(ChunkReader& reader);
    // The hash extended with the linked definition's name; unchanged without a fighter or link.
    uint32_t GetHash(const ZSprite* fighter) const;

    uint32_t hash = 0;
    int32_t mode = 0;
};
