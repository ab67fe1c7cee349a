// Placement of a fight object's pictures for drawing.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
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
