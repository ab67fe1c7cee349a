/*
 * Reads an event hash with its mode, and on request extends the hash with the name of a definition
 * reached through the fighter's links. The links are followed at each call, so the result depends
 * on who is linked at that moment.
 */
#include "include_Z/Sound/HashAppend.h"

#include "include_Z/Sound/SoundHooks.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

bool HashAppend::ReadFromFile(ChunkReader& reader) {
    return reader.Read(&hash, 4) == 4 && reader.Read(&mode, 4) == 4;
}

uint32_t HashAppend::GetHash(const ZSprite* fighter) const {
    if (fighter == nullptr) {
        return hash;
    }
    SoundHooks& hooks = SoundHooks::Get();
    const ZSprite* named = nullptr;
    switch (mode) {
        case kModeSelf:
            named = fighter;
            break;
        case kModeEnemysEnemy:
            if (const ZSprite* enemy = hooks.Linked(*fighter, SoundHooks::Link::Enemy)) {
                named = hooks.Linked(*enemy, SoundHooks::Link::Enemy);
            }
            break;
        case kModeEnemy:
            named = hooks.Linked(*fighter, SoundHooks::Link::Enemy);
            break;
        case kModeAttackerLeader:
            if (const ZSprite* attacker = hooks.Linked(*fighter, SoundHooks::Link::Attacker)) {
                const ZSprite* leader = hooks.Linked(*attacker, SoundHooks::Link::Leader);
                // An attacker without a leader stands for itself.
                named = leader ? leader : attacker;
            }
            break;
        default:
            break;
    }
    // The stored hash is the starting value for hashing the name, and it stays unchanged for the
    // next call.
    return named ? DJB2Hash(hooks.DefinitionName(*named).c_str(), hash) : hash;
}
