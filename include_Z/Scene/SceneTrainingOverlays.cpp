// The training overlays drawn over the fight: attack data, the stage grid, hit boxes, position
// markers, frame points, hitstun bars and the frame-attribute history strip. Screen places are
// worked out with y counted from the top (pixels of the 1280 x 720 layout or fractions) and
// flipped for the immediate-mode drawing, whose screen y grows upward.
#include "include_Z/Scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/World/World.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;
constexpr int kPointAssistLock = 34;

// The corners are joined in the order a, b, d, e and back to a, so the outline closes even when
// left exceeds right or top lies below bottom.
void DebugDrawRect(const int_rect_struct& r, float z, Color32BGRA c) {
    const Vector3 a{static_cast<float>(r.left), static_cast<float>(r.top), z};
    const Vector3 b{static_cast<float>(r.right), static_cast<float>(r.top), z};
    const Vector3 d{static_cast<float>(r.right), static_cast<float>(r.bottom), z};
    const Vector3 e{static_cast<float>(r.left), static_cast<float>(r.bottom), z};
    DebugDraw::DrawLine3d(a, b, c);
    DebugDraw::DrawLine3d(b, d, c);
    DebugDraw::DrawLine3d(d, e, c);
    DebugDraw::DrawLine3d(e, a, c);
}

// Only the fill uses alpha; the outline keeps the alpha already in c. The fill's sides are sorted
// with min and max because a box may arrive with left and right swapped. Clamping comes before the
// cast so that the result fits a byte: 0.5 becomes 127, and 1.4 becomes 255 rather than 357.
void DebugDrawHitbox(const int_rect_struct& r, float z, Color32BGRA c, float alpha) {
    Color32BGRA fill = c;
    fill.a = static_cast<uint8_t>(std::min(std::max(alpha, 0.0f), 1.0f) * 255.0f);
    DebugDraw::DrawWorldSpaceRect(Rect<float>{static_cast<float>(std::min(r.left, r.right)),
                                              static_cast<float>(std::max(r.left, r.right)),
                                              static_cast<float>(std::min(r.top, r.bottom)),
                                              static_cast<float>(std::max(r.top, r.bottom))},
                                  fill);
    DebugDrawRect(r, z, c);
}

// The size is half a side, so 5.1 draws a square 10.2 world units wide centred on p.
void DrawSquare(int_point_struct p, float half, Color32BGRA c) {
    DebugDraw::DrawWorldSpaceRect(Rect<float>{p.x - half, p.x + half, p.y - half, p.y + half}, c);
}

// Blocking is looked at first, unless the low three bits of invincible are all set. Block 1 with
// invincible 3 therefore gives the block colour (0, 255, 255), while block 1 with invincible 7
// falls through to (255, 255, 255). A block value with neither low bit set, such as 4, gets the
// same colour as a plain hurt box.
Color32BGRA HurtBoxColour(int block, int invincible) {
    if ((invincible & 7) != 7 && block != 0) {
        if ((block & 3) == 3) {
            return Color32BGRA(255, 0, 255, 255);
        }
        if (block & 1) {
            return Color32BGRA(0, 255, 255, 255);
        }
        if (block & 2) {
            return Color32BGRA(0, 0, 255, 255);
        }
        return Color32BGRA(0, 220, 50, 255);
    }
    if (invincible != 0) {
        // Bit 0x20 outranks the lower bits. Without it, bit 4 sets the first component and bits 1
        // and 2 together set the third: 4 gives (255, 255, 0), 3 gives (0, 255, 255) and 1 gives
        // (0, 255, 0).
        if (invincible & 0x20) {
            return Color32BGRA(255, 140, 30, 255);
        }
        return Color32BGRA((invincible & 4) ? 255 : 0, 255, (invincible & 3) == 3 ? 255 : 0, 255);
    }
    return Color32BGRA(0, 220, 50, 255);
}

}  // namespace

// The control symbols are drawn whatever the fight type. After that the options come from the
// training settings or, in a replay of a local versus fight, from two replay settings with the
// rest left at their defaults. Other fights stop there.
void Scene::RenderTrainingOverlays() {
    TrainingOverlays::TrainingOverlayOptions opts;
    RenderTrainingControlSymbols();
    if (IsTrainingFight()) {
        opts = mTrainingOverlays.mTrainingOverlayOptions;
    } else if (mReplays.IsReplayPlayback() && mFightType == FIGHT_TYPE_LOCAL_VERSUS) {
        opts.hitBoxes = mTrainingOverlays.mReplayOverlaySettings[0];
        opts.attackData = mTrainingOverlays.mReplayOverlaySettings[2];
    } else {
        return;
    }
    // Called even with the option off, since the method keeps the numbers current and uses the
    // flag only to decide on sending them.
    UpdateTrainingAttackData(opts.attackData);

    const Rect<float> view = FightViewRect();
    const World* world = mWorlds.mWorld.get();
    if (opts.stageGrid && world != nullptr) {
        for (int x = 0; x < world->mStageSize.x; x += 200) {
            for (int y = world->mBottom; y < world->mStageSize.y; y += 200) {
                // Cells starting more than one cell width outside the view are skipped. With
                // view.x0 at 500, the cell from 200 to 400 is dropped and the one from 400 to 600
                // is drawn.
                if (x < view.x0 - 200 || x > view.x1 + 200 || y < view.y0 - 200 ||
                    y > view.y1 + 200) {
                    continue;
                }
                int_rect_struct cell;
                cell.left = x;
                cell.right = x + 200;
                cell.bottom = y;
                // World y grows upward, so the top edge is the larger value.
                cell.top = y + 200;
                DebugDrawRect(cell, 0.0f, Color32BGRA::FromArgb(0x66ffffff));
            }
        }
    }

    if (IsTrainingFight() && opts.advancedAttackData) {
        // The refresh must precede the drawing, because the panel only reads the stored info.
        RefreshIPSInfo();
        RenderIPSPanel();
    }

    const uint32_t victimHash = DJB2Hash("Victim", 5381u);
    static const Color32BGRA kPointColours[6] = {
        Color32BGRA::FromArgb(0xffff0000), Color32BGRA::FromArgb(0xffff9600),
        Color32BGRA::FromArgb(0xffffff00), Color32BGRA::FromArgb(0xff00ffff),
        Color32BGRA::FromArgb(0xff0000ff), Color32BGRA::FromArgb(0xffff00ff)};
    const SpriteData* sparkData = mHitsparkSpriteData.get();
    // Layers run from 19 down to 0 and each layer's sprites from the end of the list to its start,
    // so overlays of low layers and early entries are drawn last. Each sprite belongs to one layer
    // and is handled once.
    for (int layer = 19; layer >= 0; --layer) {
        // The unsigned index is tested before it is decremented, so the body sees size - 1 down to
        // 0 and an empty list is never entered.
        for (unsigned k = mZSpriteList.size(); k-- > 0;) {
            ZSprite& s = mZSpriteList[k];
            if (s.mDrawLayer != layer || !IsDrawable(s) || s.mData == sparkData) {
                continue;
            }
            // A sprite with no alpha shows no boxes, though its markers and points below can still
            // be drawn. Hurt boxes are kind 1 and hit boxes kind 0; the hit boxes come last so
            // that they lie over the others.
            if (opts.hitBoxes && s.Slot(ALPHA) > 0.0f) {
                const Color32BGRA hurt = HurtBoxColour(s.SlotInt(BLOCKTYPE), s.SlotInt(INVINCIBLE));
                for (int i = 0; i < s.getNumBoxes(1); ++i) {
                    DebugDrawHitbox(s.getNthBox(1, i), 0.0f, hurt, 0x3f / 255.0f);
                }
                // Push boxes depend on the hit box option as well as their own, and on the sprite
                // currently pushing.
                if (opts.pushBoxes && s.mCollisionPushes) {
                    const Color32BGRA push = (s.SlotInt(INVINCIBLE) & 0x40)
                                                 ? Color32BGRA(255, 140, 30, 255)
                                                 : Color32BGRA(0, 0, 255, 255);
                    DebugDrawHitbox(s.getExtentRect(s.getPosition()), 0.0f, push, 0x3f / 255.0f);
                }
                if (s.mHitActive) {
                    for (int i = 0; i < s.getNumBoxes(0); ++i) {
                        DebugDrawHitbox(s.getNthBox(0, i), 0.0f, Color32BGRA(255, 0, 0, 255),
                                        0x59 / 255.0f);
                    }
                }
            }
            if (opts.positionMarkers) {
                // The sign of the lock slot picks the colour, with zero as its own case. A
                // positive COUNTERHIT then replaces whichever was picked.
                const float lock = s.Slot(kPointAssistLock);
                Color32BGRA c = lock > 0.0f   ? Color32BGRA::FromArgb(0xff00ff00)
                                : lock < 0.0f ? Color32BGRA::FromArgb(0xffff0000)
                                              : Color32BGRA::FromArgb(0xff0000ff);
                if (s.Slot(COUNTERHIT) > 0.0f) {
                    c = Color32BGRA::FromArgb(0xffff00ff);
                }
                DrawSquare(s.getPosition(), s.IsOwnLeader() ? 5.1f : 3.5f, c);
            }
            if (opts.framePoints) {
                if (const AniFrame* frame = s.getCurrentAniFrame()) {
                    // Both centre points are subtracted from every frame point, giving an offset
                    // from the sprite's position before scale and facing are applied.
                    const int_point_struct c1 = frame->GetCenterPt(1);
                    const int_point_struct c0 = frame->GetCenterPt(0);
                    for (size_t i = 0; i < frame->mPoints.size(); ++i) {
                        const AniFrame::PtInfo_struct& pt = frame->mPoints[i];
                        // With a point at 150, centres at 100 and 10 and a scale of 1.5, the
                        // offset is 60, or -60 when FACINGDIR is not 1. The cast drops any
                        // fraction.
                        int dx = static_cast<int>(s.Slot(XSCALE) *
                                                  static_cast<float>(pt.point.x - c1.x - c0.x));
                        if (s.Slot(FACINGDIR) != 1.0f) {
                            dx = -dx;
                        }
                        const int dy = static_cast<int>(
                            s.Slot(YSCALE) * static_cast<float>(pt.point.y - c1.y - c0.y));
                        // Frame points count y downward and the world counts it upward, so dy is
                        // subtracted while dx is added.
                        const int_point_struct at{s.getPosition().x + dx, s.getPosition().y - dy};
                        if (pt.hash == victimHash) {
                            DrawSquare(at, 9.1f, Color32BGRA::FromArgb(0xff00ffff));
                        } else {
                            // Colours repeat after six points, so point 7 takes colour 1.
                            DrawSquare(at, 5.1f, kPointColours[i % 6]);
                        }
                    }
                }
            }
            // The bar needs one of these animation hints or a non-zero BLOCKTYPE in addition to
            // remaining hitstun.
            const int hint = s.SlotInt(CombatSlots::ANIMHINT);
            const bool reeling = hint == 0 || hint == 4 || hint == 5 || hint == 6 || hint == 18 ||
                                 s.Slot(BLOCKTYPE) != 0.0f;
            // The view's width and height are checked here because the conversion below divides by
            // both.
            if (opts.hitstunBar && s.IsOwnLeader() && s.Slot(CombatSlots::ISPROJECTILE) <= 0.0f &&
                s.Slot(HITSTUN) > 0.0f && reeling && view.x1 > view.x0 && view.y1 > view.y0) {
                // Maps the world position to the 1280 x 720 layout, with y turned to count from
                // the top. In a view spanning x 400 to 1040 and y 0 to 360, the position (560, 90)
                // becomes (320, 540).
                const float sx = (s.getPosition().x - view.x0) * kScreenW / (view.x1 - view.x0);
                const float sy =
                    kScreenH - (s.getPosition().y - view.y0) * kScreenH / (view.y1 - view.y0);
                for (const ScreenBox& b : TrainingOverlays::HitstunBarBoxes(
                         sx, sy, static_cast<int>(s.Slot(HITSTUN)), s.Slot(FACINGDIR) == 1.0f)) {
                    // The bar's boxes are in layout pixels, so they are divided down to the
                    // fractions the draw call takes. The history boxes below are already
                    // fractions.
                    DebugDraw::DrawScreenRectFromTop(b.x0 / kScreenW, b.x1 / kScreenW,
                                                     b.y0 / kScreenH, b.y1 / kScreenH, b.colour);
                }
            }
        }
    }

    // Drawn after the sprite loop so that the strip lies over the sprites' overlays.
    if (IsTrainingFight() && opts.advancedAttackData) {
        for (const ScreenBox& b :
             TrainingOverlays::FrameHistoryBoxes(mTrainingOverlays.mFrameAttributeHistory)) {
            DebugDraw::DrawScreenRectFromTop(b.x0, b.x1, b.y0, b.y1, b.colour);
        }
    }
}

// Rebuilds the stored info from p1's states in one go. Returning early leaves the previous info in
// place, and RenderIPSPanel goes on showing it.
void Scene::RefreshIPSInfo() {
    const ZSprite* p1 = GetPlayerByNum(0);
    const ZSprite* p2 = GetPlayerByNum(3);
    if (p1 == nullptr || p2 == nullptr || p1->mData == nullptr) {
        return;
    }
    // A rebuild happens in the intro, after an abort, when the point character differs from the
    // one the info was built for, or while IPSSTAGE and p2's mComboHits are both above zero.
    // Otherwise the last result stays on the panel.
    const bool refresh = mFight.mMatchState == MATCH_STATE_INTRO ||
                         mFight.mMatchState == MATCH_STATE_ABORTED ||
                         mTrainingOverlays.currTrainingModeIPSInfo.builtFor != p1->mIndex ||
                         (p1->Slot(IPSSTAGE) > 0.0f && p2->mComboHits > 0);
    if (!refresh) {
        return;
    }
    TrainingOverlays::IPSInfo& ips = mTrainingOverlays.currTrainingModeIPSInfo;
    // Saved before the reset wipes it. It is put back only above stage 4, so stage 5 keeps the
    // current hash and stage 4 drops it.
    const uint32_t keptHash = ips.currentHash;
    ips = TrainingOverlays::IPSInfo();
    ips.builtFor = p1->mIndex;
    if (p1->Slot(IPSSTAGE) > 4.0f) {
        ips.currentHash = keptHash;
    }
    static const char* const kStanding[6] = {"s.LP", "s.MP", "s.HP", "s.LK", "s.MK", "s.HK"};
    static const char* const kJumping[6] = {"j.LP", "j.MP", "j.HP", "j.LK", "j.MK", "j.HK"};
    const auto hash = [](const char* text) { return DJB2Hash(text, 5381u); };
    // Several states can share a hash; the map asks about each one once and skips zero. It also
    // yields the hashes in ascending order, so the extras are filled in an order that does not
    // depend on how the states are numbered.
    std::map<uint32_t, bool> marks;
    for (int i = 0; i < p1->mData->GetNumStates(); ++i) {
        const SpriteState* state = p1->mData->GetStateByNumber(i);
        const uint32_t h = state != nullptr ? state->GetJuggleLimitHash() : 0;
        if (h != 0 && marks.count(h) == 0) {
            marks[h] = p1->IsHashJuggleLimited(h);
        }
    }
    // These hashes count as placed, so they take no extra slot and never reach the panel.
    const uint32_t skipped[5] = {hash("GrabsDontHit"), hash("GrabsDontHit2"), hash("GrabsDontHit3"),
                                 hash("CantHit"), hash("AssistOnly")};
    int next = 0;
    for (const auto& entry : marks) {
        bool placed = false;
        for (int n = 0; n < 6; ++n) {
            if (entry.first == hash(kStanding[n])) {
                ips.standingNormals[n] = ips.standingNormals[n] || entry.second;
                placed = true;
            } else if (entry.first == hash(kJumping[n])) {
                ips.jumpingNormals[n] = ips.jumpingNormals[n] || entry.second;
                placed = true;
            }
        }
        if (entry.first == hash("Snapback")) {
            ips.snapback = ips.snapback || entry.second;
            placed = true;
        } else if (entry.first == hash("Tag_In")) {
            ips.tagIn = ips.tagIn || entry.second;
            placed = true;
        }
        for (uint32_t s : skipped) {
            placed = placed || entry.first == s;
        }
        // Once the extras are full, further unnamed hashes are dropped, but the loop goes on
        // because a later entry may still be a normal, Snapback or Tag_In.
        if (placed || next >= TrainingOverlays::IPSInfo::kNumExtras) {
            continue;
        }
        TrainingOverlays::IPSInfo::Extra& extra = ips.extras[next];
        extra.mark = entry.second;
        const int index = p1->mData->GetIPSHashDisplayIndex(entry.first);
        // Without a display index of its own, a hash takes its filling position: the third extra
        // gets place 2.
        extra.displayIndex = index == -1 ? next : index;
        extra.current = entry.first == ips.currentHash;
        ++next;
    }
}

// Draws from the stored info and works out no marks itself. p1 is still needed for the backdrop,
// the tracker search and the bar flags.
void Scene::RenderIPSPanel() {
    const ZSprite* p1 = GetPlayerByNum(0);
    if (p1 == nullptr) {
        return;
    }
    const TrainingOverlays::IPSInfo& ips = mTrainingOverlays.currTrainingModeIPSInfo;
    // The parry tracker of the one character that has it.
    const ZSprite* tracker = nullptr;
    if (p1->mSlots.GetAsHashCurrentValueOf(MYNAME) == DJB2Hash("Brassmoor", 5381u)) {
        const uint32_t trackerName = DJB2Hash("Brassmoor_ParryTracker", 5381u);
        // The search ends at the first visible sprite that has p1 as leader and carries the
        // tracker's name. Finding none leaves tracker null, which gives the shorter panel without
        // bars.
        for (unsigned k = 0; k < mZSpriteList.size() && tracker == nullptr; ++k) {
            const ZSprite& s = mZSpriteList[k];
            if (!IsHiddenObject(s) && s.GetLeader() == p1 &&
                s.mSlots.GetAsHashCurrentValueOf(MYNAME) == trackerName) {
                tracker = &s;
            }
        }
    }
    // The backdrop brightens with PBGCTIMER up to 5: at 2.5, v is 0.5 and the colour is (0, 127,
    // 37), while at zero or below it is black.
    const float v = std::min(std::max(p1->Slot(PBGCTIMER) / 5.0f, 0.0f), 1.0f);
    DebugDraw::DrawScreenRectFromTop(
        0.4453125f, 0.5625f, tracker != nullptr ? 0.6486111f : 0.6902778f, 0.8194444f,
        Color32BGRA(0, static_cast<uint8_t>(255.0f * v), static_cast<uint8_t>(74.0f * v), 128));
    // Being current outranks being marked, so a hash that is both shows white.
    const auto colourOf = [](bool current, bool mark) {
        return current ? Color32BGRA::FromArgb(0xffffffff)
               : mark  ? Color32BGRA::FromArgb(0xffff0000)
                       : Color32BGRA::FromArgb(0x3300ff00);
    };
    const auto circle = [](float x, float y, int radius, int segments, Color32BGRA c, float start,
                           float sweep) {
        // Callers give y from the top; the flip here turns 572 into 148 for the upward-growing
        // screen y.
        DebugDraw::DrawScreenSpaceNGon(Vector3{x, kScreenH - y, 0.0f}, radius, c, c, segments,
                                       start, sweep);
    };
    static const char* const kStanding[6] = {"s.LP", "s.MP", "s.HP", "s.LK", "s.MK", "s.HK"};
    static const char* const kJumping[6] = {"j.LP", "j.MP", "j.HP", "j.LK", "j.MK", "j.HK"};
    for (int i = 0; i < 6; ++i) {
        // Three columns, with the second row above the first: i = 4 lands at (610, 550). The
        // larger black disc goes down first and is left visible as a rim around the two half
        // discs, jumping in one and standing in the other.
        const float x = 588.0f + (i % 3) * 22.0f;
        const float y = 572.0f - (i / 3) * 22.0f;
        circle(x, y, 11, 9, Color32BGRA::FromArgb(0xff000000), 0.0f, 360.0f);
        circle(x, y, 8, 5,
               colourOf(ips.currentHash == DJB2Hash(kJumping[i], 5381u), ips.jumpingNormals[i]),
               0.0f, 180.0f);
        circle(x, y, 8, 5,
               colourOf(ips.currentHash == DJB2Hash(kStanding[i], 5381u), ips.standingNormals[i]),
               180.0f, 180.0f);
    }
    for (const TrainingOverlays::IPSInfo::Extra& extra : ips.extras) {
        // A negative index means the entry has no place on the panel.
        if (extra.displayIndex < 0) {
            continue;
        }
        // Five extras to a row, rows going upward: index 7 lands at (683, 562).
        const float x = 659.0f + (extra.displayIndex % 5) * 12.0f;
        const float y = 574.0f - (extra.displayIndex / 5) * 12.0f;
        circle(x, y, 6, 9, Color32BGRA::FromArgb(0xff000000), 0.0f, 360.0f);
        circle(x, y, 4, 5, colourOf(extra.current, extra.mark), 0.0f, 360.0f);
    }
    const struct {
        float x;
        bool mark;
        const char* name;
    } marks[2] = {{598.0f, ips.snapback, "Snapback"}, {622.0f, ips.tagIn, "Tag_In"}};
    for (const auto& m : marks) {
        circle(m.x, 519.0f, 6, 9, Color32BGRA::FromArgb(0xff000000), 0.0f, 360.0f);
        circle(m.x, 519.0f, 4, 5, colourOf(ips.currentHash == DJB2Hash(m.name, 5381u), m.mark),
               0.0f, 360.0f);
    }
    if (tracker == nullptr) {
        return;
    }
    // The slot is read from the tracker but the flag from p1. A flag of -1 means the bar needs
    // none.
    const struct {
        int slot;
        uint32_t colour;
        float y0, y1;
        int flag;
    } bars[4] = {{163, 0xff00ffff, 0.6930556f, 0.7013889f, 20},
                 {164, 0xffff9600, 0.6833333f, 0.6916667f, -1},
                 {168, 0xff00ffff, 0.6666667f, 0.675f, 21},
                 {169, 0xffff9600, 0.6569444f, 0.6652778f, -1}};
    for (const auto& bar : bars) {
        // Fractions are cut off, so 0.9 draws no bar.
        const int units = static_cast<int>(tracker->Slot(bar.slot));
        if (units <= 0 || (bar.flag >= 0 && !p1->mSlots.GetCurrentValueOfFlag(bar.flag))) {
            continue;
        }
        // Each unit is four layout pixels wide: 10 units give a bar of 40 pixels starting at x
        // 576.
        DebugDraw::DrawScreenRectFromTop(0.45f, 0.45f + 4.0f * units / kScreenW, bar.y0, bar.y1,
                                         Color32BGRA::FromArgb(bar.colour));
    }
}
