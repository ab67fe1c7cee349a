#pragma once
// One savestate of a running fight, as the rollback session saves, loads and frees them: the
// scene's fight values and the fight's globals as plain bytes (the buffer the session holds and
// checksums), a copy of the whole fight-object storage and the sound layer's requested state.
// The session names a state by the address of its bytes; the copies stay in this record, so once
// the scene's records exist saving a frame allocates nothing. The digest of the objects is taken
// over their content (ids, positions, slots, links as indices), never over addresses.
// Main thread only.

#include <cstdint>
#include <vector>

#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Sound/SoundEffect.h"

class SceneSaveState final {
public:
    explicit SceneSaveState(int capacity) : mObjects(capacity) {}
    SceneSaveState(const SceneSaveState&) = delete;
    SceneSaveState& operator=(const SceneSaveState&) = delete;

    // A digest of every handed-out object of `list`: what a desync of any object changes.
    static uint32_t ObjectsDigest(const ZSpriteListManager& list);

    // The plain part; the scene's field list fixes its length.
    std::vector<unsigned char> mBytes;
    ZSpriteListManager mObjects;
    SoundEffect::SaveStateInfo mSound;
    // Held by the session until it frees the state.
    bool mInUse = false;
};
