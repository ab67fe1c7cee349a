#pragma once
// The fight's object storage: a fixed number of ZSprite elements reserved for the whole fight, so
// that no element ever moves. requestZSprite reuses a freed element (the one freed longest ago
// first) or takes the next unused one; a full storage hands out none. Besides the elements it holds
// the id counter and the super-flash index counter, so that copying one storage onto another
// (SaveTo / LoadFrom) is a whole savestate of the fight's objects. The running fight installs its
// storage as the current one; objects resolve their links through it. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Fighter/ZSprite.h"

class Fletcher32;
class SpriteData;
class ZSpriteStorageRecord;

class ZSpriteListManager final {
public:
    static constexpr int kDefaultCapacity = 220;

    explicit ZSpriteListManager(int capacity = kDefaultCapacity);
    ~ZSpriteListManager();
    ZSpriteListManager(const ZSpriteListManager&) = delete;
    ZSpriteListManager& operator=(const ZSpriteListManager&) = delete;

    // Elements handed out so far, released ones included.
    unsigned size() const { return mUsed; }
    int capacity() const { return static_cast<int>(mElements.size()); }
    ZSprite& operator[](unsigned i) { return mElements[i]; }
    const ZSprite& operator[](unsigned i) const { return mElements[i]; }
    // The element at `i` when it has been handed out; none otherwise.
    ZSprite* At(ZSprite::Index i) {
        return i >= 0 && static_cast<unsigned>(i) < mUsed ? &mElements[static_cast<size_t>(i)]
                                                          : nullptr;
    }
    // An element bound to `data` with a new id; the caller runs initZMotionList and restart.
    // None when every element is in use.
    ZSprite* requestZSprite(SpriteData* data);
    // Stores a copy of an object built elsewhere (it keeps its id) in a freed or the next unused
    // element; none when every element is in use.
    ZSprite* putInList(const ZSprite& object);
    ZSprite* putInList(const ZSprite* object) {
        return object != nullptr ? putInList(*object) : nullptr;
    }
    // Queues element `index` for reuse; the object stays as it is until it is reused. An index
    // never handed out or already queued is ignored, so no element is handed out twice.
    void flagForRemoval(int index);
    // Ends every object: no element is handed out any more and nothing is queued.
    void clear();
    // Cleans up every handed-out element in place (ids 0).
    void cleanupAllSprites();
    void prePopulateList() {}
    // Elements queued for reuse.
    int FreeCount() const { return mFreeCount; }
    // Creation order for sorting object pointers: live objects (id not 0) by ascending id, then
    // dead ones, then null. Inline: every fight frame sorts its objects with it.
    static bool SortZSpritePtrsByGUID(const ZSprite* a, const ZSprite* b) {
        if (a == nullptr || b == nullptr) {
            return a != nullptr && b == nullptr;
        }
        if (a->mGUID == 0 || b->mGUID == 0) {
            return a->mGUID != 0 && b->mGUID == 0;
        }
        return a->mGUID < b->mGUID;
    }
    // Releases every ended object: the others forget it, it is cleaned up and its element is
    // free again.
    void ReleaseEndedObjects();
    void Release(ZSprite* s);

    // The next object id: never 0, wrapping from the largest u32 to 1.
    uint32_t TakeNextGUID();
    uint32_t mNextGUID = 1;
    // Super-flash bit index, cycling 0..7.
    int GetNextSuperflashIndex();

    // Copies every element and counter onto `target` (same capacity); allocates nothing once
    // the target's input histories have their size.
    void SaveTo(ZSpriteListManager& target) const;
    // SaveTo that adds this storage's savestate content to `content`: the element count, id
    // counter and free count, each element's block summed as it is copied, then each element's
    // rest (ZSprite's two content parts). The target keeps room for the rest's bytes.
    void SaveTo(ZSpriteListManager& target, Fletcher32* content) const;
    // The same content, without a copy.
    void AddSavestateContent(Fletcher32* content) const;
    void LoadFrom(const ZSpriteListManager& source) { source.SaveTo(*this); }
    // A savestate's load: leaves every element as cleanupAllSprites followed by LoadFrom would,
    // but cleans up only the elements the source does not overwrite, so the input histories the
    // copy refills keep their room.
    void CleanupAndLoadFrom(const ZSpriteListManager& source);
    // The same copy and load through a compact record (a savestate's): the record holds what
    // SaveTo would have copied, in far fewer bytes when many objects are alike. The record's
    // capacity must be this storage's.
    void SaveTo(ZSpriteStorageRecord* record) const;
    void CleanupAndLoadFrom(const ZSpriteStorageRecord& record);
    // The content AddSavestateContent gives for the storage the record was filled from; it is
    // loaded into a storage made for the purpose (so it allocates).
    static void AddSavestateContent(const ZSpriteStorageRecord& record, Fletcher32* content);

    static void Install(ZSpriteListManager* list);
    // Inline: every link between objects goes through these two.
    static ZSpriteListManager* Current() { return sCurrent; }

private:
    static inline ZSpriteListManager* sCurrent = nullptr;
    std::vector<ZSprite> mElements;
    unsigned mUsed = 0;
    ZSprite::Index TakeFreeIndex();
    // Element `i` is handed out, ended and not yet released.
    bool IsEndedAwaitingRelease(int i) const;
    // `s` hears, in element order, of the ended objects below element `below` that its links name.
    void HearOfEndedObjects(ZSprite* s, int below);
    // The next element to hand out, cleaned up when it is reused; none when the storage is full.
    ZSprite* TakeElement(bool* reused);
    void ResetElement(ZSprite::Index i);
    void AddContentHead(Fletcher32* content) const;
    void AddRestContent(Fletcher32* content) const;
    // Queue of freed elements as a ring over room for every element: taken at the front, added
    // at the back, and copying it into a savestate allocates nothing.
    std::vector<ZSprite::Index> mFree;
    int mFreeHead = 0;
    int mFreeCount = 0;
    int mSuperflashIndex = 0;
    // The elements' rest content of the last summed copy onto this storage, written out to be
    // summed in one piece; kept, so that later copies allocate nothing.
    std::vector<uint8_t> mRestContent;
};
