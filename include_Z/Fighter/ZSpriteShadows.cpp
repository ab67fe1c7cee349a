// A fight object's companions when drawn: the floor shadow of its current pictures, the fading
// trail of earlier poses (super shadows) that the scene keeps per fighter slot, and its point
// light. Drawing reads the object and never changes it.
#include <algorithm>
#include <vector>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/FighterWorldHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteDraw.h"
#include "render/CompressedImage.h"
#include "render/PairedTiledSprite.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

int32_t ZSprite::NUM_SUPER_SHADOWS = 1;
int32_t ZSprite::SUPER_SHADOW_SPACING = 14;

namespace {
constexpr int kSlotSuperShadows = 72;
constexpr int kSlotLightR = 99;
constexpr int kSlotLightG = 100;
constexpr int kSlotLightB = 101;
constexpr int kSlotLightX = 104;
constexpr int kSlotLightY = 105;
constexpr int kSlotLightZ = 106;
// Below this opacity an object casts no floor shadow.
constexpr float kFloorShadowMinAlpha = 0.33333334f;

bool HasBlocks(const CompressedImage* image) {
    return image != nullptr && image->GetNumBlocksExtant() > 0;
}

int BodyPicType(const ZSprite& s) {
    return s.Slot(USEALTFRAMES) != 0.0f ? 3 : 1;
}
}  // namespace

float ZSprite::SuperShadowAlpha(float fade) {
    if (fade > 0.5f) {
        return fade;
    }
    const float t = 2.0f * fade;
    return 0.5f * (3.0f * t * t - 2.0f * t * t * t);
}

void ZSprite::RenderFloorShadow(TiledSprite* paletteSprite, TiledSpriteRenderList_struct& list,
                                PairedTiledSprite* atlas, RenderGroup* group) const {
    const AniFrame* frame = getCurrentAniFrame();
    if (frame == nullptr || mData == nullptr || !mData->HasFloorShadow() ||
        !(Slot(ALPHA) >= kFloorShadowMinAlpha) || Slot(FX32) != 0.0f) {
        return;
    }
    const int body = BodyPicType(*this);
    CompressedImage* upper = frame->GetPic(0);
    int_point_struct corner = getPicUpperLeft(0);
    if (!HasBlocks(upper) && HasBlocks(frame->GetPic(body))) {
        upper = frame->GetPic(body);
        corner = getPicUpperLeft(body);
    }
    CompressedImage* masked = frame->GetMaskedPic(0);
    if (!HasBlocks(masked) && HasBlocks(frame->GetMaskedPic(body))) {
        masked = frame->GetMaskedPic(body);
    }
    if (upper == nullptr && masked == nullptr) {
        return;
    }
    CompressedImage::makeVertex_struct request;
    FillPictureRequest(*this, *frame, request);
    request.posX = corner.x;
    request.posY = corner.y;
    request.alpha = 1.0f;
    request.paletteSprite = paletteSprite;
    request.renderList = &list;
    request.renderGroup = group;
    request.atlas = atlas;
    request.atlasTexture = atlas != nullptr ? atlas->GetGPUTexture() : nullptr;
    request.technique = mData->IsHidden() ? "FloorShadowNoCutoff" : "FloorShadow";
    const FighterWorldHost& world = FighterWorldHost::Get();
    request.floorShadowFadeDist = world.GetFloorShadowFadeDist();
    request.floorShadowYPos = world.GetFloorShadowYPos();
    if (upper != nullptr) {
        upper->MakeVertexList(request);
    }
    if (masked != nullptr) {
        masked->MakeVertexList(request);
    }
}

void ZSprite::UpdateSuperShadows(Texture* atlasTexture, std::vector<SuperShadow>& ring,
                                 int& newest) const {
    const int count = std::min<int>(NUM_SUPER_SHADOWS, static_cast<int>(ring.size()));
    const float step =
        1.0f / static_cast<float>(std::max(1, NUM_SUPER_SHADOWS * SUPER_SHADOW_SPACING));
    for (int i = 0; i < count; ++i) {
        SuperShadow& e = ring[static_cast<size_t>(i)];
        e.fade = std::max(0.0f, e.fade - step);
    }
    if (atlasTexture == nullptr || ring.empty()) {
        return;
    }
    newest = (newest + 1) % static_cast<int>(ring.size());
    if (newest < 0) {
        newest = 0;
    }
    SuperShadow& e = ring[static_cast<size_t>(newest)];
    const AniFrame* frame = getCurrentAniFrame();
    if (Slot(kSlotSuperShadows) == 0.0f || frame == nullptr) {
        e.frame = nullptr;
        return;
    }
    e.fade = 1.0f;
    e.upperLeft = getPicUpperLeft(0);
    e.position = mPos;
    e.frame = frame;
    e.facingRight = FacingRight();
    e.xScale = Slot(XSCALE);
    e.yScale = Slot(YSCALE);
    e.bodyPicType = (Slot(USEALTFRAMES) != 0.0f && frame->HasAltPic()) ? 2 : 1;
    if (const CompressedImage* p = frame->GetPic(0)) {
        e.pic0StartBlock = p->GetAtlasStartBlock();
    }
    if (const CompressedImage* p = frame->GetMaskedPic(0)) {
        e.maskedPic0StartBlock = p->GetAtlasStartBlock();
    }
    if (const CompressedImage* p = frame->GetPic(e.bodyPicType)) {
        e.bodyStartBlock = p->GetAtlasStartBlock();
    }
    if (const CompressedImage* p = frame->GetMaskedPic(e.bodyPicType)) {
        e.maskedBodyStartBlock = p->GetAtlasStartBlock();
    }
    e.texture = atlasTexture;
}

void ZSprite::RenderSuperShadows(TiledSprite* paletteSprite, TiledSpriteRenderList_struct& list,
                                 RenderGroup* group, std::vector<SuperShadow>& ring, int newest,
                                 bool masked, Vector3* screenEffectVals) const {
    if (Slot(FX32) != 0.0f || Slot(ISPOINT) == 0.0f) {
        return;
    }
    const int count = std::min<int>(NUM_SUPER_SHADOWS, static_cast<int>(ring.size()));
    if (count <= 0) {
        return;
    }
    CompressedImage::makeVertex_struct base;
    base.technique = "SuperShadow";
    base.paletteSprite = paletteSprite;
    base.renderList = &list;
    base.renderGroup = group;
    if (screenEffectVals != nullptr && mSuperFlashFrozenMask != 0) {
        base.screenEffectVals = *screenEffectVals;
    }
    for (int i = 0; i < count; ++i) {
        // Newest first; an index the scene keeps out of range still lands inside the ring.
        const int at = ((newest + count - i) % count + count) % count;
        const SuperShadow& e = ring[static_cast<size_t>(at)];
        if (e.frame == nullptr) {
            continue;
        }
        CompressedImage* first = masked ? e.frame->GetMaskedPic(0) : e.frame->GetPic(0);
        CompressedImage* body =
            masked ? e.frame->GetMaskedPic(e.bodyPicType) : e.frame->GetPic(e.bodyPicType);
        const int firstBlock = masked ? e.maskedPic0StartBlock : e.pic0StartBlock;
        const int bodyBlock = masked ? e.maskedBodyStartBlock : e.bodyStartBlock;
        if ((first == nullptr || firstBlock < 0) && (body == nullptr || bodyBlock < 0)) {
            continue;
        }
        CompressedImage::makeVertex_struct request = base;
        request.alpha = SuperShadowAlpha(e.fade);
        request.mirrored = !e.facingRight;
        request.xScale = e.xScale;
        request.yScale = e.yScale;
        request.atlasTexture = e.texture;
        request.posX = e.upperLeft.x;
        request.posY = e.upperLeft.y;
        // Without an atlas a picture is drawn only from a stored start block that is placed.
        if (first != nullptr) {
            request.startBlockOverride = firstBlock;
            first->MakeVertexList(request);
        }
        if (body != nullptr) {
            request.startBlockOverride = bodyBlock;
            body->MakeVertexList(request);
        }
    }
}

void ZSprite::AddLightsToWorld() const {
    const float intensity = Slot(LIGHTI);
    const float radius = Slot(LIGHTRAD);
    if (!(intensity > 0.0f) || !(radius > 0.0f)) {
        return;
    }
    FighterWorldHost::PtLight light;
    light.color[0] = Slot(kSlotLightR) * intensity / 255.0f;
    light.color[1] = Slot(kSlotLightG) * intensity / 255.0f;
    light.color[2] = Slot(kSlotLightB) * intensity / 255.0f;
    light.radius = radius;
    const float lx = FacingRight() ? Slot(kSlotLightX) : -Slot(kSlotLightX);
    const int dx = static_cast<int>(lx);
    const int dy = static_cast<int>(Slot(kSlotLightY));
    const float xs = Slot(XSCALE);
    const float ys = Slot(YSCALE);
    int x = mPos.x + dx;
    int y = mPos.y + dy;
    if (xs != 1.0f || ys != 1.0f) {
        x = static_cast<int>(static_cast<float>(mPos.x) + xs * static_cast<float>(dx));
        y = static_cast<int>(static_cast<float>(mPos.y) + ys * static_cast<float>(dy));
    }
    light.pos[0] = static_cast<float>(x);
    light.pos[1] = static_cast<float>(y);
    light.pos[2] = Slot(kSlotLightZ);
    light.neverCull = false;
    FighterWorldHost::Get().AddPtLight(light);
}

void ZSprite::getSuperShadowPaletteData(uint32_t& hi, uint32_t& lo) const {
    hi = 0;
    lo = 0;
    if (mData != nullptr) {
        mData->getSuperShadowPaletteData(hi, lo);
    }
}

const uint32_t* ZSprite::getCurrentPaletteData() const {
    return mData != nullptr ? mData->getCurrentPaletteData() : nullptr;
}

int ZSprite::getCurrentPaletteNumEntries() const {
    return mData != nullptr ? mData->getCurrentPaletteNumEntries() : 0;
}

const PaletteMap* ZSprite::getPaletteMap() const {
    return mData != nullptr ? mData->getPaletteMap() : nullptr;
}
