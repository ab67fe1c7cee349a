// Combos received and damage scaling: the hit count of the combo a character is taking, the
// running damage factor it lowers, the minimums of hard hits and supers, the end of a combo, and
// the juggle-limit records a tag-in hands over.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "system/DJB2Hash.h"
#include "system/SceneEnums.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

// Counts the hits a character takes and lowers the DAMAGESCALE slot with them, then uses that slot
// to scale incoming damage. getScaledDamage only reads the slot: the floors it works out from the
// attacker hold for that one hit. restartCombo ends the combo, puts the slot back and raises
// mComboId. That id, with mComboHitsWereNonzero, is how UpdateIPS_ComboEndOnly on the opposing
// object learns that the combo it was continuing is over. UpdateJuggleLimitConditions keeps the
// juggle marks in step with each change of state.
int ZSprite::HITS_BEFORE_DAMAGE_SCALING = 2;
// Applied once for each hit past HITS_BEFORE_DAMAGE_SCALING: from 1.0, hits 1 and 2 leave the
// scale alone, hit 3 gives 0.875, hit 4 about 0.766, and hit 15 reaches the 0.2 floor.
float ZSprite::DAMAGE_SCALE_PCT = 0.875f;
float ZSprite::MIN_DAMAGE_SCALE = 0.2f;
float ZSprite::DAMAGE_SCALE_HARD_HIT_THRESHOLD = 1000.0f;
float ZSprite::MIN_DAMAGE_SCALE_HARD_HITS = 0.275f;
float ZSprite::MIN_DAMAGE_SCALE_FOR_LV3S = 0.45f;
float ZSprite::MIN_DAMAGE_SCALE_FOR_LV5S = 0.55f;
// Takes the Lv5 floor's value once at initialization, so changing that floor later does not change
// this factor.
float ZSprite::MAX_UNDIZZY_ALL_DAMAGE_SCALE = ZSprite::MIN_DAMAGE_SCALE_FOR_LV5S;
float ZSprite::BURSTABLE_HIT_EXTRA_DAMAGE_SCALE = 0.5f;

namespace {

// A bit mask tested against the INTERACT slot, unlike the two constants below, which are flag
// numbers for GetCurrentValueOfFlag.
constexpr int kAlwaysTriggersSuperFinish = 64;
constexpr int kFlagComboHitsKept = 8;
constexpr int kFlagLevelIfFlag25 = 25;

struct ComboTags {
    uint32_t super = DJB2Hash("Super");
    uint32_t lv3 = DJB2Hash("Lv3");
    uint32_t lv5 = DJB2Hash("Lv5");
    uint32_t lv3IfFlag25 = DJB2Hash("Lv3IfFlag25");
    uint32_t lv5IfFlag25 = DJB2Hash("Lv5IfFlag25");
    uint32_t superIfShadowsOn = DJB2Hash("SuperIfShadowsOn");
    uint32_t respectMinScaling = DJB2Hash("RespectMinScalingAtMaxUndizzy");
    uint32_t offscreenIdle = DJB2Hash("OffscreenIdle");
    uint32_t tembrelEffectOK = DJB2Hash("TembrelEffectOK");
};

// The tags are hashed once, on the first call, and shared by every later one.
const ComboTags& Tags() {
    static const ComboTags tags;
    return tags;
}

// Whether the practice display takes values in the running fight.
bool PracticeDisplayed(const FighterSceneQueries& scene) {
    // The practice type counts only offline, while online training counts whatever the fight type
    // is.
    const FightSceneValues& v = scene.Values();
    return (v.fightType == SceneEnums::FIGHT_TYPE_PRACTICE && !v.onlineFight) || v.onlineTraining;
}

}  // namespace

float ZSprite::DefaultSlot(int n) const {
    return mSlots.GetDefaultValueOf(n);
}

void ZSprite::addToCombo(int n) {
    if (n < 1) {
        return;
    }
    if (mHitCounter != nullptr) {
        *mHitCounter += n;
    }
    // Hits are added one at a time so that a group crossing the threshold scales only for those
    // past it: with 1 hit counted, n = 3 makes hits 2, 3 and 4 and multiplies the scale twice.
    for (int i = 0; i < n; ++i) {
        ++mComboHits;
        if (mComboHits > HITS_BEFORE_DAMAGE_SCALING) {
            SetSlot(DAMAGESCALE, std::max(MIN_DAMAGE_SCALE, Slot(DAMAGESCALE) * DAMAGE_SCALE_PCT));
        }
    }
}

// These hits leave the scale alone but still count towards the threshold: after two of them, the
// next hit through addToCombo is scaled.
void ZSprite::addToComboNoDmgScaling(int n) {
    if (n <= 0) {
        return;
    }
    if (mHitCounter != nullptr) {
        *mHitCounter += n;
    }
    mComboHits += n;
    UpdateWhetherNumComboHitsWasNonzeroForIPSChecks();
}

// For an object that is its own leader, flag 8 keeps the mark set even with no hits counted, so an
// opponent's combo tracking does not end.
void ZSprite::UpdateWhetherNumComboHitsWasNonzeroForIPSChecks() {
    mComboHitsWereNonzero =
        mComboHits > 0 || (IsOwnLeader() && mSlots.GetCurrentValueOfFlag(kFlagComboHitsKept));
}

void ZSprite::UpdateIPS_ComboEndOnly() {
    const ZSprite* e = GetEnemy();
    // The id comparison catches a combo that ended and was followed by a new one on the same
    // enemy, when the mark alone would look unbroken.
    const bool continues = e != nullptr && e->mComboHitsWereNonzero && e->mIndex == mComboEnemy &&
                           e->mComboId == mComboEnemyId;
    if (continues || !mContinuingCombo) {
        return;
    }
    // The combo this object was continuing is over: its tracking starts afresh. The continuing
    // mark stays, so the stage machine of the next advance sees the end as well.
    mSlots.ResetFlagGroupToZero(2);
    mJuggleLimited = mIPSJugglePending = mIPSForceAdvance = mComboStageChanged = false;
    mIPSTrigger = mIPSTriggerSeen = false;
    mJuggleLimits.Clear();
    mPendingComboStage = -1;
    mIPSValues = {0, 0};
    const bool plain =
        mState == nullptr || (mState->GetJuggleLimitHash() == 0 && !mState->HasTag(Tags().super));
    // A plain or missing state starts at stage 0; a juggle-limited or Super state starts at 1 when
    // SPRITESTATE is 1 and at 2 otherwise.
    mComboStage = plain ? 0 : (SlotInt(SPRITESTATE) == 1 ? 1 : 2);
}

// The hit count and the scale are reset separately, since either can need it without the other: a
// scale of 0.75 kept by an assist is still there when no hits are counted.
void ZSprite::restartCombo() {
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    if (mComboHits != 0) {
        ++mComboId;
        SetSlot(INFINITEFOUND, 0.0f);
        mInAttackHitpause = false;
        mComboHits = 0;
        const int player = SlotInt(PLAYERNUM);
        if (IsOwnLeader() && Slot(ISPOINT) != 0.0f && (player == 1 || player == 2)) {
            // The combo against player 1 was the second side's (side 1), and the other way round.
            scene.ClearAssistUsedInComboForTeam(player == 1 ? 1 : 0);
            if (PracticeDisplayed(scene) && scene.GetTrainingRecord() != nullptr) {
                scene.GetTrainingRecord()->SetTrainingModeLastComboEndingStun(player,
                                                                              SlotInt(TOTALSTUN));
            }
        }
    }
    const float scale = Slot(DAMAGESCALE);
    if (scale != 1.0f) {
        const int player = SlotInt(PLAYERNUM);
        bool assistKeepsScale = false;
        if (IsOwnLeader() && Slot(ISPOINT) == 0.0f && (player == 1 || player == 2) &&
            !CurrentStateHasTag(Tags().offscreenIdle)) {
            // Asks for number 0 for player 1 and number 3 for player 2.
            const ZSprite* point = scene.GetPlayerByNum((player - 1) * 3);
            assistKeepsScale = point != nullptr && point->Slot(LIFEBAR) > 0.0f &&
                               !point->CurrentStateHasTag(Tags().tembrelEffectOK);
        }
        // A kept scale is held between 0.75 and 1.0: 0.4 becomes 0.75 and 0.875 stays. In every
        // other case the scale returns to 1.0.
        SetSlot(DAMAGESCALE, assistKeepsScale ? std::min(std::max(scale, 0.75f), 1.0f) : 1.0f);
    }
    SetSlot(CombatSlots::AIRHINT, 0.0f);
}

// Scales the magnitude and puts the sign back at the end, so negative damage shrinks just as
// positive damage does. With the slot at 0.2 and no attacker, 900 gives 180, but 1200 meets the
// hard-hit floor of 0.275 and gives 330.
int ZSprite::getScaledDamage(int damage, const ZSprite* attacker) const {
    if (damage == 0) {
        return 0;
    }
    const float magnitude = std::fabs(static_cast<float>(damage));
    float minScale = magnitude >= DAMAGE_SCALE_HARD_HIT_THRESHOLD ? MIN_DAMAGE_SCALE_HARD_HITS
                                                                  : MIN_DAMAGE_SCALE;
    if (attacker != nullptr) {
        const HitInfo* hit = attacker->mHitActive ? attacker->mCurrentHit : nullptr;
        // A hit's own minimum counts only above 0 and up to 1, and can raise the floor but not
        // lower it.
        if (hit != nullptr && hit->MINSCALE > 0.0f && hit->MINSCALE <= 1.0f &&
            hit->MINSCALE > minScale) {
            minScale = hit->MINSCALE;
        }
        // Both links must agree, the attacker holding this object and this object naming it as
        // thrower, before the throw's floor is taken.
        if (Slot(THROWN) != 0.0f && attacker->mHeldVictim == mIndex &&
            mThrower == attacker->mIndex &&
            attacker->CurrentStateHasTag(Tags().respectMinScaling)) {
            // The floor is carried as a negative number: -0.3 means a minimum of 0.3.
            const float e = attacker->Slot(THROWFINALIZE);
            if (e >= -1.0f && e < 0.0f && minScale <= -e) {
                minScale = -e;
            }
        }
        const bool flag25 = attacker->mSlots.GetCurrentValueOfFlag(kFlagLevelIfFlag25);
        // The level tag counts on the attacker's current state or on the state that spawned it;
        // the flag 25 form counts on the current state only.
        auto level = [&](uint32_t tag, uint32_t ifFlag25, float floor) {
            if (attacker->CurrentStateHasTag(tag) ||
                (flag25 && attacker->CurrentStateHasTag(ifFlag25)) ||
                attacker->SpawningStateHasTag(tag)) {
                minScale = std::max(minScale, floor);
            }
        };
        level(Tags().lv3, Tags().lv3IfFlag25, MIN_DAMAGE_SCALE_FOR_LV3S);
        level(Tags().lv5, Tags().lv5IfFlag25, MIN_DAMAGE_SCALE_FOR_LV5S);
    }
    float scale = std::max(minScale, Slot(DAMAGESCALE));
    if (IsOwnLeader() && Slot(ISPOINT) == 1.0f) {
        const float maxStun = DefaultSlot(TOTALSTUN);
        if (maxStun > 0.0f && Slot(TOTALSTUN) >= maxStun) {
            // At full stun the scale drops again but not below the floor: 0.8 becomes 0.44, while
            // 0.3 would become 0.165 and stops at 0.2.
            scale = std::max(scale * MAX_UNDIZZY_ALL_DAMAGE_SCALE, minScale);
        }
        if (Slot(INFINITEFOUND) > 1.0f) {
            // Comes after the floors, so this halving can go below them: 0.2 becomes 0.1.
            scale *= BURSTABLE_HIT_EXTRA_DAMAGE_SCALE;
        }
    }
    // The fraction is dropped, so a small hit can come out as 0.
    const int result = static_cast<int>(std::trunc(magnitude * scale));
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    if (Slot(ISPOINT) != 0.0f && PracticeDisplayed(scene) && scene.GetTrainingRecord() != nullptr) {
        scene.GetTrainingRecord()->SetTrainingModeLastHitDamageScaling(SlotInt(PLAYERNUM), scale);
    }
    return damage < 0 ? -result : result;
}

// With withFlags, the INTERACT bit on this object or on its leader also counts; without it, only
// state tags and the spawn kind decide.
bool ZSprite::ShouldHitAsSuper(bool withFlags) const {
    if (CurrentStateHasTag(Tags().super) || CurrentStateHasTag(Tags().lv3) ||
        CurrentStateHasTag(Tags().lv5) ||
        (CurrentStateHasTag(Tags().superIfShadowsOn) && Slot(CombatSlots::SUPERSHADOWS) != 0.0f) ||
        (mSpawningState != nullptr && mSpawnKind == 3)) {
        return true;
    }
    if (!withFlags) {
        return false;
    }
    if ((SlotInt(INTERACT) & kAlwaysTriggersSuperFinish) != 0) {
        return true;
    }
    const ZSprite* leader = GetLeader();
    return !IsOwnLeader() && leader != nullptr &&
           (leader->SlotInt(INTERACT) & kAlwaysTriggersSuperFinish) != 0;
}

// Adds the other object's records to those already here, without clearing them first.
void ZSprite::CopyJuggleLimitedStatesFrom(const ZSprite* other, bool skip) {
    if (other == nullptr) {
        return;
    }
    if (skip) {
        ZOutputFunc("NOT copying IPS state!\n");
        return;
    }
    ZOutputFunc("Copying IPS state!\n");
    for (int i = 0; i < other->mJuggleLimits.count; ++i) {
        mJuggleLimits.Insert(other->mJuggleLimits.items[static_cast<size_t>(i)]);
    }
}

// A state is limited when it has a juggle hash or the Super tag. Going from one Super state
// without a hash to another matches none of the branches, so the marks stay as they were.
void ZSprite::UpdateJuggleLimitConditions(const SpriteState* previous, const SpriteState* next) {
    const uint32_t a = previous != nullptr ? previous->GetJuggleLimitHash() : 0;
    const uint32_t c = next != nullptr ? next->GetJuggleLimitHash() : 0;
    const bool previousSuper = previous != nullptr && previous->HasTag(Tags().super);
    const bool nextSuper = next != nullptr && next->HasTag(Tags().super);
    const bool previousLimited = a != 0 || previousSuper;
    const bool nextLimited = c != 0 || nextSuper;
    if (a != c) {
        mSharedJuggleMark = false;
    }
    // At stage 5 a move already used in this combo is limited again.
    auto limitAgain = [this, c] {
        if (mComboStage == 5 && mJuggleLimits.Contains(c)) {
            mJuggleLimited = true;
        }
    };
    if ((previousLimited && c != 0) || (a != 0 && nextSuper)) {
        mJuggleLimited = false;
        // Between two limited states a pending forced advance holds the repeat check back;
        // entering from an unlimited state clears it first, so the check runs there.
        if (!mIPSForceAdvance) {
            limitAgain();
        }
    } else if (!previousLimited && nextLimited) {
        mJuggleLimited = false;
        mIPSValues[0] = 0;
        mIPSForceAdvance = false;
        limitAgain();
    } else if (!nextLimited) {
        if (previousLimited) {
            // Must be read before it is cleared below, as this turns the pending advance into a
            // stage change.
            if (mIPSForceAdvance) {
                mComboStageChanged = true;
            }
            mIPSValues[0] = 0;
            mIPSForceAdvance = mIPSTrigger = mIPSTriggerSeen = false;
        }
        mIPSCheckJuggle = true;
        mJuggleLimited = false;
    }
}
