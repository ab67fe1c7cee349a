// Throws: taking an object as a held victim and letting it go. A held victim's moves are passed
// down the chain of held victims (a thrown thrower carries its own victim along).
#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/Animation.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FightDamageMultiplier.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// Flag the data reads as "this throw may not be escaped".
constexpr int kThrowEscapeFlag = 62;

// The victim's undizzy meter is full late in the thrower's combo: "burstable".
bool BurstableOnThrow(ZSprite& victim, const ZSprite* leader) {
    // The slot's default value serves as the meter's maximum. A maximum of zero is excluded, or an
    // empty meter would count as full.
    const float maxStun = victim.DefaultSlot(TOTALSTUN);
    if (leader != nullptr && maxStun > 0.0f && victim.Slot(TOTALSTUN) >= maxStun &&
        leader->mComboStage > 4 && victim.Slot(ISPOINT) != 0.0f) {
        // Raises to at least 2 without lowering: 1 becomes 2, 3 stays 3. This write happens inside
        // the test, so calling it is not free of effects.
        victim.SetSlot(INFINITEFOUND, std::max(victim.Slot(INFINITEFOUND), 2.0f));
        return true;
    }
    return false;
}

// Applies `top`'s pending move at once and carries it down `depth` further held victims at
// once; the object below that depth takes it through ApplyPositionChanges. Afterwards the
// pending moves of the objects moved at once are cleared.
void ChainMove(ZSprite* top, int depth) {
    // chain holds top plus up to `depth` further objects, so depth must not exceed 7; the callers
    // here pass 4 and 5.
    ZSprite* chain[8] = {};
    int n = 0;
    top->ChangePositionImmediate(top->mPendingMove);
    chain[n++] = top;
    ZSprite* holder = top;
    for (int i = 0; i <= depth; ++i) {
        ZSprite* v = holder->GetHeldVictim();
        // Stops at the end of the chain, or when the links lead back to top, which would otherwise
        // be moved a second time.
        if (v == nullptr || v == top) {
            break;
        }
        // Each victim adds its holder's total, so moves build up down the chain: 10 for top and 3
        // for its victim make 13, and the next one down starts from 13.
        v->mPendingMove.x += holder->mPendingMove.x;
        v->mPendingMove.y += holder->mPendingMove.y;
        // This last object is not put in `chain`, so its pending move is not cleared below.
        if (i == depth) {
            v->ApplyPositionChanges();
            break;
        }
        v->ChangePositionImmediate(v->mPendingMove);
        chain[n++] = v;
        holder = v;
    }
    // Cleared only after the walk, because each step still reads its holder's pending move.
    for (int i = 0; i < n; ++i) {
        chain[i]->mPendingMove = {};
    }
}

// `thrower` may be null when the victim's link no longer leads to an object; then only the
// victim's side is reset. The thrower's links are cleared only if they still name this victim, so
// one that has since taken another keeps it.
void LetGo(ZSprite* victim, ZSprite* thrower, int depth) {
    if (thrower != nullptr && thrower->mHeldVictim == victim->mIndex) {
        thrower->mHeldVictim = ZSprite::kNone;
        thrower->mThrowVictim = ZSprite::kNone;
    }
    victim->mThrower = ZSprite::kNone;
    ChainMove(victim, depth);
    victim->SetSlot(THROWN, 0.0f);
    victim->SetSlot(CombatSlots::THROWFATAL, 0.0f);
}

}  // namespace

// Any earlier hold is ended first, and that has to precede the rest because LetGo resets mThrower
// and THROWN, both set again below. Only the victim's end of the link is written here, not the new
// thrower's mHeldVictim.
void ZSprite::getThrownBy(ZSprite* thrower) {
    if (ZSprite* old = GetThrower()) {
        LetGo(this, old, 5);
    } else if (mThrower != kNone) {
        LetGo(this, nullptr, 5);
    }
    mThrower = thrower != nullptr ? thrower->mIndex : kNone;
    // Saved before mState changes, since the restart is given the state being left.
    SpriteState* previous = mState;
    if (mData != nullptr && mData->GetThrownState() != nullptr) {
        mState = mData->GetThrownState();
        RestartAnimAndFixSlots(previous);
    }
    SetSlot(THROWN, 1.0f);
    // A hit or block still marked on the object is dropped in favour of the throw. HITPAUSE is
    // zeroed only in that case; otherwise it is left as it is.
    if (mWasTouched || mWasBlocked || Slot(GOTHIT) != 0.0f || Slot(BLOCKED) != 0.0f) {
        SetSlot(HITPAUSE, 0.0f);
        SetSlot(GOTHIT, 0.0f);
        SetSlot(BLOCKED, 0.0f);
        mWasTouched = mWasBlocked = false;
    }
    mTransitionEntered.reset();
    mTransitionLatched = false;
}

// Ignored unless `thrower` is the present holder, so an earlier thrower cannot free a victim that
// another object has taken.
void ZSprite::getUnThrownBy(ZSprite* thrower) {
    if (thrower == nullptr || mThrower != thrower->mIndex) {
        return;
    }
    LetGo(this, thrower, 4);
}

// Both ends of the link must agree; mHeldVictim alone may name an object that is now held by
// someone else.
bool ZSprite::HoldsOwnVictim() const {
    const ZSprite* v = GetHeldVictim();
    return v != nullptr && v->mThrower == mIndex;
}

// Applies the thrower's current throw slots to its victim in a fixed order: position, added hits,
// added damage, then the finalize step, which acts on the fatal mark the damage may have set.
void ZSprite::SetThrowVarsOnVictim(bool place) {
    if (!HoldsOwnVictim()) {
        return;
    }
    ZSprite& V = *GetHeldVictim();
    if (place) {
        if (V.mState != nullptr && V.mState->mAnimation) {
            // THROW counts frames from 1, so THROW = 3 shows frame 2. The max keeps 0 from turning
            // into frame -1.
            V.mState->mAnimation->SetFrameToNumber(std::max(SlotInt(THROW) - 1, 0), V.mAnimStatus);
        }
        const int X = mPos.x;
        const int Y = mPos.y;
        int x = X;
        int y = Y;
        if (const AniFrame* frame = getCurrentAniFrame()) {
            const int_point_struct p = frame->GetOtherPt(6);
            const int_point_struct c = frame->GetCenterPt(0);
            const int throwX = static_cast<int>(Slot(CombatSlots::THROWX));
            // Horizontal offsets mirror with facing. With X = 100, p.x = 30, c.x = 10 and throwX =
            // 5, x is 125 facing right and 75 facing left. The vertical offset is not mirrored.
            x = FacingRight() ? X + p.x - c.x + throwX : X + c.x - p.x - throwX;
            y = Y + static_cast<int>(Slot(CombatSlots::THROWY)) + c.y - p.y;
        }
        const float xs = Slot(XSCALE);
        const float ys = Slot(YSCALE);
        if (xs != 1.0f || ys != 1.0f) {
            // Scales the offset about the thrower's own position, not the coordinate itself: X =
            // 100, x = 125 and a scale of 1.5 give 137.5, cut to 137.
            x = static_cast<int>(
                std::trunc(xs * static_cast<float>(x - X) + static_cast<float>(X)));
            y = static_cast<int>(
                std::trunc(ys * static_cast<float>(y - Y) + static_cast<float>(Y)));
        }
        const int throwPt = static_cast<int>(Slot(CombatSlots::THROWPT));
        const AniFrame* victimFrame = V.getCurrentAniFrame();
        // Shifts the victim so that its chosen point, not its centre, lands on the target. A point
        // 12 right of the centre at scale 1 moves x by -12 when the victim faces right and by +12
        // when it faces left.
        if (throwPt != 0 && getCurrentAniFrame() != nullptr && victimFrame != nullptr) {
            const int_point_struct q = victimFrame->GetOtherPt(throwPt);
            const int_point_struct c = victimFrame->GetCenterPt(0);
            int d = static_cast<int>(std::trunc(V.Slot(XSCALE) * static_cast<float>(q.x - c.x)));
            if (!V.FacingRight()) {
                d = -d;
            }
            y += static_cast<int>(std::trunc(V.Slot(YSCALE) * static_cast<float>(q.y - c.y)));
            x -= d;
        }
        // Replaces any move already pending with the distance from the victim's present position
        // to the target. ChainMove then takes along whatever the victim itself holds.
        V.mPendingMove = {static_cast<float>(x - V.mPos.x), static_cast<float>(y - V.mPos.y)};
        ChainMove(&V, 5);
    }

    const int addHits = SlotInt(THROWADDHITS);
    if (addHits > 0) {
        if (V.mHitCounter != nullptr) {
            *V.mHitCounter += addHits;
        }
        V.mComboHits += addHits;
        V.UpdateWhetherNumComboHitsWasNonzeroForIPSChecks();
    }

    const int addDamage = SlotInt(THROWADDDMG);
    if (addDamage != 0) {
        const float m = FightDamageMultiplier::For(*this, V);
        const float life = V.Slot(LIFEBAR);
        float next = life - static_cast<float>(V.getScaledDamage(addDamage, this)) * m;
        // Damage that would finish the victim leaves it at 1 and sets THROWFATAL: life 30 less 50
        // becomes 1. The knockout waits for a positive THROWFINALIZE, and LetGo clears the mark if
        // the victim is released first.
        if (life > 0.0f && next <= 0.0f) {
            V.SetSlot(CombatSlots::THROWFATAL, 1.0f);
            next = 1.0f;
        }
        V.SetSlot(LIFEBAR, next);
        FighterSceneQueries& scene = FighterSceneQueries::Get();
        if (life > next && V.IsOwnLeader()) {
            // The victim's side has lost life: no perfect round for it.
            for (int slot = 0; slot < 6; ++slot) {
                if (scene.GetPlayerByNum(slot) == &V) {
                    // Slots 0 to 2 belong to side 0 and 3 to 5 to side 1, so a victim in slot 4
                    // clears side 1.
                    scene.ClearPerfectRound(slot < 3 ? 0 : 1);
                    break;
                }
            }
        }
    }

    // A positive value settles the throw, and 10 also runs the burst check. -20 runs the juggle
    // limit step for a point victim, and other values do nothing.
    const int finalize = SlotInt(THROWFINALIZE);
    static const uint32_t kSuper = DJB2Hash("Super");
    if (finalize > 0) {
        const FightSceneValues& values = FighterSceneQueries::Get().Values();
        bool skipKO = false;
        if ((values.trainingOptionsActive || values.onlineTraining) &&
            (V.Slot(ISPOINT) != 0.0f || V.Slot(CombatSlots::TEAMPOS) != 0.0f)) {
            // Online training skips the knockout regardless of the option; elsewhere the option
            // decides. A skipped knockout leaves the victim at the 1 life set above.
            skipKO = values.onlineTraining || !values.trainingKOsAllowed;
        }
        if (!skipKO && V.Slot(CombatSlots::THROWFATAL) != 0.0f) {
            static const uint32_t kForce = DJB2Hash("ForceZazevDeathOnKO");
            static const uint32_t kNoDeath = DJB2Hash("NoZazevDeathOnKO");
            V.SetSlot(LIFEBAR, 0.0f);
            // The no-death tag wins over both the super test and the force tag.
            if ((ShouldHitAsSuper(true) || CurrentStateHasTag(kForce)) &&
                !CurrentStateHasTag(kNoDeath)) {
                V.mSuperKO = true;
            }
        }
        // Stored stun goes into the meter unless the thrower's state is tagged as a super; either
        // way it is zeroed afterwards, so it cannot be added twice.
        if (V.Slot(CombatSlots::STUNDAMAGE) > 0.0f && !CurrentStateHasTag(kSuper)) {
            V.SetSlot(TOTALSTUN, V.Slot(TOTALSTUN) + V.Slot(CombatSlots::STUNDAMAGE));
            mSharedJuggleMark = true;
        }
        V.SetSlot(CombatSlots::STUNDAMAGE, 0.0f);
        // Has to follow the stun addition, because the burst check compares the updated meter with
        // its maximum.
        if (finalize == 10) {
            BurstableOnThrow(V, GetLeader());
        }
    } else if (finalize == -20 && V.Slot(ISPOINT) != 0.0f) {
        // Without a state the hash is 0, which skips the juggle bookkeeping below but not the
        // handling of a limit already reached.
        const uint32_t j = mState != nullptr ? mState->GetJuggleLimitHash() : 0;
        if (mJuggleLimited) {
            V.TrainingModeIPSTriggeredHitHandler(j);
            V.SetSlot(INFINITEFOUND, std::max(V.Slot(INFINITEFOUND), 1.0f));
            V.SetSlot(THROWTECHTIME, 0.0f);
            V.mSlots.SetCurrentValueOfFlag(kThrowEscapeFlag, true);
        }
        if (j != 0) {
            // mIPSForceAdvance is tested first on purpose: once it is set, the burst check and its
            // write to INFINITEFOUND are not run again.
            if (!mIPSForceAdvance && BurstableOnThrow(V, GetLeader())) {
                V.SetSlot(THROWTECHTIME, 0.0f);
                V.mSlots.SetCurrentValueOfFlag(kThrowEscapeFlag, true);
            }
            mIPSForceAdvance = true;
            mIPSValues[0] = static_cast<int32_t>(j);
            if (mComboStage > 2) {
                mJuggleLimits.Insert(j);
            }
        }
    }
}

// The sign of THROW steers the hold: zero releases, positive places the victim and keeps it,
// negative places it once more and then releases.
void ZSprite::ThrowUpkeep() {
    ZSprite* victim = GetHeldVictim();
    if (victim == nullptr) {
        return;
    }
    const int t = SlotInt(THROW);
    if (t == 0) {
        victim->getUnThrownBy(this);
    } else {
        if (t < 0) {
            // The slot is made positive before placing, because the victim's frame number comes
            // from it: -4 becomes 4 and shows frame 3. `t` keeps the sign for the release below.
            SetSlot(THROW, static_cast<float>(-t));
        }
        if (victim->mThrower == mIndex) {
            SetThrowVarsOnVictim(true);
        }
        if (t < 0) {
            victim->getUnThrownBy(this);
        }
    }
    // An ending thrower must not leave a victim held. The victim is looked up again because the
    // steps above may already have released it.
    if (mEnded && mHeldVictim != kNone) {
        if (ZSprite* still = GetHeldVictim()) {
            still->getUnThrownBy(this);
        }
    }
}
