/*
 * Remembers a fight object by list index, GUID and data pointer instead of by address, and looks
 * it up again on each use. An object that has ended, or whose list place now holds another,
 * therefore resolves to null.
 */
#include "include_Z/Fighter/ZSpriteHandle.h"

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"

#include "morvane/poison_clock.h"

void ZSpriteHandle::Clear() {
    mIndex = -1;
    mGUID = 0;
    mData = nullptr;
}

bool ZSpriteHandle::SetFrom(const ZSprite* s) {
    Clear();
    ZSpriteListManager* list = ZSpriteListManager::Current();
    if (list == nullptr || s == nullptr) {
        return false;
    }
    // Found by address, so a sprite outside the current list leaves the handle cleared.
    for (unsigned i = 0; i < list->size(); ++i) {
        if (&(*list)[i] == s) {
            mIndex = static_cast<int32_t>(i);
            mGUID = s->mGUID;
            mData = s->mData;
            return true;
        }
    }
    return false;
}

ZSprite* ZSpriteHandle::Resolve() const {
    if (mIndex < 0 || mGUID == 0 || mData == nullptr) {
        return nullptr;
    }
    ZSpriteListManager* list = ZSpriteListManager::Current();
    if (list == nullptr || static_cast<unsigned>(mIndex) >= list->size()) {
        return nullptr;
    }
    ZSprite& s = (*list)[static_cast<unsigned>(mIndex)];
    // The index alone is not enough, because the place may have been reused.
    if (s.mGUID != mGUID || s.mData != mData || s.mEnded) {
        return nullptr;
    }
    return &s;
}

const ZSprite* ZSpriteHandle::Get() const {
    return Resolve();
}

ZSprite* ZSpriteHandle::Get() {
    ZSprite* s = Resolve();
    if (s == nullptr) {
        // A failed lookup empties the handle for good; the const overload leaves it unchanged.
        Clear();
    }
    return s;
}

std::string ZSpriteHandle::GetSpriteName() {
    const ZSprite* s = Get();
    if (s == nullptr) {
        return "NO_SPRITE";
    }
    const std::string& name = s->mData->getNameString();
    return name.empty() ? "NO_NAME" : name;
}
