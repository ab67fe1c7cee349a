#include "include_Z/Fighter/ZSpriteListManager.h"

#include <algorithm>
#include <array>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSpriteStorageRecord.h"
#include "include_Z/Modes/Fletcher32.h"
#include "morvane/assert.h"

#include "morvane/poison_clock.h"

ZSpriteListManager::ZSpriteListManager(int capacity) {
    // Every element exists from the start and never moves. Empty elements draw no id from the
    // running fight's counter.
    ZSpriteListManager* previous = sCurrent;
    sCurrent = nullptr;
    mElements.resize(static_cast<size_t>(std::max(capacity, 1)));
    sCurrent = previous;
    for (size_t i = 0; i < mElements.size(); ++i) {
        ResetElement(static_cast<ZSprite::Index>(i));
    }
    mFree.resize(mElements.size(), ZSprite::kNone);
}

void ZSpriteListManager::ResetElement(ZSprite::Index i) {
    ZSprite& s = mElements[static_cast<size_t>(i)];
    s.mIndex = i;
    s.mLeader = s.mParent = i;
    s.mReleased = true;
}

ZSpriteListManager::~ZSpriteListManager() {
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

void ZSpriteListManager::Install(ZSpriteListManager* list) {
    sCurrent = list;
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

ZSprite::Index ZSpriteListManager::TakeFreeIndex() {
    if (mFreeCount > 0) {
        const ZSprite::Index i = mFree[static_cast<size_t>(mFreeHead)];
        mFreeHead = (mFreeHead + 1) % static_cast<int>(mFree.size());
        --mFreeCount;
        return i;
    }
    if (mUsed < mElements.size()) {
        return static_cast<ZSprite::Index>(mUsed++);
    }
    return ZSprite::kNone;
}

void ZSpriteListManager::flagForRemoval(int index) {
    if (index < 0 || static_cast<unsigned>(index) >= mUsed ||
        mElements[static_cast<size_t>(index)].mReleased) {
        return;
    }
    mElements[static_cast<size_t>(index)].mReleased = true;
    const int back = (mFreeHead + mFreeCount) % static_cast<int>(mFree.size());
    mFree[static_cast<size_t>(back)] = index;
    ++mFreeCount;
}

ZSprite* ZSpriteListManager::TakeElement(bool* reused) {
    *reused = mFreeCount > 0;
    const ZSprite::Index i = TakeFreeIndex();
    if (i == ZSprite::kNone) {
        return nullptr;
    }
    ZSprite& s = mElements[static_cast<size_t>(i)];
    // A released element still holds its last object until it is reused.
    if (*reused) {
        s.cleanup();
    }
    return &s;
}

ZSprite* ZSpriteListManager::requestZSprite(SpriteData* data) {
    bool reused = false;
    ZSprite* taken = TakeElement(&reused);
    if (taken == nullptr) {
        return nullptr;
    }
    ZSprite& s = *taken;
    const ZSprite::Index i = static_cast<ZSprite::Index>(taken - mElements.data());
    // A fresh object of `data`, built in place so that its links name this element.
    ZSpriteListManager* previous = sCurrent;
    sCurrent = this;
    s = ZSprite(data);
    sCurrent = previous;
    s.mLeader = s.mParent = i;
    s.mReleased = false;
    s.mEnded = false;
    if (reused) {
        s.setSoundEffectChannel(-15);
    }
    s.SyncHolderLinks();
    return &s;
}

ZSprite* ZSpriteListManager::putInList(const ZSprite& object) {
    bool reused = false;
    ZSprite* taken = TakeElement(&reused);
    if (taken == nullptr) {
        return nullptr;
    }
    ZSprite& s = *taken;
    const ZSprite::Index i = static_cast<ZSprite::Index>(taken - mElements.data());
    // Links of the object to itself name this element afterwards.
    const ZSprite::Index from = object.mIndex;
    s = object;
    s.mIndex = i;
    if (from == ZSprite::kNone || s.mLeader == from || s.mLeader == ZSprite::kNone) {
        s.mLeader = i;
    }
    if (from == ZSprite::kNone || s.mParent == from || s.mParent == ZSprite::kNone) {
        s.mParent = i;
    }
    s.mReleased = false;
    s.SyncHolderLinks();
    return &s;
}

void ZSpriteListManager::clear() {
    ZSpriteListManager* previous = sCurrent;
    sCurrent = nullptr;
    for (unsigned i = 0; i < mUsed; ++i) {
        mElements[i] = ZSprite();
        ResetElement(static_cast<ZSprite::Index>(i));
    }
    sCurrent = previous;
    mUsed = 0;
    mFreeHead = 0;
    mFreeCount = 0;
}

void ZSpriteListManager::cleanupAllSprites() {
    for (unsigned i = 0; i < mUsed; ++i) {
        mElements[i].cleanup();
    }
}

void ZSpriteListManager::CleanupAndLoadFrom(const ZSpriteListManager& source) {
    if (&source == this) {
        return;
    }
    // A copy overwrites every member cleanup sets.
    for (unsigned i = source.mUsed; i < mUsed; ++i) {
        mElements[i].cleanup();
    }
    LoadFrom(source);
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
    flagForRemoval(s->mIndex);
}

bool ZSpriteListManager::IsEndedAwaitingRelease(int i) const {
    if (i < 0 || static_cast<unsigned>(i) >= mUsed) {
        return false;
    }
    const ZSprite& s = mElements[static_cast<size_t>(i)];
    return s.mEnded && !s.mReleased && s.mIndex == i;
}

void ZSpriteListManager::HearOfEndedObjects(ZSprite* s, int below) {
    // Notices come in element order, and each may point a link at another ended object (a later
    // one is heard of in turn; an earlier one is gone already and is not).
    const int self = static_cast<int>(s - mElements.data());
    int heard = -1;
    for (;;) {
        int next = below;
        for (const ZSprite::Index link :
             {s->mEnemy, s->mAttacker, s->mPushbackTarget, s->mComboEnemy, s->mParent, s->mLeader,
              s->mThrower, s->mHeldVictim, s->mThrowVictim}) {
            if (link > heard && link < next && link != self && IsEndedAwaitingRelease(link)) {
                next = link;
            }
        }
        if (next == below) {
            return;
        }
        s->OtherSpriteDeleted(&mElements[static_cast<size_t>(next)]);
        heard = next;
    }
}

void ZSpriteListManager::ReleaseEndedObjects() {
    // The same result as releasing the ended objects one by one in element order, where each is
    // told to every object still in use before it is cleaned up. A notice changes only the links
    // that name the ended object, so each object hears only of the ended objects its links name:
    // the cost grows with the objects, not with the ended objects times the objects.
    int first = -1;
    for (unsigned i = 0; i < mUsed && first < 0; ++i) {
        if (IsEndedAwaitingRelease(static_cast<int>(i))) {
            first = static_cast<int>(i);
        }
    }
    if (first < 0) {
        return;
    }
    // An ended object hears of the ended ones before it (it is still in use when they go), and
    // must have done so before the objects that name it hear of it.
    for (unsigned i = static_cast<unsigned>(first) + 1; i < mUsed; ++i) {
        if (IsEndedAwaitingRelease(static_cast<int>(i))) {
            HearOfEndedObjects(&mElements[i], static_cast<int>(i));
            mElements[i].SyncHolderLinks();
        }
    }
    const int end = static_cast<int>(mUsed);
    for (unsigned i = 0; i < mUsed; ++i) {
        ZSprite& s = mElements[i];
        if (!s.mReleased && !IsEndedAwaitingRelease(static_cast<int>(i))) {
            HearOfEndedObjects(&s, end);
            s.SyncHolderLinks();
        }
    }
    for (unsigned i = static_cast<unsigned>(first); i < mUsed; ++i) {
        if (IsEndedAwaitingRelease(static_cast<int>(i))) {
            mElements[i].cleanup();
            flagForRemoval(static_cast<int>(i));
        }
    }
}

void ZSpriteListManager::SaveTo(ZSpriteListManager& target) const {
    SaveTo(target, nullptr);
}

void ZSpriteListManager::SaveTo(ZSpriteListManager& target, Fletcher32* content) const {
    if (&target == this) {
        if (content != nullptr) {
            AddSavestateContent(content);
        }
        return;
    }
    if (target.mElements.size() < mUsed) {
        target.mElements.resize(mUsed);
    }
    if (content != nullptr) {
        AddContentHead(content);
    }
    ZSpriteListManager* previous = sCurrent;
    sCurrent = &target;
    if (content != nullptr) {
        ZSprite::CopyElementsSummed(mElements.data(), target.mElements.data(), mUsed, content,
                                    &target.mRestContent);
    } else {
        ZSprite::CopyElements(mElements.data(), target.mElements.data(), mUsed);
    }
    sCurrent = previous;
    target.mUsed = mUsed;
    target.mFree = mFree;
    target.mFreeHead = mFreeHead;
    target.mFreeCount = mFreeCount;
    target.mNextGUID = mNextGUID;
    target.mSuperflashIndex = mSuperflashIndex;
}

void ZSpriteListManager::AddContentHead(Fletcher32* content) const {
    const uint32_t head[3] = {mUsed, mNextGUID, static_cast<uint32_t>(mFreeCount)};
    content->Add(head, sizeof head);
}

void ZSpriteListManager::AddRestContent(Fletcher32* content) const {
    for (unsigned i = 0; i < mUsed; ++i) {
        mElements[i].AddSavestateRestContent(content);
    }
}

void ZSpriteListManager::AddSavestateContent(Fletcher32* content) const {
    AddContentHead(content);
    for (unsigned i = 0; i < mUsed; ++i) {
        mElements[i].AddSavestateBlockContent(content);
    }
    AddRestContent(content);
}

void ZSpriteListManager::SaveTo(ZSpriteStorageRecord* record) const {
    VT_ASSERT(record->capacity() == capacity(), record->capacity());
    ZSprite::RecordElements(mElements.data(), mUsed, record);
    record->counters = {mUsed, mFreeHead, mFreeCount, mNextGUID, mSuperflashIndex};
    record->freeQueue.assign(mFree.begin(), mFree.end());
}

void ZSpriteListManager::CleanupAndLoadFrom(const ZSpriteStorageRecord& record) {
    VT_ASSERT(record.capacity() == capacity() && record.size() == record.counters.used,
              record.capacity());
    // The load overwrites every member cleanup sets.
    for (unsigned i = record.counters.used; i < mUsed; ++i) {
        mElements[i].cleanup();
    }
    ZSprite::RestoreElements(record, mElements.data());
    mUsed = record.counters.used;
    mFree.assign(record.freeQueue.begin(), record.freeQueue.end());
    mFreeHead = record.counters.freeHead;
    mFreeCount = record.counters.freeCount;
    mNextGUID = record.counters.nextGUID;
    mSuperflashIndex = record.counters.superflashIndex;
}

void ZSpriteListManager::AddSavestateContent(const ZSpriteStorageRecord& record,
                                             Fletcher32* content) {
    ZSpriteListManager loaded(record.capacity());
    loaded.CleanupAndLoadFrom(record);
    loaded.AddSavestateContent(content);
}
