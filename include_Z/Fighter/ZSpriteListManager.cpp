#include "include_Z/Fighter/ZSpriteListManager.h"

#include <algorithm>

#include "include_Z/Character/SpriteData.h"

#include "morvane/poison_clock.h"

namespace {
ZSpriteListManager* gCurrent = nullptr;
}

ZSpriteListManager::ZSpriteListManager(int capacity) {
    // Every element exists from the start and never moves. Empty elements draw no id from the
    // running fight's counter.
    ZSpriteListManager* previous = gCurrent;
    gCurrent = nullptr;
    mElements.resize(static_cast<size_t>(std::max(capacity, 1)));
    gCurrent = previous;
    for (size_t i = 0; i < mElements.size(); ++i) {
        mElements[i].mIndex = static_cast<ZSprite::Index>(i);
        mElements[i].mLeader = mElements[i].mParent = static_cast<ZSprite::Index>(i);
        mElements[i].mReleased = true;
    }
    mFree.reserve(mElements.size());
}

ZSpriteListManager::~ZSpriteListManager() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

void ZSpriteListManager::Install(ZSpriteListManager* list) {
    gCurrent = list;
}

ZSpriteListManager* ZSpriteListManager::Current() {
    return gCurrent;
}

ZSprite* ZSpriteListManager::At(ZSprite::Index i) {
    if (i < 0 || static_cast<unsigned>(i) >= mUsed) {
        return nullptr;
    }
    return &mElements[static_cast<size_t>(i)];
}

uint32_t ZSpriteListManager::TakeNextGUID() {
    const uint32_t id = mNextGUID;
    mNextGUID = mNextGUID == 0xFFFFFFFFu ? 1u : mNextGUID + 1u;
    return id;
}

int ZSpriteListManager::GetNextSuperflashIndex() {
    const int index = mSuperflashIndex;
    mSuperflashIndex = (mSuperflashIndex + 1) % 8;
    return index;
}

ZSprite* ZSpriteListManager::requestZSprite(SpriteData* data) {
    ZSprite::Index i;
    if (!mFree.empty()) {
        i = mFree.back();
        mFree.pop_back();
    } else if (mUsed < mElements.size()) {
        i = static_cast<ZSprite::Index>(mUsed++);
    } else {
        return nullptr;
    }
    ZSprite& s = mElements[static_cast<size_t>(i)];
    // A fresh object of `data`, built in place so that its links name this element.
    ZSpriteListManager* previous = gCurrent;
    gCurrent = this;
    s = ZSprite(data);
    gCurrent = previous;
    s.mLeader = s.mParent = i;
    s.mReleased = false;
    s.mEnded = false;
    s.SyncHolderLinks();
    return &s;
}

void ZSpriteListManager::Release(ZSprite* s) {
    if (s == nullptr || s->mReleased || s->mIndex < 0 ||
        static_cast<unsigned>(s->mIndex) >= mUsed || &mElements[s->mIndex] != s) {
        return;
    }
    for (unsigned i = 0; i < mUsed; ++i) {
        if (&mElements[i] != s && !mElements[i].mReleased) {
            mElements[i].OtherSpriteDeleted(s);
        }
    }
    s->cleanup();
    s->mReleased = true;
    mFree.push_back(s->mIndex);
}

void ZSpriteListManager::ReleaseEndedObjects() {
    for (unsigned i = 0; i < mUsed; ++i) {
        if (mElements[i].mEnded && !mElements[i].mReleased) {
            Release(&mElements[i]);
        }
    }
}

void ZSpriteListManager::SaveTo(ZSpriteListManager& target) const {
    if (&target == this) {
        return;
    }
    if (target.mElements.size() < mUsed) {
        target.mElements.resize(mUsed);
    }
    ZSpriteListManager* previous = gCurrent;
    gCurrent = &target;
    for (unsigned i = 0; i < mUsed; ++i) {
        target.mElements[i] = mElements[i];
    }
    gCurrent = previous;
    target.mUsed = mUsed;
    target.mFree = mFree;
    target.mNextGUID = mNextGUID;
    target.mSuperflashIndex = mSuperflashIndex;
}
