// The fight's drawing: which compressed pictures are decoded or copied into the atlas this
// frame, the draw list in layer order with parent-relative objects beside their parents, the
// fighters, super shadows and floor shadows into their render groups, the stage, the HUD, and
// the super-shadow and gill-shift timers.
#include "include_Z/Scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/SceneHueShift.h"
#include "include_Z/World/World.h"
#include "render/AtlasOptimizer.h"
#include "render/CompressedImage.h"
#include "render/DebugDraw.h"
#include "render/RenderableBase.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/DJB2Hash.h"
#include "ui/views/manager/UIHandler.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Turns the sprite list into one frame of render groups. Fight_Render leads: it opens an atlas
// frame, plans and queues the pictures, refreshes palettes, collects the draw list, and lets
// objects add themselves to the fighter and floor shadow groups before the stage and HUD follow.
// Atlas workers run alongside, so their finish is awaited before the atlas is unlocked and copied
// to the GPU. Textures, hues, timers and shadow rings live in mDrawing between frames. Without a
// renderer the plan, draw list and HUD state are still worked out, but no sprites are drawn.
constexpr size_t kFighterGroup = 1;
constexpr size_t kFloorShadowGroup = 2;
constexpr size_t kStageGroup = 3;
constexpr int kAtlasRowBlocks = 64;
constexpr int kMaxImageBlocks = 8192;
// Expected in the byte just behind a picture's data in point art; IsPictureResident compares
// against it.
constexpr uint8_t kResidentMarker = 0xBB;
// Palette textures are created and later uploaded with this width and height, so both uses must
// change together.
constexpr int kPaletteTexels = 16;
constexpr int kPaletteRows = 256;
constexpr uint32_t kSpecialCaseDisplayLayer = 0x20000;

uint32_t Hash(const char* text) {
    return DJB2Hash(text, 5381u);
}

// The layer an object is swept with: its parent's for a parent-relative layer (12-19).
int SweepKey(const ZSprite& s) {
    if (s.mDrawLayer >= 12 && s.mDrawLayer <= 19) {
        const ZSprite* parent = s.GetParent();
        // Just one level is looked up: an object on layer 17 with a parent on layer 3 is swept
        // with key 3, and so falls in the back passes.
        return parent != nullptr ? parent->mDrawLayer : s.mDrawLayer;
    }
    return s.mDrawLayer;
}

// An off-point character not holding anyone draws one step further back among layers 1-8.
int EffectiveLayer(const ZSprite& s) {
    const int layer = s.mDrawLayer;
    if (!s.IsOwnLeader() || s.GetHeldVictim() != nullptr || layer < 1 || layer > 8) {
        return layer;
    }
    // Layers 4 and 6 drop by two, to 2 and 4, and the others by one, so 5 also becomes 4 and 1
    // becomes 0. Layer 0 is still reached by the sweep in CollectDrawList.
    if (layer == 4 || layer == 6) {
        return layer - 2;
    }
    return layer - 1;
}

}  // namespace

// A missing picture counts as resident, so a frame without a mask is not held back by it. The
// marker lies one byte past the data: offset 100 with size 50 reads byte 150, which needs at least
// 151 bytes of art.
bool Scene::IsPictureResident(const CompressedImage* image, const uint8_t* art, size_t artSize) {
    if (image == nullptr) {
        return true;
    }
    const int64_t size = image->GetRenderMemTotalSize();
    const int64_t at = static_cast<int64_t>(image->GetRenderMemOffset()) + size;
    if (art == nullptr || image->GetRenderMemOffset() < 0 || size < 0 ||
        at >= static_cast<int64_t>(artSize)) {
        return false;
    }
    return art[at] == kResidentMarker;
}

// Callers rely on this test before they use the object's data pointer.
bool Scene::IsHiddenObject(const ZSprite& s) {
    return s.mEnded || s.mReleased || s.mData == nullptr;
}

// Zero and negative scales both count as not drawable.
bool Scene::IsDrawable(const ZSprite& s) {
    return !IsHiddenObject(s) && s.Slot(XSCALE) > 0.0f && s.Slot(YSCALE) > 0.0f &&
           s.Slot(SKIPPED) == 0.0f;
}

// Gives 0 to 5 for the slot whose character leads the object. An object with no leader, or with
// one outside the slots, gets kNumSlots, the index of the extra palette sprite that the hit spark
// fills.
int Scene::PaletteIndexOf(const ZSprite& s) const {
    const ZSprite* owner = s.GetLeader();
    if (owner == nullptr) {
        return kNumSlots;
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        // Empty slots hold kNone and must be passed over, or a leader's index could be compared
        // with no character at all.
        if (mFight.mCharacters[slot] != ZSprite::kNone &&
            mFight.mCharacters[slot] == owner->mIndex) {
            return slot;
        }
    }
    return kNumSlots;
}

// Runs its work once; both the frame drawing and the palette creation call it, whichever comes
// first.
void Scene::PrepareFightDrawing() {
    if (mDrawing.mFightDrawingReady) {
        return;
    }
    mDrawing.mFightDrawingReady = true;
    // The rings get at least one entry each, and they are sized before the renderer test so they
    // exist without a renderer too.
    for (auto& ring : mDrawing.mSuperShadows) {
        ring.assign(static_cast<size_t>(std::max(ZSprite::NUM_SUPER_SHADOWS, 1)),
                    ZSprite::SuperShadow());
    }
    if (Renderer::Get() == nullptr) {
        // Without a GL context only the atlas buffers exist: the plan still runs, nothing draws.
        mDrawing.mSpriteAtlas.InitBuffers(1024, 2048, 4);
        return;
    }
    mDrawing.mSpriteAtlas.Init(1024, 2048, 4, ZSprite::NUM_SUPER_SHADOWS + 1);
    for (int i = 0; i < kNumPaletteSprites; ++i) {
        // A sprite that already has its texture keeps it.
        if (!mDrawing.mPaletteSprites[i].mainTexture) {
            mDrawing.mPaletteSprites[i].InitAsStatic(kPaletteTexels, kPaletteRows, 4, nullptr);
        }
        if (!mDrawing.mShaderFeatureSprites[i].mainTexture) {
            mDrawing.mShaderFeatureSprites[i].InitAsDynamic(2, kPaletteRows, 4, nullptr);
        }
    }
    for (TiledSprite& sprite : mDrawing.mSuperShadowSprites) {
        if (!sprite.mainTexture) {
            sprite.InitAsStatic(kPaletteTexels, kPaletteRows, 4, nullptr);
        }
    }
}

// The textures must exist before pixels can be uploaded, which is why the preparation comes first.
// Slots without sprite data or a palette are left as they are.
void Scene::CreatePaletteTextures() {
    if (Renderer::Get() == nullptr) {
        return;
    }
    PrepareFightDrawing();
    // One buffer serves both pictures of each slot, so the first is uploaded before the second is
    // generated into it.
    std::vector<uint8_t> picture(Palette::kPaletteTextureBytes);
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        Palette* palette = data != nullptr ? data->GetPalette() : nullptr;
        if (palette == nullptr) {
            continue;
        }
        const int number = data->getPaletteNumber();
        palette->GeneratePaletteTexture(number, false, picture.data());
        mDrawing.mPaletteSprites[slot].mainTexture->SetAllPixels(picture.data(), 4, kPaletteTexels,
                                                                 kPaletteRows, false);
        palette->GeneratePaletteTexture(number, true, picture.data());
        mDrawing.mSuperShadowSprites[slot].mainTexture->SetAllPixels(
            picture.data(), 4, kPaletteTexels, kPaletteRows, false);
        palette->UpdateShaderFeatureTexture(number, &mDrawing.mShaderFeatureSprites[slot], nullptr,
                                            0);
        // The texture shows the palette's own colours: the colour cycling starts from them.
        mDrawing.mPaletteSpriteSource[slot] = data;
        // Source and number are what RefreshPaletteSprite compares, so recording them here spares
        // a rebuild on the next frame.
        mDrawing.mPaletteSpriteNumber[slot] = number;
        mDrawing.mGillShiftHues[slot] = 0;
        mDrawing.mGillShiftTimers[slot] = 0;
    }
}

// Match loading builds the slot textures; this only rebuilds one whose definition or palette
// number has changed since (and the seventh, for the hit spark's objects).
void Scene::RefreshPaletteSprite(int index, const ZSprite& owner) {
    const SpriteData* data = owner.mData;
    const int number = data != nullptr ? data->getPaletteNumber() : 0;
    // Compares the definition's address and the palette number; an owner without a definition
    // changes nothing.
    if (data == nullptr || (mDrawing.mPaletteSpriteSource[index] == data &&
                            mDrawing.mPaletteSpriteNumber[index] == number)) {
        return;
    }
    mDrawing.mPaletteSpriteSource[index] = data;
    mDrawing.mPaletteSpriteNumber[index] = number;
    // A rebuilt slot texture keeps the hue its cycling has reached, while the extra one has no hue
    // entry and uses 0.
    const uint8_t hue = index < kNumSlots ? mDrawing.mGillShiftHues[index] : 0;
    CreateHueShiftedPaletteTexture(&mDrawing.mPaletteSprites[index], data, hue);
}

// Lists each picture needed this frame with how to get it: mode 0 copies last frame's result, mode
// 2 decodes from the picture's own art, and mode 3 decodes from type 1 art at an offset worked out
// here. QueueImages acts on these modes.
void Scene::BuildImageRenderPlan(ImageRenderPlan* plan, bool* coversStage) const {
    plan->clear();
    *coversStage = false;
    const uint32_t screenEffects = Hash("screen_effects");
    // Relies on the atlas having already started the new frame, so that the counter minus one
    // names the previous one.
    const int previousFrame = mDrawing.mSpriteAtlas.GetFrameCounter() - 1;
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        const ZSprite& s = mZSpriteList[i];
        if (!IsDrawable(s)) {
            continue;
        }
        // Objects showing such an effect add no pictures to the plan. One screen effect at scale
        // 350 by 350 with a frame of 0 or more hides the stage completely, which lets the caller
        // skip drawing it.
        const uint32_t fx = static_cast<uint32_t>(s.SlotInt(FX32));
        if (fx != 0) {
            if (fx == screenEffects && s.Slot(FX32FRAME) >= 0.0f && s.Slot(XSCALE) == 350.0f &&
                s.Slot(YSCALE) == 350.0f) {
                *coversStage = true;
            }
            continue;
        }
        const AniFrame* frame = s.getCurrentAniFrame();
        if (frame == nullptr) {
            continue;
        }
        const SpriteData* data = s.mData;
        const int picType = s.GetCurrentAFPicType();
        CompressedImage* p0 = frame->GetPic(0);
        CompressedImage* m0 = frame->GetMaskedPic(0);
        CompressedImage* p = frame->GetPic(picType);
        CompressedImage* m = frame->GetMaskedPic(picType);
        // The last point character frame has its pictures in type 1 art, so it skips the residency
        // test below.
        const bool lastPointFrame = frame == data->GetLastPointCharAniFrame() &&
                                    data->GetArtMemory(ArtMemoryType::kType1) != nullptr;
        const int artType = frame->GetArtMemoryType();
        if (artType == static_cast<int>(ArtMemoryType::kPointChar) && !lastPointFrame) {
            const auto* art =
                static_cast<const uint8_t*>(data->GetArtMemory(ArtMemoryType::kPointChar));
            const size_t artSize = data->GetArtMemorySize(ArtMemoryType::kPointChar);
            if (!IsPictureResident(p0, art, artSize) || !IsPictureResident(m0, art, artSize) ||
                !IsPictureResident(p, art, artSize) || !IsPictureResident(m, art, artSize)) {
                // Picture 4 replaces type 1 and picture 6 the other types, decoded from the 8-bit
                // art. If there is none, the object adds nothing to the plan.
                CompressedImage* fallback = frame->GetPic(picType == 1 ? 4 : 6);
                if (fallback != nullptr) {
                    imgRenderInfo_struct info;
                    info.mode = 2;
                    info.definition = data;
                    info.picType = picType;
                    info.artMemoryType = static_cast<int>(ArtMemoryType::k8Bit);
                    plan->emplace_back(fallback, info);
                }
                continue;
            }
        }
        // The test for 0 or more matters on early frames: with the counter at 0 the previous frame
        // is -1, and a negative last frame would otherwise pass as a match.
        const auto decodedLastFrame = [&](const CompressedImage* image) {
            return image->GetLastQueuedFrame() >= 0 && image->GetLastQueuedFrame() == previousFrame;
        };
        // A frame without a type-0 picture still schedules its own pictures from a fresh entry.
        imgRenderInfo_struct base;
        base.definition = data;
        base.picType = picType;
        base.artMemoryType = artType;
        if (lastPointFrame) {
            base.mode = 3;
            base.offset = 0;
        } else {
            base.mode = (p0 != nullptr && decodedLastFrame(p0)) ? 0 : 2;
        }
        const auto enter = [&](CompressedImage* image, const imgRenderInfo_struct& info) {
            if (image != nullptr) {
                plan->emplace_back(image, info);
            }
        };
        const auto size = [](const CompressedImage* image) {
            return image != nullptr ? static_cast<int>(image->GetRenderMemTotalSize()) : 0;
        };
        enter(p0, base);
        imgRenderInfo_struct m0Info = base;
        // In type 1 art the pictures lie one behind another, so each offset is the sum of the
        // sizes before it. With sizes 100 and 20 for type 0 and its mask, the mask starts at 100
        // and the type 1 picture at 120.
        if (m0Info.mode == 3) {
            m0Info.offset += size(p0);
        }
        enter(m0, m0Info);
        imgRenderInfo_struct pInfo = base;
        // The picture's own history decides here, since the type 0 picture may have been decoded
        // last frame while this one was not.
        if (pInfo.mode == 0 || (pInfo.mode == 2 && !lastPointFrame)) {
            pInfo.mode = (p != nullptr && decodedLastFrame(p)) ? 0 : 2;
        } else if (pInfo.mode == 3) {
            pInfo.offset += size(p0) + size(m0);
            // Other types lie behind the type 1 pair: if that pair takes 50 and 10 bytes, a
            // picture of another type starts at 180 instead of 120.
            if (p != frame->GetPic(1)) {
                pInfo.offset += size(frame->GetPic(1)) + size(frame->GetMaskedPic(1));
            }
        }
        enter(p, pInfo);
        imgRenderInfo_struct mInfo = pInfo;
        if (mInfo.mode == 3) {
            mInfo.offset += size(p);
        } else if (m != nullptr) {
            // The mask is judged by its own last frame too, and without a mask the copied mode has
            // no effect, as nothing is entered.
            mInfo.mode = decodedLastFrame(m) ? 0 : 2;
        }
        enter(m, mInfo);
    }
    // A picture shown by several objects is planned once, as the first of them asked.
    std::stable_sort(plan->begin(), plan->end(), [](const auto& a, const auto& b) {
        return std::less<const CompressedImage*>()(a.first, b.first);
    });
    plan->erase(std::unique(plan->begin(), plan->end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                plan->end());
}

// Hands decodes to the atlas first and copies from the previous frame second, finding the source
// bytes for each picture on the way.
void Scene::QueueImages(const ImageRenderPlan& plan) {
    // Pictures that hold their own streams are decoded from one contiguous copy of them, made
    // before anything is queued so the copy never moves while the workers read it.
    size_t held = 0;
    for (const auto& entry : plan) {
        if (entry.first->HoldsStreams()) {
            for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
                held += entry.first->GetStream(i).size();
            }
        }
    }
    // The buffer grows when needed and is not shrunk, so later frames can reuse its space.
    if (mDrawing.mHeldStreamBytes.size() < held) {
        mDrawing.mHeldStreamBytes.resize(held);
    }
    size_t filled = 0;
    for (const auto& entry : plan) {
        if (!entry.first->HoldsStreams()) {
            continue;
        }
        // The streams of one picture are laid end to end, so a single start address is enough to
        // pass on.
        for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
            const std::vector<uint8_t>& stream = entry.first->GetStream(i);
            std::copy(stream.begin(), stream.end(), mDrawing.mHeldStreamBytes.begin() + filled);
            filled += stream.size();
        }
    }
    // Pass 0 takes modes 2 and 3, pass 1 takes the rest.
    for (int pass = 0; pass < 2; ++pass) {
        // Held streams lie in plan order, so each pass finds them by the same running place.
        size_t cursor = 0;
        for (const auto& entry : plan) {
            CompressedImage* image = entry.first;
            const imgRenderInfo_struct& info = entry.second;
            const bool decode = info.mode == 2 || info.mode == 3;
            const uint8_t* data = nullptr;
            // The cursor must move on before the pass test below, as a picture left to the other
            // pass still takes up its bytes in the buffer.
            if (image->HoldsStreams()) {
                data = mDrawing.mHeldStreamBytes.data() + cursor;
                for (int i = 0; i < CompressedImage::kNumStreams; ++i) {
                    cursor += image->GetStream(i).size();
                }
            }
            if ((pass == 0) != decode) {
                continue;
            }
            // A picture that holds no streams and has no size keeps a null source and is passed
            // over further down.
            if (!image->HoldsStreams() && image->GetRenderMemTotalSize() > 0) {
                const ArtMemoryType type = info.mode == 3
                                               ? ArtMemoryType::kType1
                                               : static_cast<ArtMemoryType>(info.artMemoryType);
                const auto* art = static_cast<const uint8_t*>(info.definition->GetArtMemory(type));
                const size_t artSize = info.definition->GetArtMemorySize(type);
                // The streams must lie inside the block; point art names its place by the plan.
                const int64_t offset = info.mode == 3
                                           ? info.offset
                                           : static_cast<int64_t>(image->GetRenderMemOffset());
                if (art == nullptr) {
                    continue;
                }
                // An offset of 900 with a size of 200 in a block of 1000 bytes would end at 1100,
                // so that picture is reported as damaged and left out of this frame.
                if (offset < 0 ||
                    offset + image->GetRenderMemTotalSize() > static_cast<int64_t>(artSize)) {
                    image->ReportDamaged();
                    continue;
                }
                data = art + offset;
            }
            if (data == nullptr) {
                continue;
            }
            if (decode) {
                // The source bytes must stay where they are until Fight_Render has waited for the
                // workers.
                image->AddToThreadQueue(&mDrawing.mSpriteAtlas, kMaxImageBlocks, data);
            } else {
                image->CopyFromPreviousFrame(&mDrawing.mSpriteAtlas, kMaxImageBlocks, data);
            }
        }
    }
}

// Inserts an object on layer 12 or above next to its parent and returns its place, or -1 when it
// cannot be placed. The three lists run in parallel and hold count valid entries.
int Scene::RenderHelper_ParentRelative(ZSprite* obj, std::vector<ZSprite*>& objects,
                                       std::vector<TiledSprite*>& paletteSprites,
                                       std::vector<TiledSprite*>& featureSprites, int& count) {
    if (obj == nullptr || IsHiddenObject(*obj) || obj->mDrawLayer < 12 ||
        obj->Slot(XSCALE) <= 0.0f || obj->Slot(YSCALE) <= 0.0f || obj->Slot(SKIPPED) != 0.0f) {
        return -1;
    }
    ZSprite* parent = obj->GetParent();
    if (parent == nullptr || parent == obj) {
        return -1;
    }
    int parentIndex = -1;
    // An object may already be in the list because one of its children asked for it first; its
    // present place is then returned. The same walk notes where the parent is.
    for (int i = 0; i < count; ++i) {
        if (objects[i] == obj) {
            return i;
        }
        if (parentIndex < 0 && objects[i] == parent) {
            parentIndex = i;
        }
    }
    // A parent that is itself parent-relative is placed first. One on an ordinary layer that the
    // sweep did not take returns -1, and its child then stays out as well.
    if (parentIndex < 0) {
        parentIndex =
            RenderHelper_ParentRelative(parent, objects, paletteSprites, featureSprites, count);
        if (parentIndex < 0) {
            return -1;
        }
    }
    if (count >= static_cast<int>(objects.size())) {
        return -1;
    }
    const int layer = obj->mDrawLayer;
    int at;
    // Layers 12 to 15 go behind the parent in the list, past siblings with a higher layer: a
    // parent followed by a 15 gets a new 13 after that 15.
    if (layer <= 15) {
        at = parentIndex + 1;
        while (at < count && objects[at]->GetParent() == parent &&
               objects[at]->mDrawLayer > layer) {
            ++at;
        }
    } else {
        // Layers from 16 up go ahead of the parent, and before siblings with a lower layer: an 18
        // lands ahead of a 16, which stays ahead of the parent. Children on ordinary layers are
        // not stepped over.
        at = parentIndex;
        while (at > 0 && objects[at - 1]->GetParent() == parent &&
               objects[at - 1]->mDrawLayer >= 12 && objects[at - 1]->mDrawLayer < layer) {
            --at;
        }
    }
    // Moves from the end toward the gap, so no entry is overwritten before it has been copied.
    for (int i = count; i > at; --i) {
        objects[i] = objects[i - 1];
        paletteSprites[i] = paletteSprites[i - 1];
        featureSprites[i] = featureSprites[i - 1];
    }
    objects[at] = obj;
    // The child uses its parent's palette and features. An insertion at or before the parent has
    // pushed the parent one place on: with the parent at 5 and the child put at 5, the parent's
    // entry is read from 6.
    paletteSprites[at] = paletteSprites[at <= parentIndex ? parentIndex + 1 : parentIndex];
    featureSprites[at] = featureSprites[at <= parentIndex ? parentIndex + 1 : parentIndex];
    ++count;
    return at;
}

// Builds the drawing order from layer 11 down to 0, then adds the parent-relative objects. Within
// a layer come ordinary objects of point characters or of no player, their special display
// objects, living off-point characters' objects, and last those tagged as dead.
void Scene::CollectDrawList(DrawList* list) {
    const unsigned n = mZSpriteList.size();
    list->objects.assign(n, nullptr);
    list->paletteSprites.assign(n, nullptr);
    list->featureSprites.assign(n, nullptr);
    list->count = 0;
    const uint32_t ignoreAssistOrder = Hash("IgnoreAssistRenderingOrderRules");
    const uint32_t dead = Hash("Dead");
    const auto add = [&](ZSprite* s) {
        const int index = PaletteIndexOf(*s);
        list->objects[list->count] = s;
        list->paletteSprites[list->count] = &mDrawing.mPaletteSprites[index];
        list->featureSprites[list->count] = &mDrawing.mShaderFeatureSprites[index];
        ++list->count;
    };
    for (int layer = 11; layer >= 0; --layer) {
        for (int pass = 0; pass < 4; ++pass) {
            // Each pass walks the sprite list from its end, so among equals the later entry comes
            // first.
            for (unsigned k = n; k-- > 0;) {
                ZSprite& s = mZSpriteList[k];
                if (!IsDrawable(s)) {
                    continue;
                }
                const ZSprite* owner = s.GetLeader() != nullptr ? s.GetLeader() : &s;
                const bool ignores = s.CurrentStateHasTag(ignoreAssistOrder);
                // The tag on the object's own state lets an off-point character's object be
                // ordered as if it belonged to the point.
                const bool pointOrNone =
                    owner->Slot(PLAYERNUM) == 0.0f || owner->Slot(ISPOINT) > 0.0f || ignores;
                const bool ownOwner = owner == &s;
                const bool special = (s.SlotInt(INTERACT) & kSpecialCaseDisplayLayer) != 0;
                bool take = false;
                // The first two passes split on the special flag and the last two on the dead tag,
                // so an object is taken at most once and the lists, sized to the sprite count,
                // cannot overflow.
                if (pass == 0) {
                    take = pointOrNone && s.mDrawLayer == layer && (ownOwner || !special);
                } else if (pass == 1) {
                    take = pointOrNone && s.mDrawLayer == layer && !ownOwner && special;
                } else {
                    const bool isDead = s.CurrentStateHasTag(dead);
                    take = !pointOrNone && EffectiveLayer(s) == layer &&
                           (pass == 2 ? !isDead : isDead);
                }
                if (take) {
                    add(&s);
                }
            }
        }
    }
    // Follows the layer sweep because the parents must have their places before children can be
    // put beside them.
    for (unsigned k = n; k-- > 0;) {
        ZSprite& s = mZSpriteList[k];
        if (!IsHiddenObject(s)) {
            RenderHelper_ParentRelative(&s, list->objects, list->paletteSprites,
                                        list->featureSprites, list->count);
        }
    }
}

// The last handler is told just when the type really changes, so calling this in each frame costs
// little.
void Scene::UpdateHUDDisplayType(int wanted) {
    if (mHud.displayType == wanted) {
        return;
    }
    mHud.displayType = wanted;
    if (mUI.NumHandlers() > 0) {
        if (UIHandler* top = mUI.GetHandler(mUI.NumHandlers() - 1)) {
            top->ApplyDisplayType();
        }
    }
}

void Scene::AdvanceSuperShadowsAndGillShift() {
    Texture* kept = nullptr;
    // With a spacing of 4, the atlas texture is kept on every fourth call. On the calls between,
    // the characters receive null and have no new picture to remember.
    if (++mDrawing.mSuperShadowSpacingCounter >= ZSprite::SUPER_SHADOW_SPACING) {
        mDrawing.mSuperShadowSpacingCounter = 0;
        kept = mDrawing.mSpriteAtlas.GetGPUTexture();
        mDrawing.mSpriteAtlas.SaveCurrentGPUTexture();
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const ZSprite* c = GetCharacter(slot);
        if (c == nullptr) {
            continue;
        }
        c->UpdateSuperShadows(kept, mDrawing.mSuperShadows[slot],
                              mDrawing.mSuperShadowCounters[slot]);
        const Palette::GillPaletteShiftInfo* gill =
            c->mData != nullptr ? c->mData->GetCurrentPaletteGillShiftInfo() : nullptr;
        if (gill == nullptr || gill->a == 0 || gill->b == 0) {
            continue;
        }
        // The timer counts calls up to gill->b and then adds gill->a to the hue. With 5 and 3 the
        // hue grows by 5 on every third call; being a byte, it wraps, so 254 becomes 3.
        if (++mDrawing.mGillShiftTimers[slot] >= gill->b) {
            mDrawing.mGillShiftTimers[slot] = 0;
            mDrawing.mGillShiftHues[slot] =
                static_cast<uint8_t>(mDrawing.mGillShiftHues[slot] + gill->a);
            // The hue moves on even while shifting is disabled, so enabling it again continues
            // from the current value.
            if (!mDrawing.mDisablePaletteHueShift) {
                CreateHueShiftedPaletteTexture(&mDrawing.mPaletteSprites[slot], c->mData,
                                               mDrawing.mGillShiftHues[slot]);
            }
        }
    }
}

// Does nothing without a sprite render list. The steps between locking and unlocking the atlas
// share its memory with the workers, so their order must be kept.
void Scene::Fight_Render() {
    if (!mSpriteRenderList) {
        return;
    }
    PrepareFightDrawing();
    const bool canDraw = Renderer::Get() != nullptr;

    mDrawing.mSpriteAtlas.StartNewFrame();
    mDrawing.mSpriteAtlas.LockSysTex();
    uint8_t* locked = mDrawing.mSpriteAtlas.GetLockedMemWriteOnlyNoOverwrite();
    if (locked != nullptr) {
        // The three workers share the same locked memory, each starting one byte apart from the
        // next.
        AtlasOptimizer::SetThreadsInfo(0, locked + 2, kAtlasRowBlocks);
        AtlasOptimizer::SetThreadsInfo(1, locked + 1, kAtlasRowBlocks);
        AtlasOptimizer::SetThreadsInfo(2, locked + 0, kAtlasRowBlocks);
    }
    bool coversStage = false;
    BuildImageRenderPlan(&mDrawing.mImagePlan, &coversStage);
    QueueImages(mDrawing.mImagePlan);

    RenderGroup& fighters = mRenderGroups[kFighterGroup];
    RenderGroup& floorShadows = mRenderGroups[kFloorShadowGroup];
    RenderGroup& stage = mRenderGroups[kStageGroup];
    // The groups still hold last frame's renderables, and the sprite list is rewound below so that
    // its entries are used again.
    for (RenderGroup* g : {&fighters, &floorShadows, &stage}) {
        g->renderables.clear();
        g->SetRenderTarget(nullptr);
    }
    mSpriteRenderList->nextSprite = 0;
    fighters.camera = mCameras[0].get();
    floorShadows.camera = mCameras[0].get();
    // The colour is kept because this group is added after the stage, while the depth is cleared
    // for what follows.
    floorShadows.clearColor = false;
    floorShadows.clearDepth = true;
    floorShadows.clearDepthValue = 700.0f;

    // Palettes and shader features of the six slot characters' own objects.
    for (unsigned k = mZSpriteList.size(); k-- > 0;) {
        ZSprite& s = mZSpriteList[k];
        // An object that is its own parent stands for itself; effects and other children are
        // passed over here.
        if (IsHiddenObject(s) || s.GetParent() != &s) {
            continue;
        }
        const int index = PaletteIndexOf(s);
        // Leaving here also ensures that the leader used below is not null, since an object
        // without one gets kNumSlots.
        if (index >= kNumSlots) {
            continue;
        }
        if (canDraw) {
            RefreshPaletteSprite(index, *s.GetLeader());
        }
        Palette* palette = s.mData->GetPalette();
        if (canDraw && palette != nullptr && mDrawing.mShaderFeatureSprites[index].mainTexture) {
            // The effect the object shows marks its mask bands; the masked layer's effect is the
            // one that has them.
            uint32_t plainEffect = 0;
            uint32_t maskedEffect = 0;
            int plainSlot = 0;
            int maskedSlot = 0;
            s.GetActivePalFXInfo(plainEffect, plainSlot, maskedEffect, maskedSlot);
            palette->UpdateShaderFeatureTexture(s.GetCurrentPaletteNumber() - 1,
                                                &mDrawing.mShaderFeatureSprites[index], &s.mSlots,
                                                maskedEffect != 0 ? maskedEffect : plainEffect);
        }
    }
    // Fills the extra palette sprite used for objects that belong to no slot character.
    if (canDraw && mHitsparkZSprite) {
        RefreshPaletteSprite(kNumSlots, *mHitsparkZSprite);
    }

    DrawList list;
    CollectDrawList(&list);
    const float a = Effect(FX_SUPER_FLASH_DARKEN);
    const float b = Effect(FX_SUPER_SHADOW_AMOUNT);
    const float c = Effect(FX_SUPER_FLASH_LENGTH);
    // With a darkening of 0.5, a shadow amount of 1 and a length of -12.7, this gives 0.5, 0.275
    // and 12.
    Vector3 effect{(1.0f - a) * b, a * 0.55f, static_cast<float>(std::trunc(std::fabs(c)))};

    bool hideHUD = false;
    if (canDraw) {
        // The passes are front plain, front masked, back plain and back masked, where a key above
        // 3 means front. Masked passes walk the list backwards.
        for (int pass = 0; pass < 4; ++pass) {
            const bool front = pass < 2;
            const bool masked = pass % 2 == 1;
            for (int j = 0; j < list.count; ++j) {
                const int i = masked ? list.count - 1 - j : j;
                ZSprite* s = list.objects[i];
                const int key = SweepKey(*s);
                if (IsHiddenObject(*s) || (key > 3) != front) {
                    continue;
                }
                // The first pass meets each front object once, so it is enough to look for keys 9
                // to 11 there.
                if (pass == 0 && key >= 9 && key <= 11) {
                    hideHUD = true;
                }
                s->RenderCurrentFrame(list.paletteSprites[i], list.featureSprites[i],
                                      *mSpriteRenderList, &mDrawing.mSpriteAtlas, &fighters,
                                      "PaletteGradient", masked, &effect);
            }
        }
        // The first pass follows the player order, and the second goes through it backwards with
        // the last flag set, as the masked passes above do.
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j < kNumSlots; ++j) {
                const int position = pass == 0 ? j : kNumSlots - 1 - j;
                const int slot = mFight.mPlayerOrder[position];
                const ZSprite* character = GetCharacter(slot);
                if (character == nullptr || slot < 0 || slot >= kNumSlots) {
                    continue;
                }
                character->RenderSuperShadows(
                    &mDrawing.mSuperShadowSprites[slot], *mSpriteRenderList, &fighters,
                    mDrawing.mSuperShadows[slot], mDrawing.mSuperShadowCounters[slot], pass == 1,
                    &effect);
            }
        }
        for (int i = 0; i < list.count; ++i) {
            if (!IsHiddenObject(*list.objects[i])) {
                list.objects[i]->RenderFloorShadow(list.paletteSprites[i], *mSpriteRenderList,
                                                   &mDrawing.mSpriteAtlas, &floorShadows);
            }
        }
    } else {
        // Without drawing, the HUD decision is still made from the same keys, so its state does
        // not depend on a renderer being present.
        for (int i = 0; i < list.count; ++i) {
            const int key = SweepKey(*list.objects[i]);
            hideHUD = hideHUD || (!IsHiddenObject(*list.objects[i]) && key >= 9 && key <= 11);
        }
    }

    World* world = mWorlds.mWorld.get();
    if (world != nullptr) {
        // The lights are rebuilt from the objects in each frame; without the reset, those of
        // earlier frames would pile up.
        world->ResetPtLights();
        for (unsigned k = 0; k < mZSpriteList.size(); ++k) {
            if (!IsHiddenObject(mZSpriteList[k])) {
                mZSpriteList[k].AddLightsToWorld();
            }
        }
    }
    // Switches between types 0 and 1 alone, so the types 2 and 3 that a fight file can set are
    // left as they are. A covered stage is not drawn at all.
    if (coversStage) {
        if (mHud.displayType == 0) {
            UpdateHUDDisplayType(1);
        }
    } else {
        if (world != nullptr && canDraw) {
            world->Render(&stage);
        }
        if (mHud.displayType == 0 && hideHUD) {
            UpdateHUDDisplayType(1);
        } else if (mHud.displayType == 1 && !hideHUD) {
            UpdateHUDDisplayType(0);
        }
    }

    HUD_Render();

    // The stage takes the full darkening where the fighters take 0.55 of it. With 0.5 the second
    // value is 0.5 here and 0.275 there.
    const Vector3 stageEffect{(1.0f - a) * b, a, effect.z};
    for (RenderableBase* r : stage.renderables) {
        r->SetSuperFlashValues(stageEffect);
    }
    if (Renderer* renderer = Renderer::Get()) {
        // The stage goes in first, then the floor shadows, then the fighters.
        renderer->AddRenderGroup(&stage);
        renderer->AddRenderGroup(&floorShadows);
        renderer->AddRenderGroup(&fighters);
    }
    // The workers write into the locked atlas and read the held streams, so they must be done
    // before the memory is released and the changed parts go to the GPU.
    AtlasOptimizer::WaitForProcessingFinished();
    mDrawing.mSpriteAtlas.UnlockSysTex();
    mDrawing.mSpriteAtlas.CopyDirtyToGPU();
    // A pause stops both the shadow trail and the hue cycling. The step comes after the upload, so
    // a texture kept for shadows already has this frame's pictures.
    if (!mPaused) {
        AdvanceSuperShadowsAndGillShift();
    }
}

void Scene::BetweenRounds_Render() {
    Fight_Render();
    // The fade is added after the fight has been drawn, covering it in opaque black.
    DebugDraw::DrawScreenFade(1.0f, Color32BGRA(0, 0, 0, 255), 0);
    DebugDraw::UpdateRenderables(mCameras[0].get());
}

void Scene::CharSelect_Render() {
    mCharSelect.Render();
    DebugDraw::UpdateRenderables();
}

// Goes from a place in the player order to a character slot: if place 3 holds slot 4, the palette
// of slot 4 is returned. Both numbers are checked before use, and the result is null as well when
// that slot has no texture yet.
Texture* Scene::GetPaletteTextureByPlayerNum(int position) const {
    if (position < 0 || position >= kNumSlots || mFight.mPlayerOrder[position] < 0 ||
        mFight.mPlayerOrder[position] >= kNumSlots) {
        return nullptr;
    }
    return mDrawing.mPaletteSprites[mFight.mPlayerOrder[position]].mainTexture.get();
}

// Finds the slot through the player order in the same way, so the card follows a character when
// the order changes.
Texture* Scene::GetSuperflashCardTextureByPlayerNum(int position) const {
    if (position < 0 || position >= kNumSlots || mFight.mPlayerOrder[position] < 0 ||
        mFight.mPlayerOrder[position] >= kNumSlots) {
        return nullptr;
    }
    return mDrawing.mSuperflashCardSprites[mFight.mPlayerOrder[position]].mainTexture.get();
}

// The returned pointer is borrowed; the slot's sprite keeps the texture.
Texture* Scene::GetDeathCardTextureByPlayerNum(int position) const {
    if (position < 0 || position >= kNumSlots || mFight.mPlayerOrder[position] < 0 ||
        mFight.mPlayerOrder[position] >= kNumSlots) {
        return nullptr;
    }
    return mDrawing.mDeathCardSprites[mFight.mPlayerOrder[position]].mainTexture.get();
}

// Each slot has portraits 0 to 2, and a number outside that range gives null like a bad position
// does.
Texture* Scene::GetHUDPortraitTextureByPlayerNum(int position, int which) const {
    if (position < 0 || position >= kNumSlots || which < 0 || which > 2 ||
        mFight.mPlayerOrder[position] < 0 || mFight.mPlayerOrder[position] >= kNumSlots) {
        return nullptr;
    }
    return mHUDPortraitSprites[mFight.mPlayerOrder[position]][which].mainTexture.get();
}
