// Frame application and the per-frame slot upkeep that ends every step of a fight object.
#include <algorithm>
#include <array>
#include <cmath>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

float TowardZero(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i > 0 ? i - 1 : (i < 0 ? i + 1 : 0));
}

}  // namespace

// Applies one record to this object, either the current frame's own (base true) or that of a
// modifier laid over it. Later records act on what earlier ones left, so call order matters. The
// two out flags are only ever raised here, never lowered; the caller starts them at false and
// reads them once all records have run.
void ZSprite::ApplyFrameRecord(const FrameHolder* r, bool base, bool* endsObject,
                               bool* superPainHeld) {
    if (r->HasFlag(FrameHolder::kRestartsCombo)) {
        restartCombo();
    }
    // A victim swallowed whole ends the combo it was in.
    static const uint32_t kSwallow = DJB2Hash("VavoruziGrubblerSwallow");
    if (Slot(THROWN) > 0.0f && mComboHits > 0 &&
        mSlots.GetAsHashCurrentValueOf(CombatSlots::AIRHINT) == kSwallow) {
        restartCombo();
    }
    // The base record sets solidity outright, while a modifier can only take it away: every record
    // applied has to carry kCollides for the object to stay solid.
    mSolid =
        base ? r->HasFlag(FrameHolder::kCollides) : (mSolid && r->HasFlag(FrameHolder::kCollides));
    if (r->HasFlag(FrameHolder::kSignalsLeader)) {
        if (ZSprite* leader = GetLeader()) {
            leader->mAttackSignal = true;
        }
    }
    if (r->HasFlag(FrameHolder::kHasLayer)) {
        mDrawLayer = r->mLayer;
    }
    // Only a modifier changes the repeat limit here.
    if (!base && r->HasFlag(FrameHolder::kHasDuration) && mState->mAnimation) {
        mState->mAnimation->SetMaxRepeatsFor(mAnimStatus, r->mDuration);
    }
    // Runs before the hit block below, so a record that both drops a hit and carries one ends with
    // its own hit active.
    if (r->HasFlag(FrameHolder::kDropsHit)) {
        mHitActive = false;
        mCurrentHit = nullptr;
    }
    if (r->HasHit()) {
        // The base record is applied on every step its frame shows, so the animation decides
        // whether this counts as a new hit. A modifier's hit restarts each time its record is
        // applied.
        const bool starts =
            base ? (mState->mAnimation && mState->mAnimation->NewHitFor(mAnimStatus)) : true;
        if (starts) {
            mAllyReportDone = false;
            mWhiffContactMade = false;
            mCurrentHit = r->mExtra->mHit.get();
            mHitActive = true;
        }
    }
    if (r->HasFlag2(FrameHolder::kCountsAsComboHit)) {
        addToCombo(1);
    }
    if (r->mExtra && r->mExtra->mProjectile) {
        CreateProjectiles(r->mExtra->mProjectile.get());
    }
    // When several of these flags are set, damage-only decides which slots survive. The ops
    // pointer is not cleared here, so a later record can still apply the same hit in full.
    const bool damageOnly = r->HasFlag2(FrameHolder::kAppliesHitOpsDamageOnly);
    if (mLastHitSlotOps != nullptr &&
        (damageOnly || r->HasFlag2(FrameHolder::kAppliesHitOpsKeepMotion) ||
         r->HasFlag2(FrameHolder::kAppliesHitOpsWithoutAttacker))) {
        // The hit's slot ops run on a copy of the slots; only some results are kept.
        std::array<float, SlotValueHolder::kNumSlots> saved;
        for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
            saved[static_cast<size_t>(n)] = Slot(n);
        }
        // The attacker is hidden only while the ops run; the index is put back whatever they did
        // to it.
        const Index attacker = mAttacker;
        if (r->HasFlag2(FrameHolder::kAppliesHitOpsWithoutAttacker)) {
            mAttacker = kNone;
        }
        applySlotOps(mLastHitSlotOps);
        mAttacker = attacker;
        SyncHolderLinks();
        // Read before the loop below puts old slot values back, so the hit's own pause is
        // remembered even where the slot itself is restored.
        mLastHitHitpause = SlotInt(HITPAUSE);
        for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
            // Damage-only keeps just the results in slots 84, 86, 91 and 93. The other two modes
            // keep everything except the range XVEL to YPOS, so the object's motion is untouched
            // by the hit.
            const bool kept =
                damageOnly ? (n == 84 || n == 86 || n == 91 || n == 93) : !(n >= XVEL && n <= YPOS);
            if (!kept) {
                SetSlot(n, saved[static_cast<size_t>(n)]);
            }
        }
    }
    // The full application uses the hit up: clearing the pointer stops a later record or step from
    // applying the same ops twice.
    if (mLastHitSlotOps != nullptr && r->HasFlag2(FrameHolder::kAppliesHitOps)) {
        const float fx = Slot(PALFXHIT), fxTime = Slot(PALFXHITTIME);
        applySlotOps(mLastHitSlotOps);
        mLastHitSlotOps = nullptr;
        mLastHitHitpause = SlotInt(HITPAUSE);
        // The palette source moves to the last attacker only if the ops really changed the effect
        // or its time; otherwise a running effect keeps its source.
        if (Slot(PALFXHIT) != fx || Slot(PALFXHITTIME) != fxTime) {
            mPalFXSource = mLastAttackerData;
        }
    }
    // Noted before the slot ops run, so that a colour effect they put on the victim can be told
    // from one it already had.
    const Index victim = mHeldVictim;
    const ZSprite* held = GetHeldVictim();
    const float victimFx = held != nullptr ? held->Slot(PALFXHIT) : 0.0f;
    const float victimFxTime = held != nullptr ? held->Slot(PALFXHITTIME) : 0.0f;
    const bool runsAnim = r->HasFlag2(FrameHolder::kRunsAnimSlotOps) && mState->mAnimation &&
                          mState->mAnimation->mSlotOps;
    // The animation's ops go first, so the frame's own ops work on their results and can overwrite
    // them.
    if (runsAnim) {
        applySlotOps(mState->mAnimation->mSlotOps.get());
    }
    if (r->mSlotOps) {
        applySlotOps(r->mSlotOps.get());
    }
    // If the ops let go of the victim or switched to another, the noted values no longer belong to
    // the held object and no source is changed.
    ZSprite* v = held != nullptr && mHeldVictim == victim ? GetHeldVictim() : nullptr;
    if (v != nullptr && (v->Slot(PALFXHIT) != victimFx || v->Slot(PALFXHITTIME) != victimFxTime)) {
        // A colour effect put on the held victim takes its palette from the thrower's side.
        const ZSprite* leader = GetLeader();
        if (leader != nullptr) {
            v->mLastAttackerData = v->mPalFXSource = leader->mData;
        } else {
            v->mLastAttackerData = nullptr;
            v->mPalFXSource = mLastAttackerData;
        }
    }
    if (r->HasFlag2(FrameHolder::kEndsObject)) {
        *endsObject = true;
    }
    if (r->mExtra) {
        static const uint32_t kSuperPain = DJB2Hash("EnemySuperPain");
        for (uint32_t hash : r->mExtra->mSoundHashes) {
            // The victim's pain cry waits until the throw has posed it this frame.
            if (hash == kSuperPain && GetHeldVictim() != nullptr) {
                *superPainHeld = true;
            } else {
                HandleSoundEvent(hash);
            }
        }
    }
}

// Takes over the victim the leader is holding; does nothing without a leader or a held victim.
// Each side then records the other's index as attacker and the data of the other's leader as last
// attacker data. The holder links are synced on both objects only after all these fields are
// written.
void ZSprite::StealLeaderThrowVictim() {
    ZSprite* leader = GetLeader();
    ZSprite* v = leader != nullptr ? leader->GetHeldVictim() : nullptr;
    if (v == nullptr) {
        return;
    }
    // The thrown state's entry resets CANCELOK; the victim keeps what it had under the leader.
    const float cancelOk = v->Slot(CANCELOK);
    v->getThrownBy(this);
    if (v->mThrower == mIndex) {
        v->SetSlot(CANCELOK, cancelOk);
    }
    mThrowVictim = mAttacker = mHeldVictim = v->mIndex;
    const ZSprite* victimLeader = v->GetLeader();
    mLastAttackerData = victimLeader != nullptr ? victimLeader->mData : nullptr;
    v->mAttacker = mIndex;
    const ZSprite* ownLeader = GetLeader();
    v->mLastAttackerData = ownLeader != nullptr ? ownLeader->mData : nullptr;
    SyncHolderLinks();
    v->SyncHolderLinks();
}

// Walks the chain of modifiers hanging from a record. One that does not count is skipped, but the
// walk still goes on through its holder. The depth limit ends a chain that loops back on itself.
void ZSprite::RunModifiersOf(const FrameHolder* record, bool* endsObject, bool* superPainHeld) {
    const FrameHolder::ModifierData* m = record->mModifier.get();
    for (int depth = 0; m != nullptr && depth < FrameHolder::kMaxModifierDepth; ++depth) {
        const FrameHolder* owner = m->mHolder.get();
        if (owner != nullptr && ModifierCounts(owner, m)) {
            ApplyFrameRecord(owner, false, endsObject, superPainHeld);
        }
        m = owner != nullptr && owner->mModifier ? owner->mModifier.get() : nullptr;
    }
}

// Keeps life and red life at training values. Online training overrides the options: it refills to
// the full default life by the neutral rule in the last branch below.
void ZSprite::TrainingLife(const FighterSceneQueries& scene) {
    const FightSceneValues& v = scene.Values();
    float L = Slot(LIFEBAR), R = Slot(REDLIFE);
    const float M = mSlots.GetDefaultValueOf(LIFEBAR);
    if (v.onlineTraining || !v.trainingKOsAllowed) {
        L = std::max(L, 1.0f);
    }
    // The refill option is a share of default life: 0.5 with a default of 10000 gives 5000. Zero
    // or less means refilling to 1 point.
    const float target =
        v.onlineTraining ? M : (v.trainingRefill > 0.0f ? v.trainingRefill * M : 1.0f);
    const int mode = v.onlineTraining ? 0 : v.trainingRefillMode;
    bool refill;
    // Mode 1 refills on every step and mode 2 on entering the training state. Any other mode waits
    // until neither this object nor its side's first player has a combo counted, and this object
    // is out of hit pause and hitstun.
    if (mode == 1) {
        refill = true;
    } else if (mode == 2) {
        refill = v.justEnteredState;
    } else {
        // Sides are three player numbers apart, so PLAYERNUM 1 looks up player 0 and PLAYERNUM 2
        // looks up player 3.
        const ZSprite* point = scene.GetPlayerByNum((SlotInt(PLAYERNUM) - 1) * 3);
        refill = mComboHits == 0 && (point == nullptr || point->mComboHits == 0) &&
                 Slot(HITPAUSE) == 0.0f && Slot(HITSTUN) == 0.0f;
    }
    if (refill) {
        L = target;
        R = target;
    } else {
        // Red life may not lie below life; the store below also caps it at the default life.
        R = std::max(L, R);
    }
    SetSlot(LIFEBAR, L);
    SetSlot(REDLIFE, std::min(R, M));
}

// Runs one step of the object: clear the one-step values, apply the frame's records, act on the
// slots they wrote, then count down timers and move. The slot ops must run between
// putExtraInfoInSlots and takeInfoFromSlots.
void ZSprite::MoveForCurrentFrame() {
    mAttackSignal = false;
    const AniFrame* frame = getCurrentAniFrame();
    mExtent = frame != nullptr && !frame->GetBoxes(2).empty() ? frame->GetBoxes(2).front()
                                                              : int_rect_struct{};
    putExtraInfoInSlots();
    // Last step's landed hit is retired before the flags are cleared and before the records run,
    // so a new hit in this frame can still become active.
    if (mHitLanded) {
        mHitActive = false;
    }
    mHitLanded = mLastHitBlocked = mWasTouched = mWasBlocked = false;
    mDrawLayer = mData != nullptr ? mData->GetDefaultLayer() : mDrawLayer;
    // These slots last a single step: they are zeroed before the records run, so a nonzero value
    // further down was written during this step.
    for (int slot :
         {INVINCIBLE, CAMSHAKE, SKIPPED, SPRITESTATE, THROWADDHITS, THROWADDDMG, THROWFINALIZE,
          FAKESPARK, FAKESPARKSOUND, TAGTO, ASSISTREADY, PLAYASSISTMOTION, IPSSTAGE, HOLDTIMER}) {
        SetSlot(slot, 0.0f);
    }
    bool endsObject = false;
    bool superPainHeld = false;
    const FrameHolder* r0 = getCurrentFrameHolder();
    if (r0 != nullptr) {
        ApplyFrameRecord(r0, true, &endsObject, &superPainHeld);
        RunModifiersOf(r0, &endsObject, &superPainHeld);
        // The animation's modifier comes after the frame's own chain, and its results win where
        // both write the same thing.
        if (r0->HasFlag2(FrameHolder::kChecksAnimModifier) && mState->mAnimation &&
            mState->mAnimation->mModifier && mState->mAnimation->mModifier->mHolder) {
            const FrameHolder::ModifierData* m = mState->mAnimation->mModifier.get();
            if (ModifierCounts(m->mHolder.get(), m)) {
                ApplyFrameRecord(m->mHolder.get(), false, &endsObject, &superPainHeld);
            }
            RunModifiersOf(m->mHolder.get(), &endsObject, &superPainHeld);
        }
    }
    if (endsObject) {
        mEnded = true;
    }
    if (ZSprite* thrower = GetThrower()) {
        if (Slot(THROWN) != 0.0f) {
            static const uint32_t kInFront = DJB2Hash("RenderVictimInFront");
            // A thrower on layers 9 to 11 puts its victim on 10. Below layer 8, bit 0x80 of
            // INVINCIBLE or the state tag lifts the victim one layer above the thrower, for
            // example 6 to 7. Otherwise the victim keeps its own layer.
            if (thrower->mDrawLayer >= 9 && thrower->mDrawLayer <= 11) {
                mDrawLayer = 10;
            }
            if (((thrower->SlotInt(INVINCIBLE) & 0x80) || thrower->CurrentStateHasTag(kInFront)) &&
                thrower->mDrawLayer < 8) {
                mDrawLayer = static_cast<uint8_t>(thrower->mDrawLayer + 1);
            }
        }
    }
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    if (IsOwnLeader() && (scene.Values().trainingOptionsActive || scene.Values().onlineTraining)) {
        TrainingLife(scene);
    }
    // Removes bit 16 and leaves the others, so 17 becomes 1.
    if (SlotInt(INVINCIBLE) & 16) {
        SetSlot(INVINCIBLE, Slot(INVINCIBLE) - 16.0f);
    }
    const int shake = SlotInt(CAMSHAKE);
    // A shake of 10 starts at once; other values only raise the shared maximum, so the strongest
    // request stands.
    if (shake == 10) {
        scene.DoCameraShake(10);
    } else if (shake > _maxCameraShakeWanted) {
        _maxCameraShakeWanted = shake;
    }
    // Life is kept in whole points, rounded down after all ops and training changes: 99.5 becomes
    // 99.
    SetSlot(LIFEBAR, std::floor(Slot(LIFEBAR)));
    SetSlot(REDLIFE, std::floor(Slot(REDLIFE)));
    // Zero means no op chose a state this step. The object then gets 2 when it is on a floor
    // barrier and not about to move up in y, otherwise 1.
    if (Slot(SPRITESTATE) == 0.0f) {
        SetSlot(SPRITESTATE, mFloorBarrier != 0 && mPendingMove.y <= 0.0f ? 2.0f : 1.0f);
    }
    takeInfoFromSlots();
    if (Slot(FAKESPARK) != 0.0f) {
        float v = Slot(FAKESPARK);
        // Values above 1000 carry a flag as well as the spark number: 1005 is spark 5, attached to
        // this object.
        const bool attached = v > 1000.0f;
        if (attached) {
            v -= 1000.0f;
        }
        const int X = mPos.x, Y = mPos.y;
        const int ox = static_cast<int>(Slot(108)), oy = static_cast<int>(Slot(109));
        int x = FacingRight() ? X + ox : X - ox;
        int y = Y + oy;
        // Scales the offset around the object's position, not the position itself. With X 100, an
        // offset of 20 and facing left, x is 80; an XSCALE of 0.5 brings it to 90.
        if (Slot(XSCALE) != 1.0f || Slot(YSCALE) != 1.0f) {
            x = static_cast<int>(static_cast<float>(X) + Slot(XSCALE) * static_cast<float>(x - X));
            y = static_cast<int>(static_cast<float>(Y) + Slot(YSCALE) * static_cast<float>(y - Y));
        }
        ZSprite* spark = scene.CreateNewHitSpark({x, y}, mSoundChannel, FacingRight(), 0.0f, v,
                                                 Slot(FAKESPARKSOUND));
        if (spark != nullptr && attached) {
            spark->mParent = mIndex;
            spark->mTetherAnchor = mPosF;
        }
    }
    if ((SlotInt(INTERACT) & kStealLeaderThrowVictim) != 0) {
        // The request bit is cleared first, so one request leads to one steal.
        SetSlot(INTERACT, static_cast<float>(SlotInt(INTERACT) & ~kStealLeaderThrowVictim));
        StealLeaderThrowVictim();
    }
    // A skipped step ends here: timers, velocity and throw upkeep stand still. A held victim is
    // still placed and the held-back pain cry is still played.
    if (Slot(SKIPPED) != 0.0f) {
        if (HoldsOwnVictim()) {
            SetThrowVarsOnVictim(false);
        }
        if (superPainHeld) {
            HandleSoundEvent(DJB2Hash("EnemySuperPain"));
        }
        checkZMotions(nullptr);
        return;
    }
    if (mComboHits < 1) {
        SetSlot(INFINITEFOUND, 0.0f);
    }
    for (int slot : {AIRDASHLOCKOUT, THROWTECHTIME, THROWUNBLKFIXTIMER, DHCINFOTIMER, PBGCTIMER,
                     DISALLOWTAGS}) {
        SetSlot(slot, TowardZero(Slot(slot)));
    }
    // This timer stands still during hit pause, unlike those above.
    if (Slot(HITPAUSE) <= 0.0f) {
        SetSlot(ARMORCANCELTIME, TowardZero(Slot(ARMORCANCELTIME)));
    }
    ApplyVelocity();
    // Read before the upkeep, which may release the victim; the cry is then still played for the
    // victim held when the upkeep began.
    const bool heldAtUpkeep = GetHeldVictim() != nullptr;
    ThrowUpkeep();
    if (superPainHeld && heldAtUpkeep) {
        HandleSoundEvent(DJB2Hash("EnemySuperPain"));
    }
    static const uint32_t kAltFrames = DJB2Hash("UseAltFramesFrameOverride");
    if (CurrentStateHasTag(kAltFrames) && Slot(USEALTFRAMES) > 0.0f && mState->mAnimation) {
        // The slot counts frames from 1 and zero means no override, so 3 selects frame number 2.
        mState->mAnimation->SetFrameToNumber(SlotInt(USEALTFRAMES) - 1, mAnimStatus);
    }
    UpdateScreenEdgeSlots();
}
