// Practice-dummy reactions to incoming attacks: parry, forced counter hit and blocking by trying
// block inputs on the dummy's current transitions before a hit is decided; throw tech and the
// block count after a block or throw; the first broken juggle limit of a combo for the display.
#include "include_Z/Character/Animation.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TrainingModeRecord.h"
#include "system/DJB2Hash.h"
#include "system/SceneEnums.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kParryFlagA = 20;
constexpr int kParryFlagB = 21;

// May return null; each handler that uses it checks before going on.
TrainingModeRecord* Record() {
    return FighterSceneQueries::Get().GetTrainingRecord();
}

}  // namespace

// Sets up the dummy's parry, counter hit and block before the hit is decided. Blocking comes last
// because its option switch leaves the function early, which would skip the other two. Nothing is
// done while recordingState is nonzero.
void ZSprite::TrainingModePreHitHandler(const HitInfo* hit) {
    TrainingModeRecord* rec = Record();
    if (hit == nullptr || rec == nullptr || rec->recordingState != 0) {
        return;
    }
    static const uint32_t kBlockstun = DJB2Hash("Blockstun");
    static const uint32_t kHitstun = DJB2Hash("Hitstun");
    static const uint32_t kBrassmoor = DJB2Hash("Brassmoor");
    // Ground needs all three conditions, so a dummy with upward speed already takes the air
    // reaction even if GRD is still set.
    const bool onGround =
        SlotInt(SPRITESTATE) == 2 && Slot(CombatSlots::GRD) != 0.0f && Slot(YVEL) <= 0.0f;
    const int reaction = onGround ? hit->ONGROUNDHIT : hit->ONAIRHIT;
    // These two reactions call for no response, so they leave before any random number is drawn.
    if (reaction == HitInfo::kReactMiss || reaction == HitInfo::kReactReport) {
        return;
    }
    const TrainingModeRecord::Options& o = rec->options;
    const bool firstHit = rec->comboWindow == 0;
    const bool inBlockstun = CurrentStateHasTag(kBlockstun);
    const bool inHitstun = CurrentStateHasTag(kHitstun);

    if (mSlots.GetAsHashCurrentValueOf(MYNAME) == kBrassmoor && !inBlockstun && !inHitstun) {
        bool parry = false;
        switch (o.parrying) {
            case TrainingModeRecord::kParryAlways:
                parry = true;
                break;
            case TrainingModeRecord::kParryAfterFirstHit:
                parry = !firstHit;
                break;
            case TrainingModeRecord::kParryFirstHitOnly:
                // A later hit is still parried while BLOCKTYPE is nonzero, so the choice made on
                // the first hit carries on.
                parry = firstHit || Slot(BLOCKTYPE) != 0.0f;
                break;
            case TrainingModeRecord::kParryRandom:
                // Each random option takes its own draw, in the order parry, counter hit, block,
                // so one outcome does not decide another.
                parry = rec->DrawRandom() <= 5.0f;
                break;
            default:
                break;
        }
        if (parry) {
            mSlots.SetCurrentValueOfFlag(kParryFlagA, true);
            mSlots.SetCurrentValueOfFlag(kParryFlagB, true);
        }
    }

    // Left alone in hitstun or when COUNTERHIT is already set, so the option can add a counter hit
    // but not take one away.
    if (o.forcedCounterHit != 0 && !inHitstun && Slot(COUNTERHIT) == 0.0f) {
        bool counter = false;
        switch (o.forcedCounterHit) {
            case TrainingModeRecord::kCounterAlways:
                counter = true;
                break;
            case TrainingModeRecord::kCounterFirstHitOnly:
                counter = firstHit;
                break;
            case TrainingModeRecord::kCounterAfterFirstHit:
                counter = !firstHit;
                break;
            case TrainingModeRecord::kCounterRandom:
                counter = rec->DrawRandom() > 5.0f;
                break;
            default:
                break;
        }
        if (counter) {
            SetSlot(COUNTERHIT, 1.0f);
        }
    }

    switch (o.blocking) {
        case TrainingModeRecord::kBlockAfterFirstHit:
            if (firstHit) {
                return;
            }
            break;
        case TrainingModeRecord::kBlockAlways:
            break;
        case TrainingModeRecord::kBlockFirstHitOnly:
            // Lets the block continue past the first hit as long as BLOCKTYPE is still set.
            if (!firstHit && Slot(BLOCKTYPE) == 0.0f) {
                return;
            }
            break;
        case TrainingModeRecord::kBlockRandom:
            // A block already under way goes on whatever the draw says; the draw is taken even
            // then.
            if (rec->DrawRandom() > 5.0f && !inBlockstun) {
                return;
            }
            break;
        default:
            return;
    }

    // The low two bits of TYPE give the height. In auto mode 2 makes the dummy crouch, 3 follows
    // the dummy's set action, and 0 or 1 keeps it standing.
    const int height = hit->TYPE & 3;
    const bool crouch =
        o.blockType == TrainingModeRecord::kBlockTypeLow ||
        (o.blockType == TrainingModeRecord::kBlockTypeAuto &&
         (height == 2 || (height == 3 && o.dummyAction == TrainingModeRecord::kDummyCrouch)));
    // Facing decides only which code is tried first. Both are always tried, 3 and 1 for crouching
    // or 4 and 0 for standing.
    const bool forward = Slot(FACINGDIR) >= 0.0f;
    int codes[2];
    if (crouch) {
        codes[0] = forward ? 3 : 1;
        codes[1] = forward ? 1 : 3;
    } else {
        codes[0] = forward ? 4 : 0;
        codes[1] = forward ? 0 : 4;
    }
    for (int code : codes) {
        const ZInput input(code, false);
        // The motion check has to see the input before the transitions are tried. There is no
        // early exit after the first code, so a transition that counts for the second can
        // overwrite the block type from the first.
        checkZMotions(&input, false);
        TryBlockTransitions(true);
    }
}

// Tries the transitions open to the current frame as if taken, but keeps only the BLOCKTYPE they
// would give. Slots and object links are put back after each trial.
void ZSprite::TryBlockTransitions(bool animWhenFrameHasNone) {
    const FrameHolder* record = getCurrentFrameHolder();
    if (record == nullptr || mState == nullptr) {
        return;
    }
    // The animation's own chain is added when the frame asks for it by flag, or when the caller
    // allows it and the frame has no chain of its own.
    const bool withAnim = record->HasFlag2(FrameHolder::kChecksAnimModifier) ||
                          (animWhenFrameHasNone && !record->mModifier);
    const FrameHolder::ModifierData* chains[2] = {
        record->mModifier ? record->mModifier.get() : nullptr,
        withAnim && mState->mAnimation && mState->mAnimation->mModifier
            ? mState->mAnimation->mModifier.get()
            : nullptr};
    for (const FrameHolder::ModifierData* m : chains) {
        // The depth limit ends the walk even if the holders' modifiers link back to each other.
        for (int depth = 0; m != nullptr && depth < FrameHolder::kMaxModifierDepth; ++depth) {
            const FrameHolder* owner = m->mHolder.get();
            if (owner != nullptr && owner->mSlotOps && ModifierCounts(owner, m)) {
                // Only the block type the transition would give is kept: the object is frozen.
                const SlotValueHolder saved = mSlots;
                // The five links are blanked while the slot operations run and restored from this
                // copy afterwards, so the trial leaves no change in them.
                const Index links[5] = {mLeader, mEnemy, mThrowVictim, mAttacker, mParent};
                mLeader = mEnemy = mThrowVictim = mAttacker = mParent = kNone;
                applySlotOps(owner->mSlotOps.get());
                const float blockType = Slot(BLOCKTYPE);
                mSlots = saved;
                // Written after the slots are restored, or the restore would undo it. The next
                // trial saves its copy with this value in it, so the last transition that sets a
                // block type wins.
                SetSlot(BLOCKTYPE, blockType);
                mLeader = links[0];
                mEnemy = links[1];
                mThrowVictim = links[2];
                mAttacker = links[3];
                mParent = links[4];
                // Runs after all five links are back, so that what it syncs from are the real
                // links and not the blanked ones.
                SyncHolderLinks();
            }
            // Moves on to the modifier of the holder this one leads to; a missing holder or
            // modifier ends the chain.
            m = owner != nullptr && owner->mModifier ? owner->mModifier.get() : nullptr;
        }
    }
}

// A thrown dummy is handled as a throw even if mWasBlocked is also set, so a throw does not add to
// the block count.
void ZSprite::TrainingModeOnHitHandler(const HitInfo*) {
    TrainingModeRecord* rec = Record();
    if (rec == nullptr || rec->recordingState != 0) {
        return;
    }
    if (Slot(THROWN) != 0.0f) {
        bool tech = false;
        switch (rec->options.throwTech) {
            case TrainingModeRecord::kTechAlways:
                tech = true;
                break;
            case TrainingModeRecord::kTechAfterFirstHit:
                tech = rec->comboWindow > 0;
                break;
            case TrainingModeRecord::kTechRandom:
                tech = rec->DrawRandom() <= 5.0f;
                break;
            default:
                break;
        }
        if (tech) {
            // The tech is entered as a real input with both buttons pressed and goes through the
            // same motion check as the block inputs. FillInPK comes after the buttons are set.
            ZInput input(8, false);
            input.SetButton(ZInput::kJab, ZInput::kPressed);
            input.SetButton(ZInput::kShort, ZInput::kPressed);
            input.FillInPK();
            checkZMotions(&input, false);
        }
    } else if (mWasBlocked) {
        rec->AddBlock();
    }
}

// Called from the throw code when a juggle limit is broken. It takes effect only in an offline
// practice fight and only for the object that is player number 3.
void ZSprite::TrainingModeIPSTriggeredHitHandler(uint32_t juggleHash) {
    FighterSceneQueries& scene = FighterSceneQueries::Get();
    TrainingModeRecord* rec = Record();
    if (rec == nullptr || scene.Values().fightType != SceneEnums::FIGHT_TYPE_PRACTICE ||
        scene.Values().onlineFight || scene.GetPlayerByNum(3) != this) {
        return;
    }
    // Zero means nothing is recorded yet, so the first broken limit stays and later ones are
    // ignored. A hash of 0, which the throw code passes when the thrower has no state, leaves the
    // place open for the next one.
    if (rec->GetTrainingModeIPSTriggeredHitHash() == 0) {
        rec->SetTrainingModeIPSTriggeredHitHash(juggleHash);
    }
}
