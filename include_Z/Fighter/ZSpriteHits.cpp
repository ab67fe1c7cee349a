// Hit resolution: what one object's active hit does to another in one frame (nothing, a whiff, a
// report, a hit, a block or a throw), written into both objects' slots and links. Keeps no state
// of its own, so a re-simulated frame repeats it exactly.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FightDamageMultiplier.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"
#include "system/SceneEnums.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;
using namespace CombatSlots;

namespace {

// INTERACT bits.
constexpr int kCanHitAllies = 1;
constexpr int kCanBeHitByAllies = 2;
constexpr int kCannotHitEnemies = 4;
constexpr int kCannotBeHitByEnemies = 8;
// Read from the victim. It makes `r` true in hasHit, so the victim still records the hit while the
// attacker's pause, touch and hit counts are skipped, and whiffs and throws return false.
constexpr int kReportOnly = 16;
constexpr int kUnthrowable = 32;
constexpr int kUseThrowerHitboxes = 1024;
// A flag number for SetCurrentValueOfFlag, not an INTERACT mask like the constants above: as a
// mask, 31 would cover bits 1, 2, 4, 8 and 16 together.
constexpr int kReflectedFlag = 31;

struct HitTags {
    uint32_t super = DJB2Hash("Super");
    uint32_t hitstun = DJB2Hash("Hitstun");
    uint32_t blockstun = DJB2Hash("Blockstun");
    uint32_t pushblock = DJB2Hash("Pushblock");
    uint32_t ignoreAttackerHitpause = DJB2Hash("IgnoreAttackerHitpause");
    uint32_t forceDeathOnKO = DJB2Hash("ForceZazevDeathOnKO");
    uint32_t noDeathOnKO = DJB2Hash("NoZazevDeathOnKO");
    uint32_t noUndizzyEver = DJB2Hash("NoUndizzyEver");
    uint32_t alwaysApplyUndizzy = DJB2Hash("AlwaysApplyUndizzy");
    uint32_t reflectable = DJB2Hash("IsReflectableProjectile");
    uint32_t reflects = DJB2Hash("ReflectProjectiles");
    uint32_t agBlockSparkOk = DJB2Hash("AGBlockSparkOk");
    uint32_t antiAirGrab = DJB2Hash("AntiAirGrab");
    uint32_t updateOnceOnLeaderThrown = DJB2Hash("UpdateOnceOnLeaderThrown");
    uint32_t noUndizzyActivation = DJB2Hash("NoUndizzyActivation");
    uint32_t thrownFromStagger = DJB2Hash("ThrownFromStagger");
    uint32_t glassBulwark = DJB2Hash("Glass_Bulwark");
    uint32_t orrin = DJB2Hash("Orrin");
    uint32_t quinnaSpikeBall = DJB2Hash("QuinnaSpikeBall_NoUndizzy");
};

// Built on the first call, so the names are hashed once per run and no other static has to be
// initialized before it.
const HitTags& Tags() {
    static const HitTags tags;
    return tags;
}

bool IsPoint(const ZSprite& s) {
    return s.Slot(ISPOINT) != 0.0f;
}

uint32_t NameOf(const ZSprite& s) {
    return s.mSlots.GetAsHashCurrentValueOf(MYNAME);
}

// Zero stands for "no juggle limit", and a null state gives the same value, so callers can test
// the result against 0 without checking the state first.
uint32_t JuggleHash(const SpriteState* state) {
    return state != nullptr ? state->GetJuggleLimitHash() : 0;
}

SpriteData* LeaderData(const ZSprite* s) {
    const ZSprite* leader = s != nullptr ? s->GetLeader() : nullptr;
    return leader != nullptr ? leader->mData : nullptr;
}

bool OfflinePractice(const FighterSceneQueries& scene) {
    return scene.Values().fightType == SceneEnums::FIGHT_TYPE_PRACTICE &&
           !scene.Values().onlineFight;
}

bool IsPracticeDummy(const FighterSceneQueries& scene, const ZSprite* s) {
    return OfflinePractice(scene) && scene.GetPlayerByNum(3) == s;
}

// "Burstable": the victim's undizzy meter is full late in the combo.
void RuleB(ZSprite& victim, const ZSprite* leader) {
    // The slot's default serves as the full-meter value. Without the maxStun > 0 test, an object
    // with a zero default would count as full at 0 >= 0.
    const float maxStun = victim.DefaultSlot(TOTALSTUN);
    if (leader != nullptr && maxStun > 0.0f && victim.Slot(TOTALSTUN) >= maxStun &&
        leader->mComboStage > 4 && IsPoint(victim)) {
        // INFINITEFOUND is only ever raised here: a 1 left by MarkInfinite becomes 2, and
        // MarkInfinite in turn cannot pull a 2 back to 1.
        victim.SetSlot(INFINITEFOUND, std::max(victim.Slot(INFINITEFOUND), 2.0f));
    }
}

void MarkInfinite(ZSprite& victim, uint32_t juggleHash) {
    victim.TrainingModeIPSTriggeredHitHandler(juggleHash);
    victim.SetSlot(INFINITEFOUND, std::max(victim.Slot(INFINITEFOUND), 1.0f));
}

// The intersection centres of every overlapping pair of boxes, averaged.
bool ContactPoint(const ZSprite& a, const ZSprite& target, bool againstExtent, int targetList,
                  int_point_struct* contact) {
    const int numA = a.getNumBoxes(0);
    float sumX = 0.0f;
    float sumY = 0.0f;
    int count = 0;
    // The extent is one rectangle, so the inner loop runs once and targetList is ignored in that
    // mode.
    const int numT = againstExtent ? 1 : target.getNumBoxes(targetList);
    for (int i = 0; i < numA; ++i) {
        const int_rect_struct ra = a.getNthBox(0, i);
        for (int j = 0; j < numT; ++j) {
            const int_rect_struct rt =
                againstExtent ? target.getExtentRect(target.mPos) : target.getNthBox(targetList, j);
            if (!ZSprite::RectsOverlap(ra, rt)) {
                continue;
            }
            const int left = std::max(ra.left, rt.left);
            const int right = std::min(ra.right, rt.right);
            // These formulas take top as the larger y. With tops 90 and 70 and bottoms 20 and 40,
            // the overlap spans 40 to 70 and its centre is 70 + (40 - 70) / 2 = 55.
            const int lower = std::min(ra.top, rt.top);
            const int upper = std::max(ra.bottom, rt.bottom);
            sumX += static_cast<float>(left + (right - left) / 2);
            sumY += static_cast<float>(lower + (upper - lower) / 2);
            ++count;
        }
    }
    // Returning here avoids a division by zero and leaves *contact as the caller had it.
    if (count == 0) {
        return false;
    }
    // Each overlapping pair weighs the same whatever its area. Truncation goes toward zero, so
    // centres 10 and 15 average to 12.5 and give 12, while -12.5 gives -12.
    contact->x = static_cast<int>(std::trunc(sumX / static_cast<float>(count)));
    contact->y = static_cast<int>(std::trunc(sumY / static_cast<float>(count)));
    return true;
}

// Hashes are recorded from combo stage 3 on, so moves used in stages up to 2 do not count as
// repeats later.
void AddJuggleLimit(ZSprite& s, uint32_t hash) {
    if (s.mComboStage > 2) {
        s.mJuggleLimits.Insert(hash);
    }
}

}  // namespace

const char* ZSprite::HitTypeName(int type) {
    switch (type) {
        case HitInfo::kTypeNone:
            return "NONE";
        case HitInfo::kTypeHigh:
            return "HIGHHIT";
        case HitInfo::kTypeLow:
            return "LOWHIT";
        case HitInfo::kTypeMid:
            return "MIDHIT";
        case HitInfo::kTypeThrow:
            return "THROWHIT";
        default:
            // Flag bits and combinations have no entry of their own.
            return "UNKNOWN";
    }
}

// Runs filters, overlap, whiff, block and reaction in that order, then writes the result. On true,
// spark is set: -1 for a block, -2 for a whiff, -5 for two special blocks, 0 for none, otherwise
// the hit's own value or the clash result. On false, some effects may already have happened:
// contact may be written, NUMTOUCHES or THROWUNBLKFIXTIMER raised, and the ally report marked as
// done.
bool ZSprite::hasHit(ZSprite* victim, int_point_struct& contact, int& spark, unsigned& sound,
                     bool& whiffed, HitCheckEnum mode) {
    // A victim whose own superflash bit is set cannot be touched. takeInfoFromSlots sets and
    // clears that mask from the SUPERFLASH slot.
    if (victim == nullptr || !mHitActive || mCurrentHit == nullptr ||
        victim->mSuperFlashOwnMask != 0) {
        return false;
    }
    ZSprite& A = *this;
    ZSprite& V = *victim;
    const HitInfo* hit = mCurrentHit;
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    ZSpriteListManager* list = ZSpriteListManager::Current();
    const bool beta = scene.Values().betaMode;

    const int aInteract = A.SlotInt(INTERACT);
    const int vInteract = V.SlotInt(INTERACT);
    // The two cases are opposites. Between allies contact is off unless one side opts in, so
    // INTERACT 1 on the attacker is enough; between enemies it is on unless one side opts out with
    // 4 or 8.
    const bool allies = A.SlotInt(PLAYERNUM) == V.SlotInt(PLAYERNUM);
    if (allies
            ? ((aInteract & kCanHitAllies) == 0 && (vInteract & kCanBeHitByAllies) == 0)
            : ((aInteract & kCannotHitEnemies) != 0 || (vInteract & kCannotBeHitByEnemies) != 0)) {
        return false;
    }
    const bool throwHit = (hit->TYPE & HitInfo::kTypeThrow) != 0;
    // Strikes and throws can be run as separate passes; a mode other than these two lets both
    // kinds through.
    if ((mode == HIT_CHECK_STRIKES && throwHit) || (mode == HIT_CHECK_THROWS && !throwHit)) {
        return false;
    }
    // Only the boxes come from the thrower. The slots, tags and links read and written below still
    // belong to V.
    const ZSprite* target = &V;
    const ZSprite* thrower = V.GetThrower();
    if (thrower != nullptr && (thrower->SlotInt(INTERACT) & kUseThrowerHitboxes) != 0) {
        target = thrower;
    }

    // Overlap and contact point.
    if (A.getCurrentAniFrame() == nullptr || A.getNumBoxes(0) == 0) {
        return false;
    }
    // Throws are measured against the extent rectangle whatever the flags say, while a strike
    // needs both the flag and beta mode.
    const bool againstExtent =
        throwHit || ((hit->mFlags & HitInfo::kFlagUseExtentForHurtbox) != 0 && beta);
    int targetList = 1;
    // When both are projectiles, list 0 is tested against list 0, the list the attacker uses, so V
    // must have an active hit of its own to take part.
    if (!againstExtent && A.Slot(ISPROJECTILE) != 0.0f && V.Slot(ISPROJECTILE) > 0.0f) {
        if (!V.mHitActive) {
            return false;
        }
        targetList = 0;
    }
    if (!ContactPoint(A, *target, againstExtent, targetList, &contact)) {
        return false;
    }

    // Whiff decision.
    const int vInvincible = V.SlotInt(INVINCIBLE);
    // INVINCIBLE uses the same bits as the hit's TYPE, so one shared bit is enough to whiff. Bit
    // 32 is tested apart because it stops projectiles of whatever type.
    bool w = (hit->TYPE & vInvincible) != 0;
    if ((vInvincible & 32) != 0 && A.Slot(ISPROJECTILE) != 0.0f) {
        w = true;
    }
    const uint32_t vName = NameOf(V);
    // For an ally, just a point character's own non-super attack gets through. For an enemy, an
    // attacker whose ISPOINT and TEAMPOS differ whiffs.
    if (vName == Tags().glassBulwark) {
        if (allies) {
            w = w || !(IsPoint(A) && A.Slot(ISPROJECTILE) == 0.0f &&
                       !A.CurrentStateHasTag(Tags().super));
        } else if (A.Slot(ISPOINT) != A.Slot(TEAMPOS)) {
            w = true;
        }
    }
    const int matchState = scene.Values().matchState;
    if (matchState >= 9 && matchState <= 13) {
        // DHCINFOTIMER protects a victim off point only while positive. The -3 written by a
        // connecting hit or throw further down does not trigger this.
        w = true;
    } else if (V.Slot(DHCINFOTIMER) > 0.0f && !IsPoint(V)) {
        w = true;
    }
    // Taken before the later whiff causes, so an unmet chain, a cross-up or an empty lifebar does
    // not start the timer. The max keeps a longer running timer, and the block branch reads it
    // when choosing its spark.
    if (w && throwHit) {
        V.SetSlot(THROWUNBLKFIXTIMER, std::max(V.Slot(THROWUNBLKFIXTIMER), 8.0f));
    }
    const bool allyOrrin = allies && vName == Tags().orrin;
    if (allyOrrin && A.mAllyReportDone) {
        w = true;
    }
    bool u = false;
    // The chain has two roles. With kFlagUnblk, a victim that satisfies it cannot block; without
    // the flag it is a condition for connecting at all, and failing it is a whiff. It is evaluated
    // on the victim's slots, so the holder links are synced first.
    if (hit->mUnblkChain) {
        V.SyncHolderLinks();
        const bool holds = V.mSlots.AndAllBooleanOps(hit->mUnblkChain.get());
        if ((hit->mFlags & HitInfo::kFlagUnblk) != 0) {
            u = holds;
        } else if (!holds) {
            w = true;
        }
    }
    bool crossUp = false;
    // The attacker's facing disagrees with the side the enemy is on. A point victim already in
    // hitstun is exempt, so a combo can continue through a side switch. crossUp is kept to silence
    // the whiff spark below.
    if ((hit->mFlags & HitInfo::kFlagNoCrossUp) != 0 &&
        A.Slot(FACINGDIR) != A.Slot(FACINGTOENEMY) && IsPoint(V) &&
        !V.CurrentStateHasTag(Tags().hitstun)) {
        w = true;
        crossUp = true;
    }
    // Once a point leader is at zero life with INFINITEFOUND raised, further attacks pass through.
    if (V.IsOwnLeader() && V.Slot(ISPOINT) > 0.0f && V.Slot(LIFEBAR) <= 0.0f &&
        V.Slot(INFINITEFOUND) > 0.0f) {
        w = true;
    }
    // Called ahead of the block decision, so slot changes made in the handler would still count
    // there.
    if (!w && IsPracticeDummy(scene, &V)) {
        V.TrainingModePreHitHandler(hit);
    }

    // Block decision.
    bool b = false;
    if ((hit->TYPE & V.SlotInt(BLOCKTYPE)) != 0 && V.mBlockingAllowed) {
        // A non-zero timer lets blockstun or pushblock carry over to a TYPE the victim's BLOCKTYPE
        // does not cover. A negative timer works against all attackers, a positive one just
        // against those off point: 5 against a point attacker gives no block. An unblockable
        // result from the chain overrides both routes.
        b = !u;
    } else if (V.Slot(HIGHLOWUNBLKTIMER) != 0.0f &&
               (V.CurrentStateHasTag(Tags().blockstun) || V.CurrentStateHasTag(Tags().pushblock))) {
        const float timer = V.Slot(HIGHLOWUNBLKTIMER);
        b = (timer < 0.0f || (timer > 0.0f && !IsPoint(A))) && !u;
    }

    const bool r = (vInteract & kReportOnly) != 0 || allyOrrin;
    // The first contact that does not whiff goes through as a report and sets the mark. Later
    // contacts then get w = true, and as r is true as well, the whiff branch returns false.
    if (allyOrrin && !w && !A.mAllyReportDone) {
        A.mAllyReportDone = true;
    }

    // Reaction.
    const bool onGround =
        V.SlotInt(SPRITESTATE) == 2 && V.Slot(GRD) != 0.0f && V.Slot(YVEL) <= 0.0f;
    // A victim that is still rising counts as airborne even with GRD set, so it takes the AIR
    // chain and the ONAIR reactions.
    const SlotOpChain* chain = onGround ? hit->GROUND.get() : hit->AIR.get();
    const int action = onGround ? (b ? hit->ONGROUNDBLOCK : hit->ONGROUNDHIT)
                                : (b ? hit->ONAIRBLOCK : hit->ONAIRHIT);
    // The caller sees no contact, just the touch count. In beta mode the attacker link is written
    // even when the hit whiffed.
    if (action == HitInfo::kReactReport) {
        if (!w) {
            A.SetSlot(NUMTOUCHES, A.Slot(NUMTOUCHES) + 1.0f);
        }
        if (beta && (hit->mFlags & HitInfo::kFlagSetVictimAsAttacker) != 0) {
            A.mAttacker = V.mIndex;
            A.mLastAttackerData = LeaderData(&V);
        }
        return false;
    }
    // A thrower that has itself been touched loses the throw. The victim must be its own leader
    // and not a projectile, and an off-point one needs kTypeAlways in the hit. These cases return
    // before the whiff branch, so they leave no whiff spark.
    if (action == HitInfo::kReactThrow &&
        (A.mWasTouched || V.Slot(ISPROJECTILE) != 0.0f || !V.IsOwnLeader() || r ||
         (!IsPoint(V) && (hit->TYPE & HitInfo::kTypeAlways) == 0) ||
         (vInteract & kUnthrowable) != 0)) {
        return false;
    }

    sound = 0;
    whiffed = false;
    if (action == HitInfo::kReactMiss || w) {
        // mWhiffContactMade limits this to one reported whiff until it is cleared elsewhere. A
        // thrower and the victim it holds also pass through each other silently.
        if (A.mWhiffContactMade || (!IsPoint(V) && V.Slot(LIFEBAR) <= 0.0f && w) || r ||
            (A.mIndex == V.mThrower && V.mIndex == A.mHeldVictim)) {
            return false;
        }
        A.mWhiffContactMade = true;
        whiffed = true;
        if (hit->SPARK != 0 && !crossUp && (hit->mFlags & HitInfo::kFlagNoWhiffSpark) == 0) {
            spark = -2;
            sound = hit->SOUNDHASH;
        } else {
            spark = 0;
        }
        return true;
    }

    // Connect: hit, block or throw.
    const bool highOrLow = (hit->TYPE & (HitInfo::kTypeHigh | HitInfo::kTypeLow)) != 0;
    // A hit without a high or low bit is stored as 3, whatever other bits TYPE carries.
    V.SetSlot(HITTYPE, highOrLow ? static_cast<float>(hit->TYPE) : 3.0f);
    if (!V.CurrentStateHasTag(Tags().ignoreAttackerHitpause)) {
        // A negative PAUSE leaves the current HITPAUSE value alone, but mInAttackHitpause is still
        // set. That flag becomes true on the side being hit and false on the attacker.
        if (hit->PAUSE >= 0) {
            V.SetSlot(HITPAUSE, static_cast<float>(hit->PAUSE));
        }
        V.mInAttackHitpause = true;
    }
    if (!r) {
        if (hit->PAUSE >= 0) {
            A.SetSlot(HITPAUSE, static_cast<float>(hit->PAUSE));
        }
        A.mInAttackHitpause = false;
    }
    // The no-death tag wins over both a super and the force tag.
    V.mSuperKO = (A.ShouldHitAsSuper(true) || A.CurrentStateHasTag(Tags().forceDeathOnKO)) &&
                 !A.CurrentStateHasTag(Tags().noDeathOnKO);

    const ZSprite* aLeader = A.GetLeader();
    const float m = FightDamageMultiplier::For(A, V);
    // A lambda because damage is worked out again after INFINITEFOUND may have changed; m is not
    // recomputed. With m = 1.5 and a scaled value of 80, DAMAGE becomes 120, while UNSCALEDDAMAGE
    // keeps the hit's raw number.
    auto applyDamage = [&]() {
        const float scaled =
            hit->DAMAGE != 0 ? static_cast<float>(V.getScaledDamage(hit->DAMAGE, &A)) : 0.0f;
        V.SetSlot(DAMAGE, m * scaled);
    };
    applyDamage();
    V.SetSlot(LASTHITCANNOTKILL,
              (hit->mFlags & HitInfo::kFlagCannotKill) != 0 && IsPoint(V) ? 1.0f : 0.0f);
    V.SetSlot(UNSCALEDDAMAGE, static_cast<float>(hit->DAMAGE));
    V.SetSlot(CHIPDAMAGE, static_cast<float>(hit->CHIP) * m);
    V.SetSlot(NOCOUNTERS, (hit->mFlags & HitInfo::kFlagNoCounters) != 0 ? 1.0f : 0.0f);

    // Stun.
    const uint32_t j = JuggleHash(A.mState);
    int s = HitInfo::DizzyLevelToStunValue(hit->STUNDAMAGE);
    bool noUndizzy = false;
    if (s == 0) {
        // A hit without stun of its own gets level 2 when its state or its spawner's state has a
        // juggle hash, or when it throws. The spike ball case below puts it back to 0 and
        // remembers that this was deliberate.
        if (j != 0 || JuggleHash(A.mSpawningState) != 0 || action == HitInfo::kReactThrow) {
            s = HitInfo::DizzyLevelToStunValue(2);
        }
        const ZSprite* parent = A.GetParent();
        if (A.mSpawningState != nullptr && parent != nullptr && parent->mSpawningState != nullptr &&
            NameOf(A) == Tags().quinnaSpikeBall && A.CurrentStateHasTag(Tags().noUndizzyEver)) {
            s = 0;
            noUndizzy = true;
        }
    }
    bool k = false;
    float stunApplied = 0.0f;
    const ZSprite* aEnemy = A.GetEnemy();
    if (aEnemy != nullptr) {
        const ZSprite* attackingPoint = aEnemy->GetEnemy();
        k = IsPoint(V) && attackingPoint != nullptr;
        // Stun counts from stage 3 of the attacking point's combo. A spawned object must also have
        // been created past stage 2 or carry -1: with the point at stage 4 and mSpawnerComboStage
        // 2, k is false and no stun is added.
        if (k && (attackingPoint->mComboStage <= 2 ||
                  (A.mSpawningState != nullptr && !(A.mSpawnerComboStage > 2) &&
                   A.mSpawnerComboStage != -1))) {
            k = false;
        }
        if (k) {
            float a = static_cast<float>(s);
            // Zero stun normally turns k off, and with it the burst check further down; noUndizzy
            // keeps k on while the amount stays 0.
            if (s <= 0) {
                k = noUndizzy;
            }
            // The mark is read before it is set, so the first hit that sets it still adds its stun
            // and later ones add 0 unless tagged AlwaysApplyUndizzy.
            if (A.mSharedJuggleMark) {
                a = A.CurrentStateHasTag(Tags().alwaysApplyUndizzy) ? static_cast<float>(s) : 0.0f;
            }
            if (action != HitInfo::kReactThrow && (j != 0 || JuggleHash(A.mSpawningState) != 0)) {
                A.mSharedJuggleMark = true;
            }
            stunApplied = a;
        }
    }
    V.SetSlot(STUNDAMAGE, stunApplied);
    V.SetSlot(BASESTUN, static_cast<float>(s));

    V.SetSlot(METERGAIN, hit->METER);
    V.SetSlot(BASEMETERGAIN, hit->METER);
    if (V.Slot(LIFEBAR) <= 0.0f) {
        // A victim without life can lose meter but not gain it: 10 becomes 0, -5 stays -5.
        V.SetSlot(METERGAIN, std::min(V.Slot(METERGAIN), 0.0f));
        V.SetSlot(BASEMETERGAIN, std::min(V.Slot(METERGAIN), 0.0f));
    }
    V.SetSlot(HITSTUN, static_cast<float>(hit->HITSTUN));
    const bool keepStaggerHint =
        throwHit && action == HitInfo::kReactThrow &&
        V.mSlots.GetAsHashCurrentValueOf(AIRHINT) == Tags().thrownFromStagger;
    if (!keepStaggerHint) {
        V.SetSlot(AIRHINT, 0.0f);
    }
    for (int slot : {ANIMHINT, PUSHBACKTIME, PUSHBACK, PUSHBACKDELTA, PUSHBACKALWAYS}) {
        V.SetSlot(slot, 0.0f);
    }
    // What matters is who was on point when the object was spawned, so a projectile does not turn
    // into an assist hit if its owner tags out while it is in flight.
    if (A.mSpawningState != nullptr && A.mSpawnerWasPoint) {
        V.SetSlot(WASHITBYASSIST, 0.0f);
    } else {
        V.SetSlot(WASHITBYASSIST, aLeader != nullptr && !IsPoint(*aLeader) ? 1.0f : 0.0f);
    }
    V.mPushbackTarget = A.mLeader != kNone ? A.mLeader : A.mIndex;
    // Saved before mHitLanded is set just below; setVictimAsAttacker needs to know whether this is
    // the attacker's first landed hit.
    const bool t = A.mHitLanded;
    bool reflected = false;
    if (!r) {
        // A reflected projectile does not count a touch and its mHitLanded stays as it was.
        if (A.CurrentStateHasTag(Tags().reflectable) && V.CurrentStateHasTag(Tags().reflects)) {
            A.mSlots.SetCurrentValueOfFlag(kReflectedFlag, true);
            reflected = true;
        } else {
            A.SetSlot(NUMTOUCHES, A.Slot(NUMTOUCHES) + 1.0f);
            A.mHitLanded = true;
        }
    }
    V.mAttacker = A.mIndex;
    V.mLastAttackerData = LeaderData(&A);
    V.SetSlot(WASCH, V.Slot(COUNTERHIT));

    if ((hit->mFlags & HitInfo::kFlagForceIpsCheck) != 0) {
        if (ZSprite* L = A.GetLeader()) {
            // Contains has to run before AddJuggleLimit, or each hash would find itself. At stage
            // 5 a new hash is just recorded, and the next forced check with the same hash sets
            // mJuggleLimited.
            if (L->mComboStage == 5 && !L->mJuggleLimited && L->mJuggleLimits.Contains(j)) {
                L->mJuggleLimited = true;
            }
            AddJuggleLimit(*L, j);
            if (L->mJuggleLimited) {
                MarkInfinite(V, j);
            }
            RuleB(V, L);
        }
    }

    auto setVictimAsAttacker = [&]() {
        if ((hit->mFlags & HitInfo::kFlagSetVictimAsAttacker) != 0 && (!t || IsPoint(V))) {
            A.mAttacker = V.mIndex;
            A.mLastAttackerData = LeaderData(&V);
        }
    };
    if (action == HitInfo::kReactBlock) {
        // The chain is only stored on the victim here; this function does not apply it.
        V.mLastHitSlotOps = const_cast<SlotOpChain*>(chain);
        V.mWasTouched = true;
        V.mWasBlocked = true;
        setVictimAsAttacker();
        if (r) {
            spark = 0;
        } else {
            spark = -1;
            sound = hit->SOUNDHASH;
            const int type = hit->TYPE;
            if (V.CurrentStateHasTag(Tags().agBlockSparkOk) && V.Slot(FREESLOT6) == 1.0f &&
                (type == HitInfo::kTypeHigh || type == HitInfo::kTypeLow)) {
                spark = -5;
            }
            if (V.Slot(YVEL) >= 1.0f && A.CurrentStateHasTag(Tags().antiAirGrab) &&
                V.Slot(THROWUNBLKFIXTIMER) > 0.0f) {
                spark = -5;
            }
            A.mLastHitBlocked = true;
            A.SetSlot(NUMBLOCKS, A.Slot(NUMBLOCKS) + 1.0f);
            if (IsPracticeDummy(scene, &V)) {
                V.TrainingModeOnHitHandler(hit);
            }
        }
    } else if (action == HitInfo::kReactThrow) {
        V.getThrownBy(&A);
        A.mThrowVictim = A.mAttacker = A.mHeldVictim = V.mIndex;
        A.mLastAttackerData = LeaderData(&V);
        A.mLastHitBlocked = false;
        A.SetSlot(NUMHITS, A.Slot(NUMHITS) + 1.0f);
        V.SetSlot(DHCINFOTIMER, -3.0f);
        // A null input adds nothing to the history but refreshes the slots and scans the
        // transitions again. With the Update below, the thrower can react to the new links in the
        // frame of contact.
        A.checkZMotions(nullptr, false);
        spark = hit->SPARK;
        sound = hit->SOUNDHASH;
        A.Update(false, false);
        if (list != nullptr) {
            // Indices, not addresses: an update may spawn objects.
            for (unsigned i = 0; i < list->size(); ++i) {
                ZSprite& o = (*list)[i];
                if (!o.mEnded && o.mLeader == V.mIndex && o.mIndex != V.mIndex &&
                    o.CurrentStateHasTag(Tags().updateOnceOnLeaderThrown)) {
                    o.checkZMotions(nullptr, false);
                    o.Update(false, false);
                }
            }
        }
        if (IsPracticeDummy(scene, &V)) {
            V.TrainingModeOnHitHandler(hit);
        }
    } else {
        V.mLastHitSlotOps = const_cast<SlotOpChain*>(chain);
        V.mWasTouched = true;
        V.mWasBlocked = false;
        setVictimAsAttacker();
        if (r) {
            // The ally report is the one report-only contact that still shows the hit's spark and
            // sound.
            if (allyOrrin) {
                spark = hit->SPARK;
                sound = hit->SOUNDHASH;
            } else {
                spark = 0;
            }
        } else {
            if (reflected) {
                spark = 0;
            } else {
                spark = hit->SPARK;
                sound = hit->SOUNDHASH;
            }
            A.mLastHitBlocked = false;
            A.SetSlot(NUMHITS, A.Slot(NUMHITS) + 1.0f);
            V.SetSlot(DHCINFOTIMER, -3.0f);
            if (A.mJuggleLimited) {
                MarkInfinite(V, j);
            }
            // Without a juggle hash, or against a victim off point, only a super forces the combo
            // stage forward.
            if (j == 0 || !IsPoint(V)) {
                if (A.CurrentStateHasTag(Tags().super)) {
                    A.mIPSForceAdvance = true;
                    A.mIPSValues[0] = static_cast<int32_t>(j);
                }
            } else {
                // The burst check is skipped while an advance is already pending, so it must come
                // before the flag is set below.
                if (k && !A.mIPSForceAdvance) {
                    RuleB(V, A.GetLeader());
                }
                A.mIPSForceAdvance = true;
                A.mIPSValues[0] = static_cast<int32_t>(j);
                AddJuggleLimit(A, j);
            }
            ZSprite* L = A.GetLeader();
            if (A.mSpawningState != nullptr && L != nullptr) {
                const uint32_t js = JuggleHash(A.mSpawningState);
                auto ruleU = [&]() {
                    if (A.mSpawnerPastStage4 && k &&
                        !A.CurrentStateHasTag(Tags().noUndizzyActivation)) {
                        RuleB(V, L);
                    }
                };
                int kind = A.mSpawnKind;
                // Kind 2 past stage 4 marks an infinite at once; at an earlier stage it is handled
                // as kind 1.
                if (kind == 2 && L->mComboStage > 4) {
                    MarkInfinite(V, js);
                    ruleU();
                } else {
                    if (kind == 2) {
                        kind = 1;
                    }
                    // Kind 3 passes its trigger to the leader only while the mark is unset, and
                    // sets it so that later hits do not repeat it.
                    if (kind == 3 && !A.mSharedJuggleMark) {
                        A.mSharedJuggleMark = true;
                        L->mIPSTrigger = true;
                        if (A.mSpawnFromCharacter) {
                            L->mIPSForceAdvance = true;
                            L->mIPSValues[0] = static_cast<int32_t>(js);
                        }
                    } else if (kind == 1) {
                        L->mIPSTrigger = true;
                        if (A.mSpawnFromCharacter) {
                            L->mIPSForceAdvance = true;
                            L->mIPSValues[0] = static_cast<int32_t>(js);
                        }
                        // Both the stage at spawn time and the leader's stage now must be past 2
                        // before the spawner's hash is recorded.
                        if (A.mSpawnerComboStage > 2 && L->mComboStage > 2) {
                            L->mJuggleLimits.Insert(js);
                        }
                        ruleU();
                    }
                }
            }
        }
    }

    // DAMAGE is overwritten, not added to. mCurrentHit is tested again here because the throw
    // branch runs A.Update.
    if (V.Slot(INFINITEFOUND) > 0.0f && A.mCurrentHit != nullptr) {
        applyDamage();
    }
    if (!A.IsOwnLeader() && !V.IsOwnLeader() && V.Slot(ISPROJECTILE) > 0.0f) {
        // In a clash each object can be the attacker in its own call. The lower index gets 1 and
        // the other 0: objects 3 and 7 give 1 for 3 hitting 7 and 0 for 7 hitting 3.
        spark = A.mIndex < V.mIndex ? 1 : 0;
    }
    if (A.mCurrentHit != nullptr && hit->mOnHitProjectileType != HitInfo::kNoProjectile &&
        action != HitInfo::kReactBlock && !r) {
        bool allowed = true;
        // The creation condition is checked on the victim's slots, not the attacker's, and a hit
        // without a chain creates its object unconditionally.
        if (hit->mOnHitCreateChain) {
            V.SyncHolderLinks();
            allowed = V.mSlots.AndAllBooleanOps(hit->mOnHitCreateChain.get());
        }
        if (allowed) {
            // The new object lands in the fixed storage: A and V stay where they are.
            A.CreateProjectileByType(hit->mOnHitProjectileType, contact, false, nullptr, &V);
        }
    }
    return true;
}
