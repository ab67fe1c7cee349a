// Movement: velocities, the pending move, walls and floor, screen edges, pushback and tethers.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/FighterWorldHost.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteDraw.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Body edges from the definition's default extent at the integer x.
struct Edges {
    int left;
    int right;
};

// Facing left mirrors the extent about x, so the two edges swap roles. With x 100 and an extent of
// -20 to 30, the body spans 80 to 130 facing right and 70 to 120 facing left. Without data both
// edges are x itself.
Edges BodyEdges(const ZSprite& s) {
    const int_rect_struct e = s.mData != nullptr ? s.mData->GetDefaultExtent() : int_rect_struct{};
    const int X = s.mPos.x;
    if (s.FacingRight()) {
        return {X + e.left, X + e.right};
    }
    return {X - e.right, X - e.left};
}

}  // namespace

// Moves add up in mPendingMove and leave the position alone until ApplyPositionChanges takes them
// through walls and floor.
void ZSprite::changePosition(float_point_struct delta) {
    mPendingMove.x += delta.x;
    mPendingMove.y += delta.y;
}

void ZSprite::changePosition(int_point_struct delta) {
    mPendingMove.x += static_cast<float>(delta.x);
    mPendingMove.y += static_cast<float>(delta.y);
}

// Replaces the pending move instead of adding to it, so moves gathered earlier are dropped and
// later ones count from p. The distance is measured from the integer position.
void ZSprite::setPosition(int_point_struct p) {
    mPendingMove.x = static_cast<float>(p.x - mPos.x);
    mPendingMove.y = static_cast<float>(p.y - mPos.y);
}

// XVEL counts forward in the facing direction. The move takes the velocity as it stands, and
// weight and friction change it only afterwards, for the next call. Type 1 has both weight and
// friction, 2 only weight, 3 only friction, and 4 skips the velocity move.
void ZSprite::ApplyVelocity() {
    const int physics = SlotInt(PHYSICSTYPE);
    if (physics != 4) {
        mPendingMove.x += FacingRight() ? Slot(XVEL) : -Slot(XVEL);
        mPendingMove.y += Slot(YVEL);
    }
    // Friction pulls the speed toward 0 without crossing it: with friction 2, a speed of 5 becomes
    // 3, then 1, then 0.
    auto friction = [this] {
        const float v = Slot(XVEL), f = Slot(FRICTION);
        if (v > f) {
            SetSlot(XVEL, v - f);
        } else if (v < -f) {
            SetSlot(XVEL, v + f);
        } else {
            SetSlot(XVEL, 0.0f);
        }
    };
    if (physics == 2 || physics == 1) {
        SetSlot(YVEL, Slot(YVEL) - Slot(WEIGHT));
    }
    if (physics == 1 || physics == 3) {
        friction();
    }
}

void ZSprite::UpdateScreenEdgeSlots() {
    // Outside a fight there are no screen edges to touch.
    if (FighterSceneQueries::IsInstalled()) {
        const FightSceneValues& v = FighterSceneQueries::Get().Values();
        const Edges e = BodyEdges(*this);
        const int RL = v.screenRect.right - 2;
        const int LL = v.screenRect.left + 2;
        float lr;
        if (e.right >= RL) {
            lr = e.left > RL ? 2.0f : 1.0f;
        } else {
            lr = e.left > LL ? 0.0f : (e.right >= LL ? -1.0f : -2.0f);
        }
        static const uint32_t kSpecialWall = DJB2Hash("SnappedOut_SpecialWallCheck");
        if (IsOwnLeader() && CurrentStateHasTag(kSpecialWall)) {
            // 97 world units: the margin at which a screen edge counts as the stage's edge.
            const int W = FighterWorldHost::Get().GetStageWidth();
            if (lr > 0.0f && (RL >= W - 97 || v.specialWall)) {
                lr += 0.5f;
            } else if (lr < 0.0f && (LL <= 97 || v.specialWall)) {
                lr -= 0.5f;
            }
        }
        // Up to here the sign means a world side, which the stage edge test needs. The slot holds
        // it relative to facing: positive in front, negative behind.
        if (!FacingRight()) {
            lr = -lr;
        }
        SetSlot(TOUCHSCREENLR, lr);
        const int_rect_struct ext =
            mData != nullptr ? mData->GetDefaultExtent() : int_rect_struct{};
        const int P = mPos.y - ext.bottom, Q = mPos.y - ext.top;
        const int U = v.screenRect.bottom, B = v.screenRect.top;
        // World y grows upward, so P is the body's lower edge and Q its upper one. With a screen
        // from 0 to 720 and a body from 690 to 750 the result is 1, straddling the top; 2 is
        // wholly above, -1 straddles the bottom and -2 is wholly below.
        float ud;
        if (U < P) {
            ud = B > Q ? 0.0f : (B >= P ? 1.0f : 2.0f);
        } else {
            ud = U <= Q ? -1.0f : -2.0f;
        }
        SetSlot(TOUCHSCREENUD, ud);
    }
    // This must follow the edge test, since it reads the TOUCHSCREENLR just written: a negative
    // value means this object has its back to the edge, and the push then goes to the target. Hit
    // pause freezes the countdown, but a missing target or an untouched edge does not.
    if (Slot(PUSHBACKTIME) > 0.0f && SlotInt(HITPAUSE) == 0) {
        ZSprite* target = Link(mPushbackTarget);
        if ((Slot(PUSHBACKALWAYS) != 0.0f ||
             (Slot(SOLIDWALLS) != 0.0f && Slot(TOUCHSCREENLR) < 0.0f)) &&
            target != nullptr) {
            // Only whole units are pushed while the slot keeps its fraction: 7.8 with a delta of
            // -1.5 pushes 7, then 6, then 4.
            const float push = std::trunc(Slot(PUSHBACK));
            target->mPendingMove.x += FacingRight() ? push : -push;
        }
        SetSlot(PUSHBACK, Slot(PUSHBACK) + Slot(PUSHBACKDELTA));
        SetSlot(PUSHBACKTIME, Slot(PUSHBACKTIME) - 1.0f);
    }
}

// Cuts the move down in order: walls first, then the barrier stood on, then the floor. Each step
// works on the dx and dy left by the one before. y + G is the height that is tested against
// barriers and floor.
void ZSprite::ChangePositionImmediate(float_point_struct delta) {
    float dx = delta.x, dy = delta.y;
    const float x = mPosF.x, y = mPosF.y;
    const float G = Slot(EXTRAGRDOFFSET);
    // A rising move gives up its barrier here, before the walk-off test below, so the barrier's
    // ends do not split it.
    if (dy > 0.0f) {
        mFloorBarrier = 0;
    }
    const FighterSceneQueries& scene = FighterSceneQueries::Get();
    const FighterWorldHost& world = FighterWorldHost::Get();
    const bool onStage = FighterWorldHost::IsInstalled();
    const int w = SlotInt(SOLIDWALLS);
    // Outside a fight there are no walls.
    if (w != 0 && mThrower == kNone && FighterSceneQueries::IsInstalled() && onStage) {
        const Edges e = BodyEdges(*this);
        const float L = static_cast<float>(e.left), R = static_cast<float>(e.right);
        const float sign = FacingRight() ? 1.0f : -1.0f;
        // 1 stops the body at the screen edges and a negative value at the stage's ends, 0 and the
        // stage width. Other values stop it at neither.
        if (w == 1) {
            const FightSceneValues& v = scene.Values();
            const float x0 = static_cast<float>(v.screenRect.left);
            const float x1 = static_cast<float>(v.screenRect.right);
            if (R + dx >= x1) {
                // WALLSTOPDELTA gathers what the wall took, relative to facing. With the right
                // edge at 890, a dx of 20 and the screen ending at 900, dx becomes 10 and the slot
                // changes by -10 facing right or +10 facing left. A body already outside is pulled
                // back even when dx is 0.
                const float over = R + dx - x1;
                dx -= over;
                SetSlot(WALLSTOPDELTA, Slot(WALLSTOPDELTA) - sign * over);
            }
            if (x0 >= L + dx) {
                const float over = x0 - (L + dx);
                dx += over;
                SetSlot(WALLSTOPDELTA, Slot(WALLSTOPDELTA) + sign * over);
            }
        } else if (w < 0) {
            const float W = static_cast<float>(world.GetStageWidth());
            if (R + dx >= W) {
                dx -= R + dx - W;
            }
            if (L + dx <= 0.0f) {
                dx += -(L + dx);
            }
        }
    }
    if (mThrower != kNone) {
        // A held object goes where its thrower puts it; only the barrier under it is refreshed.
        if (onStage) {
            const float F = static_cast<float>(world.GetFloorY());
            uint16_t index = 0;
            const float t = world.RayBoxHitTop({x, std::max(F, y + G)}, {0.0f, -1.1f}, &index);
            mFloorBarrier = t >= 0.0f && t <= 1.0f ? index : 0;
        }
    } else if (SlotInt(SOLIDFLOOR) != 0 && onStage) {
        const float F = static_cast<float>(world.GetFloorY());
        if (mFloorBarrier != 0 && y + G > static_cast<float>(world.GetBarrier(mFloorBarrier).top)) {
            mFloorBarrier = 0;
        }
        if (dx != 0.0f && mFloorBarrier != 0) {
            const int_rect_struct b = world.GetBarrier(mFloorBarrier);
            // The object's x decides, not its body edges. On a barrier from 200 to 400, going from
            // 395 by 10 puts x at 401 and leaves a dx of 4 for the second pass.
            const float n = x + dx;
            float edge = 0.0f;
            bool off = false;
            if (n < static_cast<float>(b.left)) {
                edge = static_cast<float>(b.left) - 1.0f;
                off = true;
            } else if (n > static_cast<float>(b.right)) {
                edge = static_cast<float>(b.right) + 1.0f;
                off = true;
            }
            if (off) {
                // Walked off the edge: the rest of the move is taken in the air. The barrier
                // index is now 0, so the second pass cannot come back here.
                mFloorBarrier = 0;
                mPosF.x = edge;
                ChangePositionImmediate({n - edge, dy});
                return;
            }
        }
        if (dy < 0.0f) {
            if (mFloorBarrier != 0) {
                dy = 0.0f;
            } else {
                uint16_t index = 0;
                // t is the part of the move made before the hit, and both axes are scaled by it so
                // that the object stops at the contact point: a move of 6, -10 with t 0.4 becomes
                // 2.4, -4.
                const float t = world.RayBoxHitTop({x, std::max(F, y + G)}, {dx, dy}, &index);
                if (t >= 0.0f && t <= 1.0f) {
                    mFloorBarrier = index;
                    dx *= t;
                    dy *= t;
                }
            }
        }
        // Tested for every dy, so an object already below the floor is lifted onto it. The short
        // ray down from floor height then finds a barrier to stand on there, if none is set yet.
        if (F >= y + G + dy) {
            dy = F - (y + G);
            if (mFloorBarrier == 0) {
                uint16_t index = 0;
                const float t = world.RayBoxHitTop({x, F}, {0.0f, -2.0f}, &index);
                if (t >= 0.0f && t <= 1.0f) {
                    mFloorBarrier = index;
                }
            }
        }
    } else if (SlotInt(SOLIDFLOOR) != 0) {
        // Outside a stage the floor is at 0.
        if (dy < 0.0f && y + G + dy < 0.0f) {
            // Only a downward move is stopped here; a level or rising one leaves an object under 0
            // where it is.
            dy = -(y + G);
        }
    }
    mPosF.x += dx;
    mPosF.y += dy;
    // The integer position drops the fraction toward 0, while mPosF keeps it, so a speed of 0.25
    // still moves one unit in four steps.
    mPos.x = static_cast<int32_t>(mPosF.x);
    mPos.y = static_cast<int32_t>(mPosF.y);
}

// A held victim moves by the holder's pending move plus its own. It gets the move as requested,
// not as walls or floor shortened it, because ChangePositionImmediate works on a copy.
void ZSprite::ApplyPositionChanges() {
    ChangePositionImmediate(mPendingMove);
    if (ZSprite* v = GetHeldVictim()) {
        v->mPendingMove.x += mPendingMove.x;
        v->mPendingMove.y += mPendingMove.y;
        v->ChangePositionImmediate(v->mPendingMove);
        // The victim may hold another object in turn. The two comparisons keep objects that hold
        // each other, or themselves, from recursing without end.
        if (ZSprite* w = v->GetHeldVictim(); w != nullptr && w != this && w != v) {
            w->mPendingMove.x += v->mPendingMove.x;
            w->mPendingMove.y += v->mPendingMove.y;
            w->ApplyPositionChanges();
        }
        // Cleared only after the next object in the chain has added it; left in place, it would be
        // applied a second time by the victim's own update.
        v->mPendingMove = {};
    }
    mPendingMove = {};
}

// Modes 1, 2 and 9 add the target's motion to the pending move. The others replace the pending
// move with one that leads to a computed point, discarding what was gathered before.
void ZSprite::updateTetheredPosition() {
    const int mode = SlotInt(TETHEREDTO);
    // Only the target's movement since the last call is added, so the distance between the two is
    // kept: an anchor at 100 and a target at 104 add 4. The anchor must match the target when the
    // tether starts, or the first call jumps by the difference.
    auto follow = [this](const ZSprite* o) {
        if (o == nullptr) {
            return;
        }
        mPendingMove.x += o->mPosF.x - mTetherAnchor.x;
        mPendingMove.y += o->mPosF.y - mTetherAnchor.y;
        mTetherAnchor = o->mPosF;
    };
    switch (mode) {
        case 1:
            follow(GetParent());
            break;
        case 2: {
            const ZSprite* parent = GetParent();
            follow(parent != nullptr ? parent->GetHeldVictim() : nullptr);
            break;
        }
        case 9:
            if (mParent != kNone) {
                const ZSprite* enemy = GetEnemy();
                follow(enemy != nullptr ? enemy->GetEnemy() : nullptr);
            }
            break;
        case 3: {
            // XVEL and YVEL serve as a place on the view here, not as speeds, and g turns view
            // units into world units. For a view 2560 wide g is 2: XVEL 100 lands 200 from the
            // left edge, or from the right edge facing left. Scaling by g too keeps the picture's
            // size on screen as the view widens.
            const FightSceneValues& view = FighterSceneQueries::Get().Values();
            const float c = view.viewLeft, d = view.viewRight, e = view.viewLower;
            const float g = (d - c) / 1280.0f;
            const float tx = FacingRight() ? c + Slot(XVEL) * g : d - Slot(XVEL) * g;
            const float ty = e + Slot(YVEL) * g;
            mPendingMove.x = static_cast<float>(static_cast<int>(tx) - mPos.x);
            mPendingMove.y = static_cast<float>(static_cast<int>(ty) - mPos.y);
            SetSlot(XSCALE, Slot(SCREENSCALEX) * g);
            SetSlot(YSCALE, Slot(SCREENSCALEY) * g);
            break;
        }
        case 4:
        case 5:
        case 6: {
            // Clearing the mode makes the placement happen once, even when the target is missing.
            SetSlot(TETHEREDTO, 0.0f);
            // A random visible point of the target; mode 6 keeps to the upper part of its picture.
            ZSprite* target = mode == 5 ? GetAttacker() : GetLeader();
            if (target != nullptr) {
                setPosition(GetVisiblePixelPos(target, mode == 6 ? 0.4f : 0.0f));
            }
            break;
        }
        case 7:
        case 8: {
            const ZSprite* o = mode == 7 ? GetLeader() : GetParent();
            if (o == nullptr) {
                o = this;
            }
            const SlotPointF p = o->GetThrowPtOffset(mSlots.GetAsHashCurrentValueOf(45));
            mPendingMove.x =
                static_cast<float>(static_cast<int>(static_cast<float>(o->mPos.x) + p.x) - mPos.x);
            mPendingMove.y =
                static_cast<float>(static_cast<int>(static_cast<float>(o->mPos.y) + p.y) - mPos.y);
            break;
        }
        default:
            break;
    }
}

// Gives the camera a point between the thrower and a held object, so that a throw does not drag
// the view along fully. An object without a thrower reports its own position.
int_point_struct ZSprite::GetPositionForCamera() const {
    const ZSprite* T = GetThrower();
    if (T == nullptr) {
        return mPos;
    }
    int a = mPos.x, b = mPos.y;
    const int c = T->SlotInt(114);  // THROWPT
    const AniFrame* frame = getCurrentAniFrame();
    if (c != 0 && frame != nullptr) {
        // The point's offset from the frame's centre is scaled and mirrored like the picture. y is
        // subtracted because frame points count downward and the world upward.
        const int_point_struct q = frame->GetOtherPt(c);
        const int_point_struct o = frame->GetCenterPt(0);
        const int dx = static_cast<int>(Slot(XSCALE) * static_cast<float>(q.x - o.x));
        a += FacingRight() ? dx : -dx;
        b -= static_cast<int>(Slot(YSCALE) * static_cast<float>(q.y - o.y));
    }
    // A share of 0 gives the thrower's position and 1 the held point: with the thrower at 100, the
    // point at 200 and 0.25, the result is 125.
    return {
        T->mPos.x + static_cast<int>(T->Slot(THROWCAMXPCT) * static_cast<float>(a - T->mPos.x)),
        T->mPos.y + static_cast<int>(T->Slot(THROWCAMYPCT) * static_cast<float>(b - T->mPos.y))};
}
