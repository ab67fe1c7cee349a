// The fight object's frame: timers, stun decay, steps of state and animation, frame application.
#include <algorithm>
#include <cmath>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInputRingBufferIterator.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

// A positive integer value falls by one, a negative one rises by one.
float TowardZero(float v) {
    // The cast drops the fraction before the step, so 3.7 becomes 2 and anything strictly between
    // -1 and 1 becomes 0. The result never crosses zero, which lets the timers below test for
    // exactly 0.0f.
    const int i = static_cast<int>(v);
    return static_cast<float>(i > 0 ? i - 1 : (i < 0 ? i + 1 : 0));
}

// The strings are hashed once, when T() first builds its static instance, so the per-frame tag
// tests only pass ready integers.
struct Tags {
    uint32_t keepUndizzy = DJB2Hash("KeepUndizzy");
    uint32_t hitstun = DJB2Hash("Hitstun");
    uint32_t blockstun = DJB2Hash("Blockstun");
    uint32_t noModifiersInHitpause = DJB2Hash("NoModifiersInHitpause");
    uint32_t enemyModifiersOK = DJB2Hash("EnemyModifiersOKDuringHitpause");
    uint32_t super = DJB2Hash("Super");
    uint32_t lv3 = DJB2Hash("Lv3");
    uint32_t lv5 = DJB2Hash("Lv5");
    uint32_t recoveryFlash = DJB2Hash("RecoveryFlash");
    uint32_t markerOn = DJB2Hash("AssistMarker_On");
    uint32_t markerOff = DJB2Hash("AssistMarker_Off");
    uint32_t pbgcFlashOK = DJB2Hash("PBGCFlashOK");
    uint32_t pushblockGuardCancel = DJB2Hash("PushblockGuardCancel");
    uint32_t resetArtRotation = DJB2Hash("ResetArtRotationOnExit");
    uint32_t resetBeamStretch = DJB2Hash("ResetBeamStretchOnExit");
    uint32_t useAltFrames = DJB2Hash("UseAltFramesFrameOverride");
    uint32_t renderVictimInFront = DJB2Hash("RenderVictimInFront");
    uint32_t reversal = DJB2Hash("Reversal");
    uint32_t goesFirst = DJB2Hash("GoesFirst");
};

const Tags& T() {
    static const Tags tags;
    return tags;
}

}  // namespace

void ZSprite::applySlotOps(const SlotOpChain* chain) {
    if (chain == nullptr) {
        return;
    }
    SyncHolderLinks();
    const float facing = Slot(FACINGDIR);
    mSlots.DoArithmeticOps(chain);
    // XVEL is read after the chain has run, so a turn negates whatever velocity the chain left: a
    // chain that sets XVEL to 5 and also flips the facing ends with -5.
    if (Slot(FACINGDIR) != facing) {
        SetSlot(XVEL, -Slot(XVEL));
    }
}

bool ZSprite::ShouldUpdateDespiteBeingFrozenBySuperflash() const {
    if (mSuperFlashFrozenMask == 0) {
        return true;
    }
    if (FighterSceneQueries::Get().GetSuperFlashActiveSprite() == this) {
        return true;
    }
    // A frozen object that is not the flash's active sprite updates only through this flag, which
    // setFrozenBySuperFlashMask clears on each call with a nonzero mask.
    return mIgnoresSuperFlash;
}

void ZSprite::setFrozenBySuperFlashMask(uint8_t mask, bool freeze) {
    if (mask == 0) {
        return;
    }
    // Cleared ahead of the INTERACT test, so an object that ignores all flashes loses this flag
    // too.
    mIgnoresSuperFlash = false;
    const int interact = SlotInt(INTERACT);
    if (interact & kIgnoreAllSuperFlashes) {
        return;
    }
    // An object is not frozen by its own flash bits: mask 0b0110 with own mask 0b0010 leaves
    // 0b0100. The loop below removes the ancestors' own bits in the same way.
    mask = static_cast<uint8_t>(mask & ~mSuperFlashOwnMask);
    if (interact & kIgnoreParentSuperFlash) {
        // Up the parent chain to its root; bounded in case the links form a loop.
        const ZSprite* s = this;
        for (int guard = 0; guard < 256; ++guard) {
            const ZSprite* parent = s->GetParent();
            if (parent == nullptr || parent == s) {
                break;
            }
            s = parent;
            mask = static_cast<uint8_t>(mask & ~s->mSuperFlashOwnMask);
        }
    }
    // Freeze and thaw touch only the bits that survived the filters, so overlapping flashes are
    // kept apart: thawing 0b0001 out of 0b0011 leaves 0b0010, and the object stays frozen.
    if (freeze) {
        mSuperFlashFrozenMask |= mask;
    } else {
        mSuperFlashFrozenMask = static_cast<uint8_t>(mSuperFlashFrozenMask & ~mask);
    }
}

void ZSprite::RunTimers() {
    ++mTimerTicks;
    const float hp = Slot(HITPAUSE);
    // Sampled before the countdowns, so the call in which the last timer reaches zero still counts
    // as an effect frame. The frame count and cycle are reset on the next call.
    const bool allZero =
        Slot(PALFXSELFTIME) == 0.0f && Slot(PALFXSELF2TIME) == 0.0f && Slot(PALFXHITTIME) == 0.0f;
    // Hitpause holds this timer, except for the RecoveryFlash effect, which keeps running through
    // it.
    if (Slot(PALFXSELFTIME) != 0.0f &&
        (hp <= 0.0f || mSlots.GetAsHashCurrentValueOf(PALFXSELF) == T().recoveryFlash)) {
        SetSlot(PALFXSELFTIME, TowardZero(Slot(PALFXSELFTIME)));
    }
    if (Slot(PALFXSELF2TIME) != 0.0f && hp <= 0.0f) {
        SetSlot(PALFXSELF2TIME, TowardZero(Slot(PALFXSELF2TIME)));
    }
    if (Slot(PALFXHITTIME) != 0.0f && hp <= 0.0f) {
        SetSlot(PALFXHITTIME, TowardZero(Slot(PALFXHITTIME)));
        // The hit effect is removed in the same call that takes its timer from 1 to 0. The two
        // self effects only have their timers run down here.
        if (Slot(PALFXHITTIME) == 0.0f) {
            SetSlot(PALFXHIT, 0.0f);
        }
    }
    if (allZero) {
        mPalFXFrames = 0;
        mPalFXCycle = 0.0f;
    } else {
        ++mPalFXFrames;
        const float rate = Slot(PALFXSELF2RATE);
        // A rate of zero or less counts as 1, so the cycle always moves forward while an effect
        // runs.
        mPalFXCycle += rate > 0.0f ? rate : 1.0f;
    }
    if (const std::vector<int>* bands = SuperOutlineBands(mSlots.GetAsHashCurrentValueOf(MYNAME))) {
        // The band changes every 20 frames.
        if (++mOutlineBandTimer > 19) {
            mOutlineBandTimer = 0;
            if (++mOutlineBandIndex >= bands->size()) {
                mOutlineBandIndex = 0;
            }
        }
    }
}

// Lets TOTALSTUN fall back while the object is not being hit. A touch that was not blocked, a
// positive GOTHIT or a KeepUndizzy state stops the decay for that frame. Otherwise the falloff
// timer has to run out before any stun is removed.
void ZSprite::StunUpkeep(float hitpause) {
    const float c = Slot(TOTALSTUN);
    const float d = mSlots.GetDefaultValueOf(TOTALSTUN);
    if (CurrentStateHasTag(T().keepUndizzy) || (mWasTouched && !mWasBlocked) ||
        Slot(GOTHIT) > 0.0f) {
        if (c >= d && CurrentStateHasTag(T().hitstun)) {
            // Refilled on each such frame in hitstun, so the wait starts only after hitstun ends.
            // From 4 the next three calls outside hitpause leave 3, 2 and 1 and return; the fourth
            // reaches 0 and decays at once.
            SetSlot(UNDIZZYFALLOFFTIMER, 4.0f);
        }
        return;
    }
    // Stun below its default value needs no wait: decay begins in this same call.
    if (c < d) {
        SetSlot(UNDIZZYFALLOFFTIMER, 0.0f);
    }
    if (Slot(UNDIZZYFALLOFFTIMER) != 0.0f && !(hitpause > 0.0f)) {
        SetSlot(UNDIZZYFALLOFFTIMER, TowardZero(Slot(UNDIZZYFALLOFFTIMER)));
    }
    if (Slot(UNDIZZYFALLOFFTIMER) != 0.0f) {
        return;
    }
    float g = 0.0f;
    const FightSceneValues& values = FighterSceneQueries::Get().Values();
    if (values.fightType == 8 && !values.onlineFight && values.trainingStunFloor > 0.0f) {
        // The training floor is a share of the default stun, so a floor of 0.5 with a default of
        // 240 keeps the stun from falling under 120.
        g = values.trainingStunFloor * d;
    }
    if (Slot(TOTALSTUN) > g) {
        float h = Slot(TOTALSTUN);
        if (h > 1.0f) {
            // The loss per frame shrinks as stun grows: 5.5 at 100 or less, 3.75 at 170 (l is
            // 0.5), and 2 at 240 or more.
            const float l = std::min(std::max((h - 100.0f) / 140.0f, 0.0f), 1.0f);
            h = h - (2.0f * l + 5.5f * (1.0f - l));
        } else {
            // Any negative number would do here, because the max with g below turns it into the
            // floor.
            h = -4.5f;
        }
        SetSlot(TOTALSTUN, std::max(h, g));
    }
    // Stun that was already under the training floor skips the decay block and is raised to the
    // floor here.
    if (g > Slot(TOTALSTUN)) {
        SetSlot(TOTALSTUN, g);
    }
}

// Runs one frame in a fixed order: palette timers, stun decay, the state and animation steps, then
// the timers that depend on the hitpause left after those steps. Stun decay therefore judges the
// state that the previous frame ended in.
void ZSprite::Update(bool runTimers, bool asCharacter) {
    SyncHolderLinks();
    if (mHitLanded) {
        mHitActive = false;
    }
    const float hitpause = Slot(HITPAUSE);
    if (runTimers) {
        RunTimers();
    }
    if (asCharacter && IsOwnLeader() && Slot(SUPERFLASH) == 0.0f) {
        StunUpkeep(hitpause);
    }
    int steps = 0;
    // A step that leaves SKIPPED nonzero is followed by another in the same frame.
    // kMaxSkippedSteps bounds the loop, since a cycle of skipped states would otherwise never end.
    do {
        InternalAdvance();
        ++steps;
    } while (Slot(SKIPPED) != 0.0f && !mEnded && steps < kMaxSkippedSteps);
    SetSlot(HIGHLOWUNBLKTIMER, TowardZero(Slot(HIGHLOWUNBLKTIMER)));
    // Tested after the steps, so hitstun already counts in the frame where hitpause runs out. The
    // fraction is dropped first: 12.6 becomes 11.
    if (SlotInt(HITPAUSE) < 1 && Slot(HITSTUN) > 0.0f) {
        SetSlot(HITSTUN, std::trunc(Slot(HITSTUN)) - 1.0f);
    }
    ZSprite* leader = GetLeader();
    if (mSpawningState != nullptr && leader != nullptr) {
        // Kind 2 lasts only while the leader is at combo stage 5. Once it falls to 1, nothing in
        // this function raises it again. A spawner stage of -1 is kept as it is.
        if (mSpawnKind == 2 && leader->mComboStage != 5) {
            mSpawnKind = 1;
            if (mSpawnerComboStage != -1) {
                mSpawnerComboStage = 0;
            }
            mSpawnerPastStage4 = false;
        }
        if (mSpawnFromCharacter) {
            // The juggle mark is shared both ways while the leader's current state has the same
            // limit hash as the spawning state. The first mismatch clears mSpawnFromCharacter,
            // which ends the sharing even if the leader later returns to a matching state.
            const uint32_t theirs =
                leader->mState != nullptr ? leader->mState->GetJuggleLimitHash() : 0;
            if (theirs != mSpawningState->GetJuggleLimitHash()) {
                mSpawnFromCharacter = false;
            } else if (leader->mSharedJuggleMark) {
                mSharedJuggleMark = true;
            } else if (mSharedJuggleMark) {
                leader->mSharedJuggleMark = true;
            }
        }
    }
}

bool ZSprite::ModifierCounts(const FrameHolder* /*owner*/, const void* modifier) {
    const auto* m = static_cast<const FrameHolder::ModifierData*>(modifier);
    // With no input history or no motion there is nothing to test, so the modifier counts, and the
    // age slot keeps its earlier value.
    if (mInputHistory.Size() == 0 || !m->mMotion) {
        return true;
    }
    const int lag = std::min(std::max(SlotInt(INPUTLAG), 0), 10);
    int age = 0;
    // AI input is matched as if facing right, whichever way the object faces.
    const bool right = mAIInput || FacingRight();
    if (!m->mMotion->WasEntered(ZInputRingBufferIterator(&mInputHistory, lag), right, &mSlots, &age,
                                nullptr)) {
        return false;
    }
    if (_bDisallowButtonPresses && !m->mMotion->HasNoButtons() && Slot(ISPOINT) != 0.0f) {
        return false;
    }
    // Written only once the motion has passed both tests, so a rejected modifier does not disturb
    // the age left by an accepted one.
    SetSlot(146, static_cast<float>(age));  // MODIFIERMOTIONAGE
    return true;
}

bool ZSprite::ChooseTransition(int* chosen) const {
    // The smaller of the two counts bounds the loop, so the bitset is never tested past its
    // tracked bits.
    const int n = std::min<int>(mState->mNumTransitions, mNumTransitionBits);
    // The lowest index wins. If bits 1 and 3 are set and the condition of 1 fails, 3 is chosen. A
    // transition with no motion, first input or condition chain passes on its bit alone.
    for (int i = 0; i < n; ++i) {
        if (!mTransitionEntered.test(static_cast<size_t>(i))) {
            continue;
        }
        const ZMotion* motion = mState->GetTransitionMotion(i);
        const ZInput* first = motion != nullptr ? motion->GetInputByNumber(0) : nullptr;
        const SlotOpChain* condition = first != nullptr ? first->GetSlotOpChain() : nullptr;
        if (condition == nullptr ||
            const_cast<SlotValueHolder&>(mSlots).AndAllBooleanOps(condition)) {
            *chosen = i;
            return true;
        }
    }
    return false;
}

void ZSprite::TakeTransition(int i) {
    // A transition out of a hold releases the victim fully: links, slots and its pending move.
    getUnThrownBy(GetThrower());
    SpriteState* previous = mState;
    SpriteState* next = previous->GetTransitionTarget(i);
    if (next == nullptr) {
        return;
    }
    // The new state must be in place before the restart, which reads its animation, number and
    // tags from mState. The old state travels as the argument.
    mState = next;
    RestartAnimAndFixSlots(previous);
    UpdateJuggleLimitConditions(previous, mState);
    // An animation that is already finished straight after its restart gives way to the next state
    // within this step. This is done once, not in a loop.
    if (mState->mAnimation && mState->mAnimation->IsFinishedFor(mAnimStatus)) {
        EnterNextState();
    }
}

void ZSprite::EnterNextState() {
    SpriteState* previous = mState;
    // A state without a successor re-enters itself, so its animation restarts and its entry slots
    // are reset again.
    mState = previous->mNextState != nullptr ? previous->mNextState : previous;
    RestartAnimAndFixSlots(previous);
    UpdateJuggleLimitConditions(previous, mState);
}

// Moves the combo stage, 0 to 5, for one step. It reads the IPSSTAGE request, decides whether the
// enemy's combo is the one seen last step, and then resets, restarts or applies the stage rules.
// The rules only propose a stage in mPendingComboStage; the commit near the end applies it.
void ZSprite::ComboStageStep() {
    const int oldStage = mComboStage;
    const float v = Slot(IPSSTAGE);
    bool reset = false;
    if (v > 0.0f) {
        // Requests of 1 to 5 can only raise the stage: 4 lifts stage 2 to 4, while 1 leaves it.
        // Above 99 sets the force flag, 6 to 99 do nothing, and a negative value asks for a reset.
        const int n = static_cast<int>(v);
        if (n > 99) {
            mIPSForceAdvance = true;
        } else if (mComboStage < n && n <= 5) {
            mComboStage = n;
        }
    } else if (v < 0.0f) {
        reset = true;
    }
    const bool plain =
        mState == nullptr || (mState->GetJuggleLimitHash() == 0 && !mState->HasTag(T().super));
    const bool advance = plain || !mIPSForceAdvance;
    ZSprite* e = GetEnemy();
    // Both the enemy's index and its combo id must match those stored last step, so the first step
    // against a new enemy or combo does not continue.
    const bool continues = e != nullptr && e->mComboHitsWereNonzero && e->mIndex == mComboEnemy &&
                           e->mComboId == mComboEnemyId;
    if (!continues && mContinuingCombo) {
        reset = true;
    }
    mComboEnemy = e != nullptr ? e->mIndex : kNone;
    mComboEnemyId = e != nullptr ? e->mComboId : 0;
    mContinuingCombo = continues;
    // mIPSTrigger counts only on the step where it turns on, while the force flag counts on each
    // step it stays set.
    const bool trigger = mIPSForceAdvance || (mIPSTrigger && !mIPSTriggerSeen);
    mIPSTriggerSeen = mIPSTrigger;
    const bool air = SlotInt(SPRITESTATE) == 1;
    const bool oldCheckJuggle = mIPSCheckJuggle;
    mIPSCheckJuggle = false;
    mAirborneAtStageStep = air;
    const int start = air ? 1 : 2;
    auto clearCombo = [this](bool onceFlags) {
        if (onceFlags) {
            mSlots.ResetFlagGroupToZero(2);
        }
        mJuggleLimited = mIPSJugglePending = mIPSForceAdvance = mComboStageChanged = false;
        mJuggleLimits.Clear();
        mPendingComboStage = -1;
        mIPSValues = {0, 0};
    };
    // Each rule looks one stage ahead. Stage 1 leads to 2 on landing or on a trigger, and 2 leads
    // to 3 on a trigger. A trigger at 3 gives 4 in the air or 5 on the ground, and 4 gives 5 on
    // landing or on a trigger.
    auto stageRules = [&] {
        switch (mComboStage) {
            case 1:
                if (trigger || !air) {
                    mPendingComboStage = std::max(mPendingComboStage, 2);
                }
                break;
            case 2:
                if (trigger) {
                    mPendingComboStage = std::max(mPendingComboStage, 3);
                }
                break;
            case 3:
                if (trigger && mPendingComboStage <= 4) {
                    mPendingComboStage = air ? 4 : 5;
                }
                break;
            case 4:
                if (!(air && !trigger)) {
                    mPendingComboStage = 5;
                }
                break;
            case 5:
                break;
            default:
                mComboStage = start;
                break;
        }
    };
    if (reset) {
        clearCombo(true);
        mIPSTrigger = mIPSTriggerSeen = false;
        if (plain) {
            mComboStage = continues ? start : 0;
        } else {
            mComboStage = start;
            stageRules();
        }
    } else if (advance && !continues) {
        // Only the once-per-combo flags wait for a combo to have run; a force-advance left over
        // from the last move must not carry into the next combo.
        clearCombo(mComboStage != 0);
        mComboStage = 0;
        if (!plain) {
            mComboStage = start;
        }
    } else if (continues || !plain) {
        stageRules();
    }
    // During a forced advance the pending stage waits until a plain state is reached. Otherwise it
    // is applied in the step that proposed it, so a trigger at stage 2 gives 3 at once. The max
    // keeps a pending value from lowering the stage.
    if (advance && mPendingComboStage != -1) {
        mComboStage = std::max(mComboStage, mPendingComboStage);
        mPendingComboStage = -1;
    }
    if (mComboStage != oldStage) {
        mComboStageChanged = false;
        if (oldCheckJuggle) {
            // Uses the check flag as it stood before this step cleared it. Entering stage 5 with a
            // limit hash that the combo has already recorded marks the combo as juggle limited.
            if (mComboStage == 5 && !mJuggleLimited && mState != nullptr &&
                mJuggleLimits.Contains(mState->GetJuggleLimitHash())) {
                mJuggleLimited = true;
            }
            if (mIPSJugglePending) {
                mJuggleLimited = true;
            }
        }
    }
}

void ZSprite::InternalAdvance() {
    if (IsOwnLeader()) {
        ComboStageStep();
        if (Slot(PALFXSELFTIME) <= -100.0f) {
            mPalFXCycle = 0.0f;
            mPalFXFrames = 0;
        }
    }
    const float skipped = Slot(SKIPPED);
    if (skipped == 0.0f) {
        mStateVisible = true;
    }
    ZSprite* parent = GetParent();
    if ((SlotInt(INTERACT) & kInheritParentHitpause) && parent != nullptr && parent != this) {
        if (parent->mInAttackHitpause) {
            SetSlot(HITPAUSE, 0.0f);
        } else if (parent->Slot(HITPAUSE) != 0.0f) {
            // The extra one makes up for the decrement below: a parent at 5 gives 6 here, and the
            // countdown brings it back to 5.
            SetSlot(HITPAUSE, parent->Slot(HITPAUSE) + 1.0f);
        }
    }
    // While hitpause lasts, the step ends inside this block, so neither animation nor movement
    // runs. The one thing still possible is a block transition, and only for a point character
    // that passes the tests below.
    if (SlotInt(HITPAUSE) >= 1 && skipped == 0.0f && (!mWasTouched || mHitLanded)) {
        SetSlot(HITPAUSE, std::max(Slot(HITPAUSE) - 1.0f, 0.0f));
        const ZSprite* e = GetEnemy();
        bool allowed = mInAttackHitpause;
        if (e != nullptr) {
            allowed = allowed ||
                      (e->Slot(TOTALSTUN) > 0.0f && e->CurrentStateHasTag(T().super) &&
                       !e->CurrentStateHasTag(T().lv3) && !e->CurrentStateHasTag(T().lv5)) ||
                      e->CurrentStateHasTag(T().enemyModifiersOK);
        }
        const bool keepUndizzyOnly =
            CurrentStateHasTag(T().keepUndizzy) && !CurrentStateHasTag(T().blockstun);
        if (!IsOwnLeader() || !(Slot(ISPOINT) > 0.0f) || keepUndizzyOnly ||
            CurrentStateHasTag(T().hitstun) || CurrentStateHasTag(T().noModifiersInHitpause) ||
            !allowed || _bDisallowButtonPresses) {
            return;
        }
        TryBlockTransitions(false);
        return;
    }
    if (Slot(HITPAUSE) <= 0.0f && Slot(HITSTUN) <= 0.0f) {
        mInAttackHitpause = false;
    }
    mTransitionLatched = false;
    if (mState == nullptr) {
        MoveForCurrentFrame();
        return;
    }
    int chosen = -1;
    bool have = ChooseTransition(&chosen);
    // In the assist state the ordinary choice is thrown away. Only PLAYASSISTMOTION can leave it
    // early, through the assist transition, and that also raises the combo stage to at least 3.
    if (mData != nullptr && mState == mData->GetAssistState()) {
        have = false;
        if (Slot(PLAYASSISTMOTION) != 0.0f && mData->GetAssistTransition() >= 0) {
            have = true;
            chosen = mData->GetAssistTransition();
            mComboStage = std::max(mComboStage, 3);
        }
    }
    // A step either takes a transition or advances the animation, not both. A held object, with
    // mThrower set, does not advance its own animation.
    if (have) {
        TakeTransition(chosen);
    } else if (mThrower == kNone && mState->mAnimation) {
        mState->mAnimation->AdvanceFor(mAnimStatus);
        if (mState->mAnimation->IsFinishedFor(mAnimStatus)) {
            // Kept because EnterNextState replaces mState, while the Reversal test below needs the
            // state that just ended.
            const SpriteState* finished = mState;
            EnterNextState();
            // Practice: the dummy's reversal recording starts as its "Reversal" state ends.
            FighterSceneQueries& scene = FighterSceneQueries::Get();
            if (scene.Values().fightType == 8 && scene.GetPlayerByNum(3) == this &&
                scene.IsReadyToPlayAnyReversalRecording() && finished->HasTag(T().reversal)) {
                scene.ChooseNextValidPlaybackSlot();
                scene.PlayDummyRecordingUpToFirstButton(this);
            }
        }
    }
    MoveForCurrentFrame();
}

void ZSprite::RestartAnimAndFixSlots(SpriteState* previous) {
    if (mState->mAnimation) {
        mState->mAnimation->RestartFor(mAnimStatus);
    }
    // Must precede the write to STATENUM, which would otherwise overwrite the number being
    // remembered.
    SetSlot(PREVSTATENUM, Slot(STATENUM));
    // InternalAdvance sets mStateVisible only when SKIPPED is zero. Going from visible state 10
    // through skipped 11 to 12 therefore leaves PREVSTATENUM at 11 and PREVVISIBLESTATENUM at 10.
    if (mStateVisible) {
        SetSlot(PREVVISIBLESTATENUM, Slot(STATENUM));
    }
    mStateVisible = false;
    SetSlot(STATENUM, static_cast<float>(mState->mNumber));
    // These slots describe a single state, so they start from zero on each entry, including a
    // state that re-enters itself.
    for (int slot : {NUMHITS, NUMBLOCKS, NUMTOUCHES, LIGHTRAD, LIGHTI, THROW, COUNTERHIT,
                     EXTRAGRDOFFSET, FX32FRAME}) {
        SetSlot(slot, 0.0f);
    }
    SetSlot(CANCELOK, 1.0f);
    SetSlot(THROWCAMXPCT, 0.75f);
    SetSlot(THROWCAMYPCT, 0.3f);
    for (int slot : {XSCALE, YSCALE, WEIGHT, FRICTION, FX32, FX32BLEND}) {
        mSlots.SetAsHashCurrentValueOf(slot, mSlots.GetAsHashDefaultValueOf(slot));
    }
    mGoesFirst = mState->HasTag(T().goesFirst);
    if (mData == nullptr || !IsOwnLeader()) {
        return;
    }
    if (mState->HasTag(T().markerOn)) {
        mAssistMarker = true;
    } else if (mState->HasTag(T().markerOff)) {
        mAssistMarker = false;
    }
    if (mState->HasTag(T().pbgcFlashOK) && Slot(PBGCTIMER) > 0.0f) {
        SetSlot(PALFXHITTIME, 15.0f);
        mSlots.SetAsHashCurrentValueOf(PALFXHIT, T().pushblockGuardCancel);
    }
    if (previous != nullptr) {
        // The reset happens on leaving a run of tagged states. Passing from one tagged state to
        // another keeps the rotation, and the beam stretch below follows the same rule.
        if (previous->HasTag(T().resetArtRotation) && !mState->HasTag(T().resetArtRotation)) {
            SetSlot(ARTROTATION, 0.0f);
        }
        if (previous->HasTag(T().resetBeamStretch) && !mState->HasTag(T().resetBeamStretch)) {
            SetSlot(BEAMSTRETCH, 0.0f);
        }
    }
}
