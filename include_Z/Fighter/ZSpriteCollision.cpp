// Boxes and collision: frame boxes as world rectangles, who may touch whom, the per-frame
// collision snapshot and the push between two overlapping collision boxes. The push is a sweep in
// single precision in a fixed order so that a re-simulated frame reproduces it bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// The first four values are bits of the INTERACT slot, tested by CanInteractWith; 64 further down
// belongs to the separate INVINCIBLE slot. They are combined as masks, so each must stay a
// distinct single bit within its slot.
constexpr int kCanHitAllies = 1;
constexpr int kCanBeHitByAllies = 2;
constexpr int kCannotHitEnemies = 4;
constexpr int kCannotBeHitByEnemies = 8;
constexpr int kInvincibleNoPushFromAttacker = 64;

struct CollisionTags {
    uint32_t hitstun = DJB2Hash("Hitstun");
    uint32_t wakeup = DJB2Hash("Wakeup");
    uint32_t assistMarkerOn = DJB2Hash("AssistMarker_On");
    uint32_t throwVictimHasExtent = DJB2Hash("ThrowVictimHasExtent");
};

const CollisionTags& Tags() {
    // Built on the first call and kept, so the tag names are hashed once rather than on each
    // collision test.
    static const CollisionTags tags;
    return tags;
}

int_rect_struct Shifted(int_rect_struct r, int dx, int dy) {
    r.top += dy;
    r.bottom += dy;
    r.left += dx;
    r.right += dx;
    return r;
}

// An attacker that its victim may not push while the victim reels from its hit.
bool KeepsVictimUnpushed(const ZSprite& a, const ZSprite& b) {
    // All conditions must hold together: a carries the bit, b names a as its attacker, and b is in
    // hitstun but not yet waking up. The test is one-directional, so CheckCollision asks it both
    // ways round.
    return (a.SlotInt(INVINCIBLE) & kInvincibleNoPushFromAttacker) != 0 &&
           b.mAttacker == a.mIndex && b.CurrentStateHasTag(Tags().hitstun) &&
           !b.CurrentStateHasTag(Tags().wakeup);
}

bool ThrownWithExtent(const ZSprite& s) {
    // An object whose thrower link resolves to nothing counts as not held, even with THROWN set.
    if (s.Slot(THROWN) == 0.0f) {
        return false;
    }
    const ZSprite* thrower = s.GetThrower();
    return thrower != nullptr && thrower->CurrentStateHasTag(Tags().throwVictimHasExtent);
}

// Box edges interpolated between the previous and the current moment, placed at q.
struct FloatRect {
    // y0 comes from top and y1 from bottom, so y0 is the larger y.
    float y0, y1, x0, x1;
};

FloatRect Interpolate(const int_rect_struct& cur, const int_rect_struct& prev, float t, float u,
                      float qx, float qy) {
    FloatRect r;
    // The weights t and u sum to 1, so a box that changes size or facing between the two moments
    // morphs gradually during the sweep. On the last step t is exactly 1 and the current box is
    // used unchanged.
    r.y0 = t * static_cast<float>(cur.top) + u * static_cast<float>(prev.top) + qy;
    r.y1 = t * static_cast<float>(cur.bottom) + u * static_cast<float>(prev.bottom) + qy;
    r.x0 = t * static_cast<float>(cur.left) + u * static_cast<float>(prev.left) + qx;
    r.x1 = t * static_cast<float>(cur.right) + u * static_cast<float>(prev.right) + qx;
    return r;
}

}  // namespace

int ZSprite::getNumBoxes(int list) const {
    // The unsigned cast turns a negative list into a huge number, so one comparison rejects both
    // -1 and 3.
    if (static_cast<unsigned>(list) > 2u) {
        return 0;
    }
    const AniFrame* frame = getCurrentAniFrame();
    return frame != nullptr ? static_cast<int>(frame->GetBoxes(list).size()) : 0;
}

int_rect_struct ZSprite::getNthBox(int list, int n) const {
    if (static_cast<unsigned>(list) > 2u) {
        return int_rect_struct::Zero;
    }
    const AniFrame* frame = getCurrentAniFrame();
    if (frame == nullptr || n < 0 || static_cast<size_t>(n) >= frame->GetBoxes(list).size()) {
        // Callers check n; an unchecked one gets an empty box rather than a stray read.
        return int_rect_struct::Zero;
    }
    return PlaceBox(frame->GetBoxes(list)[static_cast<size_t>(n)]);
}

int_rect_struct ZSprite::PlaceBox(const int_rect_struct& b) const {
    const int X = mPos.x;
    const int Y = mPos.y;
    int_rect_struct r;
    // Frame boxes measure y downwards and the world upwards, hence the subtraction. With Y = 0, a
    // frame top of -80 and bottom of 0 become world top 80 and bottom 0.
    r.top = Y - b.top;
    r.bottom = Y - b.bottom;
    if (FacingRight()) {
        r.left = X + b.left;
        r.right = X + b.right;
    } else {
        // Mirroring swaps the edges so that left stays the smaller x. At X = 100 a box from 10 to
        // 30 covers 110 to 130 facing right and 70 to 90 facing left.
        r.left = X - b.right;
        r.right = X - b.left;
    }
    const float xs = Slot(XSCALE);
    const float ys = Slot(YSCALE);
    // Scaling works about the object's position, after mirroring: at X = 100 with XSCALE 1.5, an
    // edge at 110 moves to 115. Fractions are cut towards zero in world coordinates.
    if (xs != 1.0f || ys != 1.0f) {
        const float fx = static_cast<float>(X);
        const float fy = static_cast<float>(Y);
        auto sx = [&](int x) {
            return static_cast<int>(std::trunc(xs * static_cast<float>(x - X) + fx));
        };
        auto sy = [&](int y) {
            return static_cast<int>(std::trunc(ys * static_cast<float>(y - Y) + fy));
        };
        r.left = sx(r.left);
        r.right = sx(r.right);
        r.top = sy(r.top);
        r.bottom = sy(r.bottom);
    }
    return r;
}

int_rect_struct ZSprite::getExtentRect(int_point_struct at) const {
    // Passing (0, 0) gives the box relative to the object's own position, the form the collision
    // snapshot and sweep need because they add positions separately.
    return Shifted(PlaceBox(mExtent), at.x - mPos.x, at.y - mPos.y);
}

int_rect_struct ZSprite::getDefaultExtentRect(int_point_struct at) const {
    // Unlike getExtentRect, this ignores XSCALE and YSCALE and uses the definition's box instead
    // of mExtent.
    const int_rect_struct b = mData != nullptr ? mData->GetDefaultExtent() : int_rect_struct{};
    int_rect_struct r;
    r.top = at.y - b.top;
    r.bottom = at.y - b.bottom;
    if (FacingRight()) {
        r.left = at.x + b.left;
        r.right = at.x + b.right;
    } else {
        r.left = at.x - b.right;
        r.right = at.x - b.left;
    }
    return r;
}

bool ZSprite::CanInteractWith(const ZSprite* other) const {
    if (other == nullptr) {
        return false;
    }
    const int mine = SlotInt(INTERACT);
    const int theirs = other->SlotInt(INTERACT);
    if (SlotInt(PLAYERNUM) == other->SlotInt(PLAYERNUM)) {
        // Between objects of one player, permission from either side is enough. Between opponents,
        // a veto from either side is enough to forbid. With both INTERACT slots at 0, opponents
        // interact and allies don't. The answer depends on direction, since different bits are
        // read from each side.
        return (mine & kCanHitAllies) != 0 || (theirs & kCanBeHitByAllies) != 0;
    }
    return (mine & kCannotHitEnemies) == 0 && (theirs & kCannotBeHitByEnemies) == 0;
}

void ZSprite::UpdateCollisionCheckInfo() {
    // These three values are the sweep's starting point and belong to one moment, so take them
    // together, before the object moves or changes its box.
    mCollisionPos = mPos;
    mCollisionExtent = getExtentRect({0, 0});
    mCollisionPushes = mSolid;
}

bool ZSprite::RectsOverlap(const int_rect_struct& a, const int_rect_struct& b) {
    // Touching edges count as overlap, and both rectangles need bottom no greater than top in y.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool ZSprite::CheckCollision(ZSprite* a, ZSprite* b) {
    if (a == nullptr || b == nullptr || !a->mSolid || !b->mSolid) {
        return false;
    }
    if (KeepsVictimUnpushed(*a, *b) || KeepsVictimUnpushed(*b, *a)) {
        return false;
    }
    const int_rect_struct ra = a->getExtentRect({0, 0});
    const int_rect_struct rb = b->getExtentRect({0, 0});
    const int_point_struct pa = a->mPos;
    const int_point_struct pb = b->mPos;
    // If either object was not solid at its snapshot, both start from their current place. The
    // sweep then has no travel and tests the present overlap in one step.
    const bool usePrevious = a->mCollisionPushes && b->mCollisionPushes;
    const int_rect_struct qa0 = usePrevious ? a->mCollisionExtent : ra;
    const int_rect_struct qb0 = usePrevious ? b->mCollisionExtent : rb;
    const int_point_struct pa0 = usePrevious ? a->mCollisionPos : pa;
    const int_point_struct pb0 = usePrevious ? b->mCollisionPos : pb;

    // Apart on an axis both before and now: nothing to resolve.
    auto bAbove = [](const int_rect_struct& A, int_point_struct PA, const int_rect_struct& B,
                     int_point_struct PB) { return B.top + PB.y < A.bottom + PA.y; };
    auto aRight = [](const int_rect_struct& A, int_point_struct PA, const int_rect_struct& B,
                     int_point_struct PB) { return A.left + PA.x > B.right + PB.x; };
    auto aLeft = [](const int_rect_struct& A, int_point_struct PA, const int_rect_struct& B,
                    int_point_struct PB) { return A.right + PA.x < B.left + PB.x; };
    // An axis rules out contact only if the objects are apart on the same side at both moments. If
    // a was left of b and is now right of it, they may have crossed, so the sweep must run. By the
    // y direction used here, bAbove holds when B lies wholly at smaller y than A.
    if ((bAbove(qa0, pa0, qb0, pb0) && bAbove(ra, pa, rb, pb)) ||
        (bAbove(qb0, pb0, qa0, pa0) && bAbove(rb, pb, ra, pa)) ||
        (aRight(qa0, pa0, qb0, pb0) && aRight(ra, pa, rb, pb)) ||
        (aLeft(qa0, pa0, qb0, pb0) && aLeft(ra, pa, rb, pb))) {
        return false;
    }

    // The step count is the largest horizontal travel of any box edge, at least 1, so no edge
    // moves more than about one unit per step. An edge going from 100 to 112 gives 12 steps.
    // Vertical travel does not add steps.
    int n = 1;
    n = std::max(n, std::abs((qa0.left + pa0.x) - (ra.left + pa.x)));
    n = std::max(n, std::abs((qa0.right + pa0.x) - (ra.right + pa.x)));
    n = std::max(n, std::abs((qb0.left + pb0.x) - (rb.left + pb.x)));
    n = std::max(n, std::abs((qb0.right + pb0.x) - (rb.right + pb.x)));
    const float fn = static_cast<float>(n);
    float dax = static_cast<float>(pa.x - pa0.x);
    float day = static_cast<float>(pa.y - pa0.y);
    float dbx = static_cast<float>(pb.x - pb0.x);
    float dby = static_cast<float>(pb.y - pb0.y);
    if (n != 1) {
        dax /= fn;
        day /= fn;
        dbx /= fn;
        dby /= fn;
    }

    // The shares say how much of the separation each object takes and always sum to 1; a share of
    // 0 means the other object does all the moving.
    float sa = 0.5f;
    float sb = 0.5f;
    const bool aPoint = a->Slot(ISPOINT) != 0.0f;
    const bool bPoint = b->Slot(ISPOINT) != 0.0f;
    if (aPoint && !bPoint && b->CurrentStateHasTag(Tags().assistMarkerOn)) {
        sa = 0.0f;
        sb = 1.0f;
    } else if (bPoint && !aPoint && a->CurrentStateHasTag(Tags().assistMarkerOn)) {
        sa = 1.0f;
        sb = 0.0f;
    }
    // Tested after the assist rule so that it overrides it: a held victim stays put and the other
    // object yields. If both are held, a stays.
    if (ThrownWithExtent(*a)) {
        sa = 0.0f;
        sb = 1.0f;
    } else if (ThrownWithExtent(*b)) {
        sa = 1.0f;
        sb = 0.0f;
    }

    float qax = static_cast<float>(pa0.x);
    float qay = static_cast<float>(pa0.y);
    float qbx = static_cast<float>(pb0.x);
    float qby = static_cast<float>(pb0.y);
    float allow = 0.0f;
    bool decided = false;
    bool aIsLeft = true;
    const bool bothInHitpause = a->Slot(HITPAUSE) > 0.0f && b->Slot(HITPAUSE) > 0.0f;
    for (int i = 1; i <= n; ++i) {
        qax += dax;
        qay += day;
        qbx += dbx;
        qby += dby;
        const float t = static_cast<float>(i) / fn;
        const float u = 1.0f - t;
        const FloatRect ea = Interpolate(ra, qa0, t, u, qax, qay);
        const FloatRect eb = Interpolate(rb, qb0, t, u, qbx, qby);
        if (!(ea.y1 <= eb.y0 && eb.y1 <= ea.y0)) {
            continue;
        }
        // The side is settled at the first step where the boxes meet vertically and then kept, so
        // objects that would cross are still pushed back the way they came. Equal x puts a on the
        // left.
        if (!decided) {
            aIsLeft = qax <= qbx;
            const float overlap = aIsLeft ? ea.x1 - eb.x0 : eb.x1 - ea.x0;
            const float wanted =
                overlap > 0.0f ? (bothInHitpause ? overlap : overlap / 2.0f) : 0.0f;
            // Overlap already present at that first step is only partly removed: for 20 units, 10
            // are tolerated and equal shares move each object 5. When both are in hit pause all 20
            // are tolerated, so the pause does not slide them apart. Without initial overlap
            // nothing is tolerated.
            allow = std::max(allow, wanted);
            decided = true;
        }
        const float overlap = aIsLeft ? ea.x1 - eb.x0 : eb.x1 - ea.x0;
        if (overlap > allow) {
            const float e = overlap - allow;
            if (aIsLeft) {
                // The correction stays in the swept position, so later steps continue from the
                // pushed place instead of repeating the full overlap.
                qax -= sa * e;
                qbx += sb * e;
            } else {
                qbx -= sb * e;
                qax += sa * e;
            }
        }
    }
    // Only the whole-unit difference from the current position is added: a swept x of 95.5 against
    // 100 gives -5. Adding lets pushes from several partners accumulate; mPos itself is not
    // changed here. True means the sweep ran, even if both differences are 0.
    a->mPendingMove.x += static_cast<float>(static_cast<int>(std::trunc(qax)) - pa.x);
    b->mPendingMove.x += static_cast<float>(static_cast<int>(std::trunc(qbx)) - pb.x);
    return true;
}
