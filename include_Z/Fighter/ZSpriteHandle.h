#pragma once
// A weak reference to a fight object that survives reuse of its storage element: it resolves
// only while the element at its index still has the same id and definition and has not ended.
// Copied by value; owns nothing.

#include <cstdint>
#include <string>

class SpriteData;
class ZSprite;

class ZSpriteHandle final {
public:
    ZSpriteHandle() = default;
    explicit ZSpriteHandle(const ZSprite* s) { SetFrom(s); }

    void Clear();
    // False (and empty) when `s` is not an element of the current object storage.
    bool SetFrom(const ZSprite* s);
    const ZSprite* Get() const;
    // As the const form; a handle that no longer resolves is emptied.
    ZSprite* Get();
    // "NO_SPRITE" when the handle does not resolve, "NO_NAME" for a nameless definition.
    std::string GetSpriteName();

    int32_t mIndex = -1;
    uint32_t mGUID = 0;
    const SpriteData* mData = nullptr;

private:
    ZSprite* Resolve() const;
};
