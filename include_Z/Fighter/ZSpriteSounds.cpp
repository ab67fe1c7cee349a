// Sound events of fight objects: an event name finds its entry in the sound table of the
// object's character (the root of its parent chain) and plays on the object's own channel; an
// entry's follow-up events are passed to the object, its parent, its enemy, its enemy's enemy or
// its children.
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Sound/OneSound.h"
#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/Sound/SoundTable.h"
#include "system/DJB2Hash.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

const char kStaleMessage[] = "Hey look Rurik, this would have been a problem!\n";
const char kEndedMessage[] =
    "HandleSoundEvents sprite is ended, this is bad news, it seems not to have crashed.\n";

// Follow-up events travel only while a fight runs with objects in its storage.
bool FightRunning() {
    const ZSpriteListManager* list = ZSpriteListManager::Current();
    return FighterSceneQueries::IsInstalled() && list != nullptr && list->size() > 0;
}

void Dispatch(ZSprite* object, uint32_t own, uint32_t parent, uint32_t enemy, uint32_t enemyEnemy,
              uint32_t children) {
    // Links are re-resolved after each event: an event may spawn or end objects.
    const ZSprite::Index self = object->mIndex;
    ZSpriteListManager* list = ZSpriteListManager::Current();
    auto current = [&]() { return list->At(self); };
    if (own != 0) {
        current()->HandleSoundEvent(own);
    }
    if (parent != 0) {
        if (ZSprite* p = current()->GetParent()) {
            p->HandleSoundEvent(parent);
        }
    }
    if (enemy != 0) {
        if (ZSprite* e = current()->GetEnemy()) {
            e->HandleSoundEvent(enemy);
        }
    }
    if (enemyEnemy != 0) {
        ZSprite* e = current()->GetEnemy();
        if (ZSprite* ee = e != nullptr ? e->GetEnemy() : nullptr) {
            ee->HandleSoundEvent(enemyEnemy);
        }
    }
    if (children != 0) {
        for (unsigned i = 0; i < list->size(); ++i) {
            ZSprite& o = (*list)[i];
            if (!o.mEnded && o.mLeader == self && o.mIndex != self) {
                o.HandleSoundEvent(children);
            }
        }
    }
}

// The children hash names a sound of the menu and HUD runtime; it plays while a scene exists.
void PlayDodovSound(uint32_t sound) {
    FighterSceneQueries::Get().PlayDodovSound(sound, -100.0f);
}

}  // namespace

const ZSprite* ZSprite::SoundRoot() const {
    const ZSprite* s = GetParent();
    // The storage is finite, so a chain longer than it has a loop and no root.
    for (int guard = 0; s != nullptr && guard < 4096; ++guard) {
        if (s->mParent == s->mIndex) {
            return s;
        }
        s = s->GetParent();
    }
    return nullptr;
}

void ZSprite::HandleSoundEvent(uint32_t hash) {
    const ZSprite* root = SoundRoot();
    const SoundTable* table =
        root != nullptr && root->mData != nullptr ? root->mData->GetSoundTable() : nullptr;
    if (table == nullptr) {
        return;
    }
    const auto it = table->mSounds.find(hash);
    if (it == table->mSounds.end()) {
        return;
    }
    playSoundEffect(&it->second, table->mSoundList);
}

void ZSprite::playSoundEffect(const SoundEffect* effect, const std::vector<OneSound>& sounds) {
    if (effect == nullptr) {
        return;
    }
    if (mSoundChannel < 0) {
        mSoundChannel = static_cast<int8_t>(SoundEffect::GetNextLocalChannel());
    }
    static const uint32_t kUseAlpha = DJB2Hash("UseAlphaAsSoundVolume");
    SoundEffect::PlayParams params;
    params.channel = mSoundChannel;
    params.volume = CurrentStateHasTag(kUseAlpha) ? static_cast<int>(Slot(ALPHA) * 255.0f) : 255;
    params.sprite.mIndex = mIndex;
    params.sprite.mGUID = mGUID;
    params.sprite.mData = mData;
    params.sounds = &sounds;
    effect->Play(&params);
    const auto& h = params.appendHashes;
    if (h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 0 && h[4] == 0) {
        return;
    }
    if (h[0] == DODOV_EVENT_WANTED_HASH) {
        PlayDodovSound(h[4]);
        return;
    }
    if (!FightRunning()) {
        return;
    }
    if (mEnded) {
        ZOutputFunc(kStaleMessage);
        return;
    }
    const Index self = mIndex;
    Dispatch(this, h[0], h[1], h[2], h[3], h[4]);
    const ZSprite* after = ZSpriteListManager::Current()->At(self);
    if (after == nullptr || after->mEnded) {
        ZOutputFunc(kEndedMessage);
    }
}

void ZSprite::HandleSoundEvents(ZSprite* object, const SpriteData* data, uint32_t own,
                                uint32_t parent, uint32_t enemy, uint32_t enemyEnemy,
                                uint32_t children) {
    if (own == DODOV_EVENT_WANTED_HASH) {
        PlayDodovSound(children);
        return;
    }
    if (!FightRunning() || object == nullptr) {
        return;
    }
    if (object->mEnded || object->mData != data) {
        ZOutputFunc(kStaleMessage);
        return;
    }
    const Index self = object->mIndex;
    Dispatch(object, own, parent, enemy, enemyEnemy, children);
    const ZSprite* after = ZSpriteListManager::Current()->At(self);
    if (after == nullptr || after->mEnded) {
        ZOutputFunc(kEndedMessage);
    }
}
