// Placement of a fight object's pictures for drawing.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

int ZSprite::GetVisualHitpauseXVibration() const {
    int inherited = 0;
    const int tether = SlotInt(TETHEREDTO);
    const ZSprite* parent = GetParent();
    if ((tether == 1 || tether == 7 || tether == 8) &&
        (SlotInt(INTERACT) & kInheritParentHitpause) != 0 && parent != nullptr && parent != this) {
        inherited = parent->GetVisualHitpauseXVibration();
    }
    const int hitpause = SlotInt(HITPAUSE);
    if (hitpause == 0 || !mInAttackHitpause) {
        return inherited;
    }
    int amplitude = 0;
    if (Slot(BLOCKTYPE) != 0.0f) {
        const int spent = mLastHitHitpause - hitpause;
        if (spent < 0 || spent > 5) {
            return inherited;
        }
        amplitude = std::min(3, std::max(1, 5 - spent));
    } else {
        const float half = Slot(HITPAUSE) * 0.5f;
        amplitude = half < 1.0f ? 1 : (half > 4.0f ? 4 : static_cast<int>(half));
    }
    return (mTimerTicks & 1u) != 0 ? amplitude : -amplitude;
}

int_point_struct ZSprite::getPicUpperLeft(int picType) const {
    const AniFrame* frame = getCurrentAniFrame();
    int_point_struct c = frame != nullptr ? frame->GetCenterPt(picType) : int_point_struct{};
    const float xs = Slot(XSCALE);
    const float ys = Slot(YSCALE);
    if (xs != 1.0f || ys != 1.0f) {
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
constexpr int kPalFXSlotTimers[] = {-1, 76, 74, 78};
constexpr int kSlotPalFXStatus = 79;
constexpr int kSlotPalFXHit = 77;
constexpr int kUseLeaderPaletteFX = 256;
}  // namespace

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
        if (h == 0 || (kPalFXSlotTimers[i] >= 0 && source->Slot(kPalFXSlotTimers[i]) == 0.0f) ||
            (slot == kSlotPalFXHit && !IsOwnLeader())) {
            continue;
        }
        const Palette::PaletteEffect* effect = Palette::GetPaletteEffectByName(h);
        if (effect == nullptr) {
            continue;
        }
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
