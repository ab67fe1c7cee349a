// Placement of a fight object's pictures for drawing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/PaletteMap.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteDraw.h"
#include "render/PairedTiledSprite.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

// Turns a fight object's current frame into draw requests. RenderCurrentFrame either fills one
// list sprite for an FX32 effect or has BuildFrameDrawRequest choose the picture, its corner,
// palette and effects, then makes its vertices. ApplySuperOutline may then alter that same request
// for a second pass, so the order of the two passes matters. The hitpause shake worked out here
// goes into both the picture's corner and the chowder anchor, which keeps them moving together.
// GetVisiblePixelPos goes the other way, from a block of the picture to a position in the fight.
int ZSprite::GetVisualHitpauseXVibration() const {
    int inherited = 0;
    const int tether = SlotInt(TETHEREDTO);
    const ZSprite* parent = GetParent();
    // Only tether values 1, 7 and 8 together with the INTERACT bit take over the parent's shake.
    // The test against this object stops one that is its own parent from recursing without end.
    if ((tether == 1 || tether == 7 || tether == 8) &&
        (SlotInt(INTERACT) & kInheritParentHitpause) != 0 && parent != nullptr && parent != this) {
        inherited = parent->GetVisualHitpauseXVibration();
    }
    const int hitpause = SlotInt(HITPAUSE);
    // Without an own attack hitpause the parent's shake is used as it is; an own shake further
    // down replaces it and is not added to it.
    if (hitpause == 0 || !mInAttackHitpause) {
        return inherited;
    }
    int amplitude = 0;
    if (Slot(BLOCKTYPE) != 0.0f) {
        // For a blocked hit the shake fades with the ticks already spent: 0, 1 and 2 give 3, tick
        // 3 gives 2, and 4 and 5 give 1. After that only an inherited shake is left.
        const int spent = mLastHitHitpause - hitpause;
        if (spent < 0 || spent > 5) {
            return inherited;
        }
        amplitude = std::min(3, std::max(1, 5 - spent));
    } else {
        // Otherwise half the remaining hitpause, held between 1 and 4: 12 left gives 4, 5 left
        // gives 2 and 1 left gives 1.
        const float half = Slot(HITPAUSE) * 0.5f;
        amplitude = half < 1.0f ? 1 : (half > 4.0f ? 4 : static_cast<int>(half));
    }
    // The side changes with the parity of the tick counter, which is what makes the picture shake
    // rather than shift.
    return (mTimerTicks & 1u) != 0 ? amplitude : -amplitude;
}

// Mirrors the centre and the shake with the facing: at x 500 with a centre of 40 and a shake of 3,
// the corner is at 457 facing right and at 543 facing left. With no frame the centre is zero, so
// the result is the object's position plus the shake.
int_point_struct ZSprite::getPicUpperLeft(int picType) const {
    const AniFrame* frame = getCurrentAniFrame();
    int_point_struct c = frame != nullptr ? frame->GetCenterPt(picType) : int_point_struct{};
    const float xs = Slot(XSCALE);
    const float ys = Slot(YSCALE);
    if (xs != 1.0f || ys != 1.0f) {
        // The scaled centre is cut to whole pixels: 41 at a scale of 1.5 gives 61.
        c.x = static_cast<int>(static_cast<float>(c.x) * xs);
        c.y = static_cast<int>(static_cast<float>(c.y) * ys);
    }
    const int v = GetVisualHitpauseXVibration();
    int_point_struct out;
    out.x = FacingRight() ? mPos.x - c.x - v : mPos.x + c.x + v;
    out.y = mPos.y + c.y;
    return out;
}

namespace {
// Lowest priority first: a later slot's effect replaces an earlier one on its layer.
constexpr int kPalFXSlotPriorityOrder[] = {79, 75, 73, 77};  // STATUS, SELF2, SELF, HIT
// Matched by position with the order above: each entry is the timer slot of the effect slot at the
// same index, and -1 means the effect has no timer to run out. Both arrays must be changed
// together.
constexpr int kPalFXSlotTimers[] = {-1, 76, 74, 78};
constexpr int kSlotPalFXStatus = 79;
constexpr int kSlotPalFXHit = 77;
constexpr int kUseLeaderPaletteFX = 256;
}  // namespace

// Chooses at most one effect for each of two layers and returns the object they were read from,
// whose frame counters the caller must use to play them. A hash of 0 means the layer is empty; the
// slot number alone does not tell, as it starts as the status slot.
ZSprite* ZSprite::GetActivePalFXInfo(uint32_t& layer0Hash, int& layer0Slot, uint32_t& layer1Hash,
                                     int& layer1Slot) {
    ZSprite* leader = GetLeader();
    ZSprite* source =
        ((SlotInt(INTERACT) & kUseLeaderPaletteFX) != 0 && leader != nullptr) ? leader : this;
    layer0Hash = 0;
    layer1Hash = 0;
    layer0Slot = kSlotPalFXStatus;
    layer1Slot = kSlotPalFXStatus;
    for (size_t i = 0; i < sizeof(kPalFXSlotPriorityOrder) / sizeof(int); ++i) {
        const int slot = kPalFXSlotPriorityOrder[i];
        const uint32_t h = source->mSlots.GetAsHashCurrentValueOf(slot);
        // An effect is passed over when its name is empty or its timer has reached zero. The hit
        // effect is also passed over on an object that is not its own leader, even when the
        // leader's slots are being read.
        if (h == 0 || (kPalFXSlotTimers[i] >= 0 && source->Slot(kPalFXSlotTimers[i]) == 0.0f) ||
            (slot == kSlotPalFXHit && !IsOwnLeader())) {
            continue;
        }
        const Palette::PaletteEffect* effect = Palette::GetPaletteEffectByName(h);
        if (effect == nullptr) {
            continue;
        }
        // An effect without mask bands takes layer 0 and throws out a masked one found earlier. So
        // a masked status effect is lost to an unmasked hit effect, while an unmasked status
        // effect and a masked hit effect are both kept.
        if (effect->mMaskBands.empty()) {
            layer0Hash = h;
            layer0Slot = slot;
            layer1Hash = 0;
        } else {
            layer1Hash = h;
            layer1Slot = slot;
        }
    }
    return source;
}

namespace {
const uint32_t kSuperOutlineChildTagHash = DJB2Hash("InheritParentSuperOutline");
constexpr int kSlotIsBigCharacter = 145;
constexpr int kSlotPalFXSelf2 = 75;

bool HasBlocks(const CompressedImage* image) {
    return image != nullptr && image->GetNumBlocksExtant() > 0;
}

// Channel values 0..1 of a 0xAARRGGBB palette entry, times `mult`.
Vector3 EntryColour(uint32_t e, float mult) {
    // The alpha byte is ignored and nothing is clamped: 0xFFFF8000 with a factor of 1 gives about
    // 1, 0.5 and 0, and a larger factor can go above 1.
    return Vector3{static_cast<float>((e >> 16) & 255u) / 255.0f * mult,
                   static_cast<float>((e >> 8) & 255u) / 255.0f * mult,
                   static_cast<float>(e & 255u) / 255.0f * mult};
}
}  // namespace

// Writes one layer's amount and two colours into the request. Every early return leaves that layer
// as it was.
void ApplyPaletteEffectByName(CompressedImage::makeVertex_struct& request, uint32_t hash,
                              bool layer1, ZSprite* source, const SpriteData* colourSource,
                              bool useCycle) {
    const Palette::PaletteEffect* effect = Palette::GetPaletteEffectByName(hash);
    // Layer 1 takes only effects with mask bands and layer 0 only those without, the same split
    // GetActivePalFXInfo makes.
    if (effect == nullptr || source == nullptr || effect->mMaskBands.empty() != !layer1) {
        return;
    }
    // The cycle counter and the frame counter both belong to the object the effect was read from,
    // which may be the leader and not the object being drawn.
    const int n = useCycle ? static_cast<int>(source->mPalFXCycle) : source->mPalFXFrames;
    const Palette::EffectPerFrameInfo* record = effect->RecordForFrame(n);
    if (record == nullptr || record->mAmount == 0.0f) {
        return;
    }
    Vector3 hi{record->mHiColor[0], record->mHiColor[1], record->mHiColor[2]};
    Vector3 lo{record->mLoColor[0], record->mLoColor[1], record->mLoColor[2]};
    const SpriteData* tableOwner = colourSource;
    // Without a given colour source, the palette comes from the leader of the effect's object, or
    // from the object itself if it has no leader.
    if (tableOwner == nullptr) {
        const ZSprite* leader = source->GetLeader();
        tableOwner = leader != nullptr ? leader->mData : source->mData;
    }
    const Palette* palette = tableOwner != nullptr ? tableOwner->GetPalette() : nullptr;
    if (palette != nullptr) {
        Palette::PaletteInfo selected;
        Palette::SetIndexFor(&selected, tableOwner->getPaletteNumber());
        const uint32_t* table = palette->GetColorPalette(&selected, false);
        const int m = palette->GetNumEntriesFor(&selected);
        // Index 0 means the record's own colour is kept, and so does an index past the palette's
        // end. The multiplier applies only to a colour taken from the palette.
        if (table != nullptr && record->mHiPaletteIndex != 0 && record->mHiPaletteIndex < m) {
            hi = EntryColour(table[record->mHiPaletteIndex], record->mHiMult);
        }
        if (table != nullptr && record->mLoPaletteIndex != 0 && record->mLoPaletteIndex < m) {
            lo = EntryColour(table[record->mLoPaletteIndex], record->mLoMult);
        }
    }
    const int layer = layer1 ? 1 : 0;
    request.paletteFXAmount[layer] = record->mAmount;
    // Each layer has two neighbouring entries, low colour first: layer 0 uses 0 and 1, layer 1
    // uses 2 and 3.
    request.paletteFXColors[layer * 2] = lo;
    request.paletteFXColors[layer * 2 + 1] = hi;
}

// Fills what does not depend on the chosen picture. The corner, alpha, technique and palette
// fields are left for the caller to set.
void FillPictureRequest(const ZSprite& s, const AniFrame& frame,
                        CompressedImage::makeVertex_struct& request) {
    const ZSprite* leader = s.GetLeader();
    const SpriteData* leaderData = leader != nullptr ? leader->mData : s.mData;
    request.pivotX = s.mPos.x;
    request.pivotY = s.mPos.y;
    request.mirrored = !s.FacingRight();
    request.flipped = false;
    request.xScale = s.Slot(XSCALE);
    request.yScale = s.Slot(YSCALE);
    request.startBlockOverride = -1;
    // Art memory is looked up in the leader's data, so an object with a leader draws from the
    // leader's art and not its own.
    request.artMemory = leaderData != nullptr
                            ? static_cast<const uint8_t*>(leaderData->GetArtMemory(
                                  static_cast<ArtMemoryType>(frame.GetArtMemoryType())))
                            : nullptr;
    request.stretchValue = s.Slot(BEAMSTRETCH);
    // In a state with this tag the FX32BLEND slot holds the stretch anchor; on the FX32 path of
    // RenderCurrentFrame the same slot switches blending.
    request.stretchAnchor =
        (s.mState != nullptr && s.mState->HasTag(DJB2Hash("FX32BlendSetsBeamStretchStartPixel")))
            ? s.Slot(FX32BLEND)
            : 0.0f;
    request.artRotation = s.Slot(ARTROTATION);
}

// Returns the picture to draw, or null when there is nothing to draw, in which case the request
// has not been filled.
CompressedImage* BuildFrameDrawRequest(ZSprite& s, CompressedImage::makeVertex_struct& request,
                                       const char* technique, bool masked,
                                       const Vector3* screenEffectVals) {
    const AniFrame* frame = s.getCurrentAniFrame();
    if (frame == nullptr || s.mData == nullptr || s.mData->IsHidden()) {
        return nullptr;
    }
    const int body = s.Slot(USEALTFRAMES) != 0.0f ? 3 : 1;
    auto pick = [&](int type) { return masked ? frame->GetMaskedPic(type) : frame->GetPic(type); };
    CompressedImage* picture = nullptr;
    int_point_struct corner;
    // Picture type 0 wins whenever it has blocks; the body type is only the fallback. The corner
    // is asked for with the same type, because each type has its own centre point.
    if (HasBlocks(pick(0))) {
        picture = pick(0);
        corner = s.getPicUpperLeft(0);
    } else if (HasBlocks(pick(body))) {
        picture = pick(body);
        corner = s.getPicUpperLeft(body);
    } else {
        return nullptr;
    }
    const ZSprite* leader = s.GetLeader();
    const SpriteData* leaderData = leader != nullptr ? leader->mData : s.mData;
    FillPictureRequest(s, *frame, request);
    request.posX = corner.x;
    request.posY = corner.y;
    request.alpha = s.Slot(ALPHA);
    request.technique = technique;
    const Palette* palette = leaderData != nullptr ? leaderData->GetPalette() : nullptr;
    if (palette != nullptr) {
        const int t = leaderData->getPaletteNumber();
        request.chowderTexture = palette->GetChowderTexture(t);
        request.chowderPaletteIndex = palette->GetChowderPaletteIndex(t);
        request.chowderBlendMode = static_cast<float>(palette->GetChowderBlendMode(t));
        request.chowderAnchorMode = palette->GetChowderAnchorMode(t);
        // Takes the same shake as the corner, so the chowder texture does not slide over a shaking
        // picture.
        request.chowderAnchorPosition = palette->CalcChowderAnchorPos(
            t, s.mPos, s.GetVisualHitpauseXVibration(), s.FacingRight(), &s.mSlots);
    }
    // The super flash comes first: while its values are in use, a picture without lighting keeps
    // the technique it was given.
    if (screenEffectVals != nullptr && s.mSuperFlashFrozenMask != 0) {
        request.screenEffectVals = *screenEffectVals;
    } else if (picture->HasNoLighting()) {
        request.technique = "PaletteGradientNoLight";
    }
    // The leader's mark counts too, so what a big character spawns is drawn like the character.
    const bool big = s.Slot(kSlotIsBigCharacter) != 0.0f ||
                     (leader != nullptr && leader->Slot(kSlotIsBigCharacter) != 0.0f);
    // Compares the text, not the pointer, and changes only the plain technique. A picture switched
    // to the unlit technique just above therefore stays unlit.
    if (big && request.technique != nullptr &&
        std::string(request.technique) == "PaletteGradient") {
        request.technique = "PaletteGradientBigCharacters";
    }
    uint32_t h0 = 0;
    uint32_t h1 = 0;
    int s0 = 0;
    int s1 = 0;
    ZSprite* source = s.GetActivePalFXInfo(h0, s0, h1, s1);
    // Only a hit effect takes its colours from mPalFXSource, and only the SELF2 slot plays by the
    // cycle counter.
    if (h0 != 0) {
        ApplyPaletteEffectByName(request, h0, false, source,
                                 s0 == kSlotPalFXHit ? s.mPalFXSource : nullptr,
                                 s0 == kSlotPalFXSelf2);
    }
    if (h1 != 0) {
        ApplyPaletteEffectByName(request, h1, true, source,
                                 s1 == kSlotPalFXHit ? s.mPalFXSource : nullptr,
                                 s1 == kSlotPalFXSelf2);
    }
    return picture;
}

namespace {
bool ApplySuperOutline(const ZSprite& s, const CompressedImage& picture,
                       CompressedImage::makeVertex_struct& request);
}  // namespace

void ZSprite::RenderCurrentFrame(TiledSprite* paletteSprite, TiledSprite* shaderFeatureSprite,
                                 TiledSpriteRenderList_struct& list, PairedTiledSprite* atlas,
                                 RenderGroup* group, const char* technique, bool masked,
                                 Vector3* screenEffectVals) {
    if (mData == nullptr || mData->IsHidden()) {
        return;
    }
    // An FX32 effect replaces the picture altogether, so the frame, the palette effects and the
    // outline are not looked at.
    if (Slot(FX32) != 0.0f) {
        if (masked) {
            return;
        }
        // Null means the list has no sprite to give, and the effect is left out for this call.
        TiledSprite* sprite = list.TakeNext();
        if (sprite == nullptr) {
            return;
        }
        sprite->GetRenderable().SetSuperFlashValues(
            (screenEffectVals != nullptr && mSuperFlashFrozenMask != 0) ? *screenEffectVals
                                                                        : Vector3{0, 0, 0});
        sprite->position.x = static_cast<float>(mPos.x);
        sprite->position.y = static_cast<float>(mPos.y);
        sprite->pivot.x = 0.0f;
        sprite->pivot.y = 0.0f;
        // Degrees to radians, with the sign turned by the facing: 90 degrees becomes about -1.57
        // facing right and 1.57 facing left. The negative x scale below does the mirroring.
        const float radians = Slot(ARTROTATION) * 3.1415927f / 180.0f;
        sprite->rotation = FacingRight() ? -radians : radians;
        sprite->spriteAlpha = Slot(ALPHA);
        sprite->scale.x = FacingRight() ? Slot(XSCALE) : -Slot(XSCALE);
        sprite->scale.y = Slot(YSCALE);
        const int32_t fxFrame = static_cast<int32_t>(Slot(FX32FRAME));
        sprite->SetFX32(mSlots.GetAsHashCurrentValueOf(FX32), fxFrame < 0 ? 0 : fxFrame,
                        static_cast<int32_t>(Slot(FX32BLEND)) != 0 ? 1 : 0);
        sprite->UpdateRenderable(group);
        return;
    }
    CompressedImage::makeVertex_struct request;
    CompressedImage* picture =
        BuildFrameDrawRequest(*this, request, technique, masked, screenEffectVals);
    if (picture == nullptr) {
        return;
    }
    request.paletteSprite = paletteSprite;
    request.shaderFeatureSprite = shaderFeatureSprite;
    request.renderList = &list;
    request.renderGroup = group;
    request.atlas = atlas;
    request.atlasTexture = atlas != nullptr ? atlas->GetGPUTexture() : nullptr;
    picture->MakeVertexList(request);
    // The outline reuses the finished request, so it must come after the picture's own vertices
    // are made: the call changes technique, scale and position in place.
    if (ApplySuperOutline(*this, *picture, request)) {
        picture->MakeVertexList(request);
    }
}

namespace {
// The band list of the parent's outline, its current and next band and the outline switch.
bool ApplySuperOutline(const ZSprite& s, const CompressedImage& picture,
                       CompressedImage::makeVertex_struct& request) {
    const ZSprite* parent = s.GetParent();
    if (parent == nullptr) {
        return false;
    }
    const uint32_t name = parent->mSlots.GetAsHashCurrentValueOf(MYNAME);
    const std::vector<int>* bands = ZSprite::SuperOutlineBands(name);
    const int condition = ZSprite::SuperOutlineSlotCondition(name);
    // The outline needs both a band list and a condition slot under the parent's name, and that
    // slot must not be zero.
    if (bands == nullptr || bands->empty() || condition < 0 || parent->Slot(condition) == 0.0f) {
        return false;
    }
    // An object that is not its own parent shows the parent's outline only in a state that carries
    // the inherit tag.
    if (parent != &s && !(s.mState != nullptr && s.mState->HasTag(kSuperOutlineChildTagHash))) {
        return false;
    }
    // Without a palette map there are no bands to take the outline's colours from.
    const PaletteMap* map = parent->mData != nullptr ? parent->mData->getPaletteMap() : nullptr;
    if (map == nullptr) {
        return false;
    }
    const size_t count = bands->size();
    // The index wraps round the band list and the last band is followed by the first: with 3
    // bands, index 5 gives bands 2 and 0.
    const size_t i = static_cast<size_t>(parent->mOutlineBandIndex) % count;
    const size_t j = i + 1 < count ? i + 1 : 0;
    const PaletteMap::ColorBandInfo* a = map->GetInfoByBandIndex((*bands)[i]);
    const PaletteMap::ColorBandInfo* b = map->GetInfoByBandIndex((*bands)[j]);
    const int w = picture.GetWidthInBlocks();
    const int h = picture.GetHeightInBlocks();
    if (a == nullptr || b == nullptr || w <= 0 || h <= 0) {
        return false;
    }
    // The request is changed only from here on, after every test has passed, so a false result
    // leaves it as it was.
    request.technique = "SuperOutline";
    // Each band is given by its middle as a fraction of 256, so entries 16 to 31 give 23.5 / 256,
    // about 0.092. The third value is the band timer over 20, so 10 gives 0.5.
    request.superOutline = Vector3{static_cast<float>(a->first + a->last) * 0.5f / 256.0f,
                                   static_cast<float>(b->first + b->last) * 0.5f / 256.0f,
                                   static_cast<float>(parent->mOutlineBandTimer) / 20.0f};
    // Blocks are 16 pixels wide, and the ratio adds 10 pixels before scaling whatever the size: 4
    // blocks grow from 64 to 74, a factor of about 1.156.
    request.xScale *= static_cast<float>(16 * w + 10) / static_cast<float>(16 * w);
    request.yScale *= static_cast<float>(16 * h + 10) / static_cast<float>(16 * h);
    // A mirrored picture extends to the left of its corner, so its shift goes the other way.
    request.posX += request.mirrored ? 10 : -10;
    request.posY += 5;
    return true;
}

// The picture a visible point is taken from: p or q, by chance when both have blocks.
const CompressedImage* ChooseVisible(const CompressedImage* p, const CompressedImage* q) {
    const bool hasP = HasBlocks(p);
    const bool hasQ = HasBlocks(q);
    if (hasP && hasQ) {
        // With both present, results below 60 choose the first picture.
        return SlotOpChain::RandomIntegerZeroToN(100) < 60 ? p : q;
    }
    return hasP ? p : (hasQ ? q : nullptr);
}
}  // namespace

// Picks a random existing block and returns its centre in fight coordinates. Whenever no block can
// be had, through a zero scale, a missing frame or picture, or a failed search, the object's own
// position is returned.
int_point_struct GetVisiblePixelPos(ZSprite* target, float fraction) {
    const AniFrame* frame = target->getCurrentAniFrame();
    const float xs = target->Slot(XSCALE);
    const float ys = target->Slot(YSCALE);
    if (xs == 0.0f || ys == 0.0f || frame == nullptr) {
        return target->mPos;
    }
    const CompressedImage* picture = ChooseVisible(frame->GetPic(0), frame->GetMaskedPic(0));
    if (picture == nullptr) {
        const int body = target->Slot(USEALTFRAMES) != 0.0f ? 3 : 1;
        picture = ChooseVisible(frame->GetPic(body), frame->GetMaskedPic(body));
    }
    if (picture == nullptr || picture->GetWidthInBlocks() <= 0) {
        return target->mPos;
    }
    const int n = picture->GetTotalNumBlocks();
    const int w = picture->GetWidthInBlocks();
    int found = -1;
    if (fraction <= 0.0f) {
        const int d = SlotOpChain::RandomIntegerZeroToN(n);
        if (picture->DoesBlockExist(d)) {
            found = d;
        }
        // Looks outward from the random block in both directions, trying the higher index first at
        // each distance. Near means near in block order, which can be the far end of the next row.
        for (int i = 1; found < 0 && i < n; ++i) {
            if (picture->DoesBlockExist(d + i)) {
                found = d + i;
            } else if (picture->DoesBlockExist(d - i)) {
                found = d - i;
            }
        }
    } else {
        // A positive fraction keeps the choice to the first blocks, which are the top rows. The
        // limit is at least one row and one block: with 40 blocks in rows of 5, 0.25 gives 10,
        // while 0.1 would give 4 and is raised to 6.
        const int limit = std::max(static_cast<int>(static_cast<float>(n) * fraction), w + 1);
        const int d = SlotOpChain::RandomIntegerZeroToN(limit);
        if (picture->DoesBlockExist(d)) {
            found = d;
        }
        // Lower indices are tried first, all the way down, and only then higher ones, which stop
        // at the limit so that the point stays in the upper part.
        for (int i = 1; found < 0 && i < n; ++i) {
            if (picture->DoesBlockExist(d - i)) {
                found = d - i;
            }
        }
        for (int i = 1; found < 0 && i < n && d + i <= limit; ++i) {
            if (picture->DoesBlockExist(d + i)) {
                found = d + i;
            }
        }
    }
    if (found < 0) {
        return target->mPos;
    }
    const int column = found % w;
    const int row = found / w;
    const int_point_struct corner = target->getPicUpperLeft(0);
    // Half a block is added to reach the middle: column 2 at scale 1 gives 40 pixels. The offset
    // is then added or subtracted by facing, as in getPicUpperLeft.
    const int dx = static_cast<int>(xs * (static_cast<float>(column) + 0.5f) * 16.0f);
    int_point_struct out;
    out.x = target->FacingRight() ? corner.x + dx : corner.x - dx;
    // Rows count downwards while y grows upwards, so the row's offset is subtracted.
    out.y = corner.y - static_cast<int>(ys * (static_cast<float>(row) + 0.5f) * 16.0f);
    return out;
}
