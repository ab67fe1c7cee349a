/*
 * Answers the sound layer's questions about fighters, the camera and sound tables out of the
 * scene's live data. A stored reference is first turned into a fighter by Resolve, and the other
 * fighter queries then work on that result.
 */
#include "include_Z/Scene/SceneSoundHooks.h"

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteHandle.h"
#include "include_Z/Scene/Scene.h"

#include "morvane/poison_clock.h"

ZSprite* SceneSoundHooks::Resolve(const SoundSpriteRef& ref) {
    // Index 0 is a valid reference; only a negative index or missing data ends the lookup here.
    if (ref.mIndex < 0 || ref.mData == nullptr) {
        return nullptr;
    }
    ZSpriteHandle handle;
    handle.mIndex = ref.mIndex;
    handle.mGUID = ref.mGUID;
    handle.mData = ref.mData;
    return handle.Get();
}

int32_t SceneSoundHooks::PositionX(const ZSprite& fighter) {
    return fighter.getPosition().x;
}

SlotValueHolder* SceneSoundHooks::Slots(ZSprite* fighter) {
    return fighter != nullptr ? &fighter->mSlots : nullptr;
}

const SpriteData* SceneSoundHooks::Definition(const ZSprite& fighter) {
    return fighter.mData;
}

const ZSprite* SceneSoundHooks::Linked(const ZSprite& fighter, Link link) {
    switch (link) {
        case Link::Enemy:
            return fighter.GetEnemy();
        case Link::Attacker:
            return fighter.GetAttacker();
        case Link::Leader:
            return fighter.GetLeader();
    }
    return nullptr;
}

// Reads hashes[0] to hashes[4], so the caller must pass at least five entries.
void SceneSoundHooks::HandleSoundEvents(ZSprite* fighter, const SpriteData* definition,
                                        const uint32_t* hashes) {
    ZSprite::HandleSoundEvents(fighter, definition, hashes[0], hashes[1], hashes[2], hashes[3],
                               hashes[4]);
}

bool SceneSoundHooks::CameraSpan(float* left, float* right) {
    // The values the camera wrote last; before any fight they hold the unzoomed screen.
    const FightSceneValues& values = mScene->Values();
    // Written as a negated comparison so that an empty, reversed or NaN span also takes the
    // fallback: with both edges 0, the answer runs from 0 to twice kNearHalfWidth.
    if (!(values.viewRight > values.viewLeft)) {
        *left = 0.0f;
        *right = 2.0f * FightCamera::kNearHalfWidth;
        return true;
    }
    *left = values.viewLeft;
    *right = values.viewRight;
    return true;
}

// Hit sparks come first, then the slots in order, with gaps left out: sparks plus loaded slots 0
// and 3 give three entries if each has a table. The pointers are borrowed, and CleanupFightObjects
// resets the slots' definitions, so collect the list afresh.
void SceneSoundHooks::SaveStateSoundTables(std::vector<const SoundTable*>* tables) {
    tables->clear();
    if (const SpriteData* sparks = mScene->GetHitsparkSpriteData()) {
        if (const SoundTable* table = sparks->GetSoundTable()) {
            tables->push_back(table);
        }
    }
    for (const std::unique_ptr<SpriteData>& data : mScene->mCharacterSpriteData) {
        if (data != nullptr && data->GetSoundTable() != nullptr) {
            tables->push_back(data->GetSoundTable());
        }
    }
}
