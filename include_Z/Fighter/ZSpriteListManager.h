#pragma once
// The fight's object storage: a fixed number of ZSprite elements reserved for the whole fight, so
// that no element ever moves. requestZSprite reuses a released element or takes the next unused
// one; a full storage hands out none. Besides the elements it holds the id counter and the
// super-flash index counter, so that copying one storage onto another (SaveTo / LoadFrom) is a
// whole savestate of the fight's objects. The running fight installs its storage as the current
// one; objects resolve their links through it. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "include_Z/Fighter/ZSprite.h"

class SpriteData;

class ZSpriteListManager final {
public:
    static constexpr int kDefaultCapacity = 160;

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
    ZSprite* At(ZSprite::Index i);
    // An element bound to `data` with a new id; the caller runs initZMotionList and restart.
    // None when every element is in use.
    ZSprite* requestZSprite(SpriteData* data);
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
    void LoadFrom(const ZSpriteListManager& source) { source.SaveTo(*this); }

    static void Install(ZSpriteListManager* list);
    static ZSpriteListManager* Current();

private:
    std::vector<ZSprite> mElements;
    unsigned mUsed = 0;
    std::vector<ZSprite::Index> mFree;
    int mSuperflashIndex = 0;
};
