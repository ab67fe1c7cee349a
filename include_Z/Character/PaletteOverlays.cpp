// Palette's overlay textures: loading them from the game files, uploading the shader-feature
// picture, and the texture and anchor the drawing of fighters asks for.

#include <array>
#include <string>

#include <boost/shared_ptr.hpp>

#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SlotValueOwner.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "system/DJB2Hash.h"
#include "system/ShellDataHooks.h"

#include "morvane/poison_clock.h"

// Shared by all palettes and keyed by texture hash, so effects that use the same hash share one
// texture. The map keeps the textures alive for the raw pointers that GetChowderTexture hands out.
std::map<uint32_t, std::shared_ptr<Texture>> Palette::chowderHashesToTexturesMap;

namespace {
const uint32_t kBlankHash = DJB2Hash("", 5381u);
const uint32_t kOriginHash = DJB2Hash("Origin", 5381u);

// A DDS texture from the game files; none when the file is missing or refused.
std::shared_ptr<Texture> LoadDds(const std::string& path) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return nullptr;
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    auto texture = std::make_shared<Texture>();
    if (!reader || !texture->InitFromDDS(*reader, file->size())) {
        return nullptr;
    }
    texture->mName = path;
    return texture;
}
}  // namespace

void Palette::ClearChowderTextures() {
    chowderHashesToTexturesMap.clear();
}

// Loads textures for all effects of the table, active or not, and returns how many were newly
// added, not how many are available.
int Palette::LoadChowderTextures(int t) {
    const int index = TableIndex(t);
    if (index < 0) {
        return 0;
    }
    int loaded = 0;
    for (const ChowderEffect& effect : mTables[static_cast<size_t>(index)].chowders) {
        // Textures already in the map are not loaded again. A failed load leaves no entry, so the
        // next call tries that file once more.
        if (effect.mTextureHash == kBlankHash ||
            chowderHashesToTexturesMap.count(effect.mTextureHash) != 0) {
            continue;
        }
        // A name that could leave the overlay folder has no path and is never read.
        const std::string path = ChowderTexturePath(effect.mName);
        if (path.empty()) {
            continue;
        }
        if (std::shared_ptr<Texture> texture = LoadDds(path)) {
            chowderHashesToTexturesMap[effect.mTextureHash] = std::move(texture);
            ++loaded;
        }
    }
    return loaded;
}

bool Palette::UpdateShaderFeatureTexture(int t, TiledSprite* sprite, SlotValueHolder* fighter,
                                         uint32_t effectHash) {
    // Built on the stack: this runs for every fighter every drawn frame.
    std::array<uint8_t, kFeatureTextureBytes> picture;
    if (!UpdateShaderFeatureTexture(t, fighter, effectHash, picture.data())) {
        return false;
    }
    // Done only after a change, which spares the file lookups on the other frames.
    LoadChowderTextures(t);
    // The result says that the picture was rebuilt, even when there is no sprite texture to
    // receive it.
    if (sprite != nullptr && sprite->mainTexture) {
        sprite->mainTexture->SetAllPixels(picture.data(), 4, 2, kRows, false);
    }
    return true;
}

Texture* Palette::GetChowderTexture(int t) const {
    const int index = TableIndex(t);
    if (index < 0) {
        return nullptr;
    }
    // Does not use FirstActiveChowder, because an active effect whose texture is not loaded is
    // passed over for the next active one. An active effect without a texture name ends the search
    // instead.
    for (const ChowderEffect& effect : mTables[static_cast<size_t>(index)].chowders) {
        if (!effect.mActive) {
            continue;
        }
        if (effect.mTextureHash == kBlankHash) {
            return nullptr;
        }
        const auto found = chowderHashesToTexturesMap.find(effect.mTextureHash);
        if (found != chowderHashesToTexturesMap.end() && found->second) {
            return found->second.get();
        }
    }
    return nullptr;
}

Vector3 Palette::CalcChowderAnchorPos(int t, int_point_struct position, int vibration,
                                      bool facingRight, const SlotValueHolder* fighter) const {
    const ChowderEffect* effect = FirstActiveChowder(t);
    if (effect == nullptr || effect->mAnchorHash == kBlankHash) {
        return Vector3{0.0f, 0.0f, 0.0f};
    }
    // Vibration shifts x only, against the facing: x 100 with vibration 3 gives 97 facing right
    // and 103 facing left.
    const int x = facingRight ? position.x - vibration : position.x + vibration;
    if (effect->mAnchorHash == kOriginHash) {
        return Vector3{static_cast<float>(x), static_cast<float>(position.y), 0.0f};
    }
    // Without a fighter the point stays zero, so the anchor falls on the shifted position.
    SlotPointI q{};
    if (fighter != nullptr) {
        q = fighter->GetGenericPtRawValue(&effect->mAnchorHash);
    }
    // The point's x is mirrored with the facing: from the values above, q.x 20 gives 117 facing
    // right and 83 facing left. A positive q.y lowers the resulting y.
    const int ax = facingRight ? x + q.x : x - q.x;
    return Vector3{static_cast<float>(ax), static_cast<float>(position.y - q.y), 0.0f};
}
