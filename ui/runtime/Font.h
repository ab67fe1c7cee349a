#pragma once
// One bitmap font of a UI scene: its record in the scene block and the texture ids of its pages,
// which the scene loads. Fonts whose name ends in "_JP" are Japanese variants.
// TODO: this form holds the record and the pages; text layout and drawing come with labels.

#include <cstdint>

#include "ui/runtime/Array.h"

namespace Dodov {

struct FontData;

class Font {
public:
    explicit Font(const FontData* data);
    virtual ~Font();

    const FontData* GetData() const { return mData; }
    const char* GetName() const;
    uint32_t GetID() const;
    bool IsJapanese() const { return mIsJapanese; }
    // Page texture ids in page order (empty when the scene skipped the pages).
    const Array<unsigned>& GetTextures() const { return mTextures; }
    Array<unsigned>& GetTextures() { return mTextures; }

    // True when `name` is at least 3 characters long and ends in "_JP" in any letter case.
    static bool IsJapaneseName(const char* name);

private:
    const FontData* mData;
    Array<unsigned> mTextures;
    bool mIsJapanese;
};

}  // namespace Dodov
