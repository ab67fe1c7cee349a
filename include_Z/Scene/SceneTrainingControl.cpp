// The practice step of a practice fight (fight type 8): Select drives the training savestate and
// the dummy's three recording slots; the player can take control of the dummy, record it and play
// it back (once, repeated or as a reversal on wake-up); the dummy blocks, jumps, techs and escapes
// infinites by the options; the startup and frame-advantage text and the frame meter follow the
// first player's attacks. Every value this changes lives in the practice record or the frame
// meter, both of which fight savestates carry, so a re-simulated frame does the same again. What
// reaches outside the fight (log lines, UI messages) is skipped in re-simulated frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/CombatSlots.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

using Record = TrainingModeRecord;
using Options = TrainingModeOptions;

constexpr int kLongPressFrames = 55;
constexpr int kMessageFrames = 75;
// Frames the startup and advantage text stays up after its last update.
constexpr int kFrameDataShowFrames = 90;
// Value the combo window is held at during a combo and counts down from afterwards.
constexpr int kComboEndedFrames = 25;
// Slot numbers. The first must be above zero for the armour tags other than hyper armour to count
// in the frame meter; the second lets a dummy team member off point share a reversal.
constexpr int kArmorHits = 123;
constexpr int kDummyTeamSlot150 = 150;

// Flash colours as 0xAARRGGBB, the way the practice record keeps them.
constexpr uint32_t kFlashRed = 0xbfff0000u;
constexpr uint32_t kFlashYellow = 0xbfffff00u;
constexpr uint32_t kFlashGreen = 0xbf00ff00u;

struct Tags {
    uint32_t attack = DJB2Hash("Attack");
    uint32_t special = DJB2Hash("Special");
    uint32_t super = DJB2Hash("Super");
    uint32_t lv3 = DJB2Hash("Lv3");
    uint32_t lv5 = DJB2Hash("Lv5");
    uint32_t throwTech = DJB2Hash("ThrowTech");
    uint32_t taunt = DJB2Hash("Taunt");
    uint32_t keepUndizzy = DJB2Hash("KeepUndizzy");
    uint32_t idle = DJB2Hash("Idle");
    uint32_t staggerShakeOK = DJB2Hash("StaggerShakeOK");
    uint32_t hitstun = DJB2Hash("Hitstun");
    uint32_t blockstun = DJB2Hash("Blockstun");
    uint32_t pushblock = DJB2Hash("Pushblock");
    uint32_t otg = DJB2Hash("OTG");
    uint32_t hasArmor = DJB2Hash("HasArmor");
    uint32_t hasHyperArmor = DJB2Hash("HasHyperArmor");
    uint32_t zovodad = DJB2Hash("Zovodad");
    uint32_t hasProjectileArmor = DJB2Hash("HasProjectileArmor");
    uint32_t hasHatredArmor = DJB2Hash("HasHatredArmor");
};

const Tags& T() {
    static const Tags tags;
    return tags;
}

// Counts both the frame a button goes down and the frames it stays down, unlike
// PressesAttackButton, which wants the first alone.
bool Down(const ZInput& input, int button) {
    const int s = input.GetButton(button);
    return s == ZInput::kPressed || s == ZInput::kHeld;
}

// Start and Select of a dummy input never act: the dummy has no pause or practice keys.
void StartAndSelectUp(ZInput* input) {
    input->SetButton(ZInput::kStart, ZInput::kUp);
    input->SetButton(ZInput::kSelect, ZInput::kUp);
}

// Decides when the attacker counts as acting for the startup and advantage figures. Besides the
// tags, a throw in progress or a state with a juggle limit is enough.
bool AttackerBusy(const ZSprite& a) {
    const Tags& t = T();
    for (const uint32_t tag : {t.attack, t.special, t.super, t.lv3, t.lv5, t.throwTech, t.taunt}) {
        if (a.CurrentStateHasTag(tag)) {
            return true;
        }
    }
    return a.Slot(THROWING) != 0.0f || (a.mState != nullptr && a.mState->GetJuggleLimitHash() != 0);
}

// The dummy's counterpart to AttackerBusy: stun, block stun, a kept undizzy state or a throw tech
// means it is not yet free.
bool DummyBusy(const ZSprite& d) {
    const Tags& t = T();
    return d.CurrentStateHasTag(t.hitstun) || d.CurrentStateHasTag(t.blockstun) ||
           d.CurrentStateHasTag(t.keepUndizzy) || d.CurrentStateHasTag(t.throwTech);
}

// Both are needed: a hit can be set without being active. Callers also rely on this before they
// read mCurrentHit.
bool InActiveHit(const ZSprite& s) {
    return s.mHitActive && s.mCurrentHit != nullptr;
}

// The recorded input at `index` of `slot` as the dummy should get it now.
ZInput PlaybackInput(const TrainingModeOptions& o, int slot, int index, const ZSprite* dummy) {
    // A copy, so mirroring never alters the recording.
    ZInput input = o.SlotInputs(slot)[static_cast<size_t>(index)];
    const Record::Slot& s = o.record.slots[static_cast<size_t>(slot)];
    // Recordings are stored as if facing right. With side correction on, the input is mirrored by
    // where the dummy faces now; with it off, by where it faced when the recording began, which
    // repeats the original directions even after a side switch.
    const bool mirror =
        o.playbackSideCorrection ? dummy != nullptr && dummy->Slot(FACINGDIR) < 0.0f : s.facing < 0;
    if (mirror) {
        input.MirrorDir();
    }
    return input;
}

// Only a fresh press counts, not a held button. The loop needs the attack buttons to be numbered
// in one run from kJab to kRH.
bool PressesAttackButton(const ZInput& input) {
    for (int b = ZInput::kJab; b <= ZInput::kRH; ++b) {
        if (input.GetButton(b) == ZInput::kPressed) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Passing null to Apply takes the place of the game options when defaults are asked for. The
// overlays and slow motion hold copies of the results, so a later change to the options shows in
// them only after another call.
void Scene::ApplyTrainingModeOptions(bool restoreDefaults) {
    mTrainingModeOptions.Apply(restoreDefaults ? nullptr : &mGameOptions, mFightType);
    const TrainingModeOptions& o = mTrainingModeOptions;
    mPracticeSlowMotion = o.slowMotion;
    TrainingOverlays::TrainingOverlayOptions& overlay = mTrainingOverlays.mTrainingOverlayOptions;
    overlay.active = o.trainingActive;
    overlay.hitBoxes = o.showBoxes;
    overlay.pushBoxes = o.showBoxDetail;
    overlay.positionMarkers = o.showBoxDetail2;
    overlay.framePoints = o.extraBoxDisplay;
    overlay.hitstunBar = o.showHitstunBar;
    overlay.attackData = o.showAttackData;
    overlay.advancedAttackData = o.advancedAttackData;
    overlay.stageGrid = o.showGrid;
}

// Null outside a practice fight, so callers must test it. The pointer leads into the scene's own
// options and is not theirs to free.
TrainingModeRecord* Scene::GetTrainingRecord() {
    return mFightType == FIGHT_TYPE_PRACTICE ? &mTrainingModeOptions.record : nullptr;
}

bool Scene::IsReadyToPlayAnyReversalRecording() {
    return mTrainingModeOptions.IsReadyToPlayAnyReversalRecording();
}

void Scene::ChooseNextValidPlaybackSlot() {
    mTrainingModeOptions.ChooseNextValidPlaybackSlot();
}

// Plays the opening of the current recording into the dummy within a single frame, so a reversal's
// motion and button arrive at once. TrainingModeInteractivity_Update then plays the rest, one
// input per frame, from the position left here.
void Scene::PlayDummyRecordingUpToFirstButton(ZSprite* dummy) {
    TrainingModeOptions& o = mTrainingModeOptions;
    Record& r = o.record;
    // Refuses while the player steers or records the dummy, when nothing is recorded, for anyone
    // but the dummy's point, and a second time in the same frame.
    if (o.playbackMode != Options::kPlayAsReversal || r.recordingState == Record::kControlling ||
        r.recordingState == Record::kRecording || r.reversalStartedThisFrame != 0 ||
        !r.AnySlotRecorded() || dummy == nullptr || dummy != GetPlayerByNum(3)) {
        return;
    }
    // Living team members who are also on point, or whose slot 150 is set, get the same inputs as
    // the dummy.
    std::vector<ZSprite*> fed{dummy};
    for (int position = 4; position < kNumSlots; ++position) {
        ZSprite* member = GetPlayerByNum(position);
        if (member != nullptr && member->Slot(LIFEBAR) > 0.0f &&
            (member->Slot(ISPOINT) > 0.0f || member->Slot(kDummyTeamSlot150) > 0.0f)) {
            fed.push_back(member);
        }
    }
    // Set before feeding, so another call in this frame returns at the test above. The practice
    // update clears it at its next run.
    r.reversalStartedThisFrame = 1;
    r.recordingState = Record::kPlaying;
    Record::Slot& slot = r.slots[static_cast<size_t>(r.currentSlot)];
    slot.position = 0;
    const auto feed = [&](int index) {
        // Mirrored by the point dummy's facing for all who are fed, and the position moves one
        // step per input however many characters receive it.
        const ZInput input = PlaybackInput(o, r.currentSlot, index, dummy);
        for (ZSprite* s : fed) {
            s->checkZMotions(&input);
        }
        ++slot.position;
    };
    // With the first button at index 3, inputs 0 to 3 go in now. A recording without a button has
    // -1 there, so nothing is fed early and playback simply starts at its first input.
    while (slot.position <= slot.firstButton && slot.position < slot.length) {
        feed(slot.position);
    }
    // Takes one more input if it also presses an attack button, so two buttons recorded one frame
    // apart still arrive together.
    if (slot.position < slot.length && slot.firstButton >= 0 &&
        PressesAttackButton(o.SlotInputs(r.currentSlot)[static_cast<size_t>(slot.position)])) {
        feed(slot.position);
    }
}

// Runs the practice step in a fixed order: Select, savestate, recording control, inputs for this
// frame, frame data, and last the dummy's automatic behaviour. `inputs` must hold at least two
// entries, the player's at 0 and the dummy's at 1. Select is read before control of the dummy
// swaps them, and the savestate comes before anything that looks at the characters.
void Scene::TrainingModeInteractivity_Update(bool /*runFrame*/, ZInput* inputs) {
    if (mFightType != FIGHT_TYPE_PRACTICE || inputs == nullptr) {
        return;
    }
    TrainingModeOptions& o = mTrainingModeOptions;
    Record& r = o.record;
    const bool resim = IsUpdateRollback();
    r.reversalStartedThisFrame = 0;
    const ZInput p1 = inputs[0];

    // Select: a tap, or a long press (held for 55 frames, or pressed with Short and RH down).
    const int select = p1.GetButton(ZInput::kSelect);
    bool longPress = false;
    if (select == ZInput::kPressed || select == ZInput::kHeld) {
        // Equality makes a hold fire once, on its 55th frame, while the counter runs on until
        // Select is released.
        longPress = ++r.selectHeldFrames == kLongPressFrames;
    } else {
        r.selectHeldFrames = 0;
    }
    // A tap acts on the press itself, without waiting to see if it becomes a hold, so a long hold
    // first does the tap's work and then its own.
    bool tap = select == ZInput::kPressed;
    if (tap && Down(p1, ZInput::kShort) && Down(p1, ZInput::kRH)) {
        tap = false;
        longPress = true;
    }
    if (r.flashFrames > 0) {
        --r.flashFrames;
    }

    // The training savestate.
    const bool saveStateMode = o.selectButtonMode == Options::kSelectSaveState ||
                               o.selectButtonMode == Options::kSelectBoth;
    if (saveStateMode && !mPaused) {
        // A re-simulated frame finds the savestate as it was then: one made later is not there
        // yet, one destroyed later is already gone.
        if (r.hasTrainingSaveState == 0 && mSaveStateBuffers.mSparring != nullptr) {
            freeSaveStateBuffer(mSaveStateBuffers.mSparring);
        }
        // Destroying needs only the long press; the red flash shows even when there was no
        // savestate to destroy.
        if (longPress) {
            if (r.hasTrainingSaveState != 0) {
                if (mSaveStateBuffers.mSparring != nullptr) {
                    freeSaveStateBuffer(mSaveStateBuffers.mSparring);
                }
                r.hasTrainingSaveState = 0;
                if (!resim) {
                    ZOutputFunc("Training Mode savestate destroyed.\n");
                }
            }
            r.flashColour = kFlashRed;
            r.flashFrames = 2;
        } else if (tap && r.hasTrainingSaveState != 0 && mSaveStateBuffers.mSparring != nullptr) {
            // The practice record and the frame meter are the practice's own: a load keeps them,
            // but for the two timers saved with the savestate.
            const Record kept = r;
            const std::vector<FrameAttributeRecord> meter =
                mTrainingOverlays.mFrameAttributeHistory;
            if (!resim) {
                // What was playing belongs to the abandoned moment; the music goes on.
                SoundEffect::StopAllExceptMusic();
            }
            loadSaveState(mSaveStateBuffers.mSparring, 0);
            r = kept;
            mTrainingOverlays.mFrameAttributeHistory = meter;
            for (TrainingModeHelper& helper : mTrainingModeHelpers) {
                helper.ClearInputs();
                helper.ClearArrows();
            }
            if (!resim) {
                ZOutputFunc("Training Mode savestate loaded.\n");
            }
            r.flashColour = kFlashYellow;
            r.flashFrames = 2;
            // These timers belong to the fight, not to the practice, so they go back to their
            // values at the moment of saving. They are read from the kept record, since the line
            // above has already put that back.
            r.comboWindow = r.savedComboWindow;
            r.burstWaitFrames = r.savedBurstWaitFrames;
            // Playback stops with the load. When Select serves both purposes, the same tap goes on
            // to the recording step below, finds it idle, and starts playback from the beginning
            // again.
            if (r.recordingState == Record::kPlaying) {
                r.recordingState = Record::kIdle;
            }
        } else if (tap) {
            if (!resim) {
                ZOutputFunc("Creating Training Mode savestate...\n");
            }
            // Marked before it is made, so the savestate itself holds the mark and a load keeps
            // it.
            r.hasTrainingSaveState = 1;
            // Copied aside before the savestate is made, because a load keeps the current record
            // and would otherwise lose them.
            r.savedComboWindow = r.comboWindow;
            r.savedBurstWaitFrames = r.burstWaitFrames;
            unsigned char* bytes = nullptr;
            int length = 0;
            int checksum = 0;
            createSaveState(&bytes, &length, &checksum, 0);
            // The buffer made by createSaveState is handed over here and is not freed by this
            // method.
            SetSparringSaveState(bytes);
            if (!resim) {
                ZOutputFunc("Training Mode savestate created, size %d.\n", length);
            }
            r.flashColour = kFlashGreen;
            r.flashFrames = 2;
        }
    }

    // Looked up only after a possible load, so both pointers belong to the state now in force.
    // Positions 0 and 3 are the points of the two teams.
    ZSprite* attacker = GetPlayerByNum(0);
    ZSprite* dummy = GetPlayerByNum(3);

    // Dummy recording control.
    const bool recordMode =
        o.selectButtonMode == Options::kSelectRecord || o.selectButtonMode == Options::kSelectBoth;
    // Starts from idle. An empty slot the player chose leads to control of the dummy; when slots
    // are picked automatically, an empty result shows the error symbol instead, because there is
    // no fixed slot to record into.
    const auto startAction = [&]() {
        if (o.playbackSlotChoice != Options::kSlotChosen) {
            o.ChooseNextValidPlaybackSlot();
            Record::Slot& slot = r.slots[static_cast<size_t>(r.currentSlot)];
            if (slot.length > 0) {
                r.recordingState = Record::kPlaying;
                slot.position = 0;
                r.messageFrames = 0;
            } else {
                if (!resim) {
                    ZOutputFunc("TrainingMode Sequential Error Beginning Recording!\n");
                }
                r.messageFrames = kMessageFrames;
            }
            return;
        }
        Record::Slot& slot = r.slots[static_cast<size_t>(r.currentSlot)];
        if (slot.length > 0) {
            r.recordingState = Record::kPlaying;
            slot.position = 0;
        } else {
            r.recordingState = Record::kControlling;
        }
        r.messageFrames = 0;
    };
    if (recordMode && longPress) {
        // Erasing needs a slot the player has chosen; with automatic choice the recordings stay
        // and the error symbol shows.
        if (o.playbackSlotChoice != Options::kSlotChosen) {
            if (!resim) {
                ZOutputFunc("TrainingMode Sequential Error Erasing Recording!\n");
            }
            r.messageFrames = kMessageFrames;
        } else {
            r.EmptySlot(r.currentSlot);
            r.recordingState = Record::kIdle;
            if (!resim) {
                ZOutputFunc("Dummy recording erased!\n");
            }
            r.flashColour = kFlashRed;
            // The larger value wins, so a flash of 2 frames set by the savestate step is not cut
            // to 1.
            r.flashFrames = std::max(r.flashFrames, 1);
        }
    } else if (recordMode && tap) {
        // On an empty chosen slot, the first tap takes control, the second starts recording and
        // the third stops it. With a recording present, a tap plays it and another stops it.
        switch (r.recordingState) {
            case Record::kIdle:
                startAction();
                break;
            case Record::kControlling:
                // Recording always starts over: the slot's length must be zero for facing and
                // first button to be taken anew.
                r.EmptySlot(r.currentSlot);
                r.recordingState = Record::kRecording;
                r.messageFrames = 0;
                break;
            case Record::kRecording:
                r.recordingState = Record::kIdle;
                break;
            default:
                r.recordingState = Record::kIdle;
                // Reached when playback is still running although a savestate exists, for example
                // one this very tap has just created. Playback then goes on with the next valid
                // slot rather than ending.
                if (o.selectButtonMode == Options::kSelectBoth && r.hasTrainingSaveState != 0) {
                    o.ChooseNextValidPlaybackSlot();
                    Record::Slot& slot = r.slots[static_cast<size_t>(r.currentSlot)];
                    if (slot.length > 0) {
                        r.recordingState = Record::kPlaying;
                        slot.position = 0;
                        r.messageFrames = 0;
                    }
                }
                break;
        }
    }

    // What each record state does with this frame's inputs.
    const auto takeControl = [&]() {
        // The dummy gets the whole input before the player's own is replaced. The player's
        // character is left neutral but keeps Start and Select, so pausing and the next tap still
        // work.
        inputs[1] = inputs[0];
        ZInput fresh(ZInput::kDirNeutral, false);
        fresh.SetButton(ZInput::kStart, inputs[0].GetButton(ZInput::kStart));
        fresh.SetButton(ZInput::kSelect, inputs[0].GetButton(ZInput::kSelect));
        inputs[0] = fresh;
    };
    if (r.recordingState == Record::kControlling) {
        takeControl();
    } else if (r.recordingState == Record::kRecording) {
        takeControl();
        // Cleared before the input is stored, so the tap that controls recording does not become
        // part of it.
        StartAndSelectUp(&inputs[1]);
        Record::Slot& slot = r.slots[static_cast<size_t>(r.currentSlot)];
        // A full slot ends recording by itself. Its length is also the next index to write, so
        // this test keeps the write below within the slot.
        if (slot.length >= Options::kMaxRecordingFrames) {
            r.recordingState = Record::kIdle;
        } else {
            ZInput stored = inputs[1];
            // Facing is noted once, on the first frame; playback without side correction depends
            // on it.
            if (slot.length == 0) {
                slot.facing = dummy != nullptr ? static_cast<int32_t>(dummy->Slot(FACINGDIR)) : 1;
            }
            // Recordings are kept as if made facing right.
            if (dummy != nullptr && dummy->Slot(FACINGDIR) < 0.0f) {
                stored.MirrorDir();
            }
            if (slot.firstButton == -1 && PressesAttackButton(stored)) {
                // The index is taken before the length grows, so it names the input stored just
                // below. PlayDummyRecordingUpToFirstButton stops its fast feed there.
                slot.firstButton = slot.length;
                if (!resim) {
                    ZOutputFunc("First button index = %d\n", slot.length);
                }
            }
            o.SlotInputs(r.currentSlot)[static_cast<size_t>(slot.length)] = stored;
            ++slot.length;
        }
    } else if (r.recordingState == Record::kPlaying) {
        Record::Slot* slot = &r.slots[static_cast<size_t>(r.currentSlot)];
        // At the end of a repeating playback the next slot is chosen, which may be a different
        // one, so the pointer is taken again. If that slot is empty, the branch below ends
        // playback.
        if (slot->position >= slot->length && o.playbackMode == Options::kPlayRepeat) {
            o.ChooseNextValidPlaybackSlot();
            slot = &r.slots[static_cast<size_t>(r.currentSlot)];
            slot->position = 0;
        }
        if (slot->position < slot->length) {
            inputs[1] = PlaybackInput(o, r.currentSlot, slot->position, dummy);
            ++slot->position;
            StartAndSelectUp(&inputs[1]);
        } else {
            // Turning idle here lets the dummy's automatic behaviour at the end of this method
            // take over in the same frame.
            r.recordingState = Record::kIdle;
        }
    } else if (r.messageFrames > 0) {
        --r.messageFrames;
    }

    if (attacker == nullptr || dummy == nullptr) {
        return;
    }

    // The practice counters the dummy's state keeps going.
    if (dummy->mComboHits > 0) {
        r.comboWindow = kComboEndedFrames;
    } else if (r.comboWindow > 0) {
        --r.comboWindow;
    }
    // Follows the combo count until an infinite is found and then stands still, so later hits can
    // be counted from that point.
    if (dummy->Slot(INFINITEFOUND) == 0.0f) {
        r.infiniteStartHits = dummy->mComboHits;
    }
    // Zero means no burst is due. Once started at 1 it counts frames, leaving out those in hit
    // pause.
    if (r.burstWaitFrames > 0 && dummy->Slot(HITPAUSE) <= 0.0f) {
        ++r.burstWaitFrames;
    }

    // Startup and frame advantage.
    Record::FrameData& fd = r.frameData;
    const bool attackerBusy = AttackerBusy(*attacker);
    const bool dummyBusy = DummyBusy(*dummy);
    const bool attackerFlash = attacker->Slot(SUPERFLASH) != 0.0f;
    std::vector<FrameAttributeRecord>& meter = mTrainingOverlays.mFrameAttributeHistory;
    // Startup begins at 1 on the first busy frame and grows by one per frame until a hit or throw
    // is active. If the fifth busy frame is the first active one, it stays at 4. Frames in the
    // attacker's super flash add nothing.
    if (attackerBusy) {
        if (fd.attackerWasNeutral != 0) {
            meter.clear();
            fd.startup = 1;
            fd.isStartup = 1;
            fd.attackerNeutralFrames = 0;
            fd.defenderNeutralFrames = 0;
        } else if (fd.isStartup != 0) {
            const bool throwing =
                attacker->mThrowVictim != ZSprite::kNone || attacker->mHeldVictim != ZSprite::kNone;
            if (InActiveHit(*attacker) || throwing) {
                fd.isStartup = 0;
            } else if (!attackerFlash) {
                ++fd.startup;
            }
        }
        fd.attackerNeutralFrames = 0;
        if (dummyBusy) {
            fd.defenderNeutralFrames = 0;
        } else if (fd.defenderWasNeutral == 0 || fd.defenderNeutralFrames == 0) {
            fd.defenderNeutralFrames = 1;
        } else if (!attackerFlash) {
            ++fd.defenderNeutralFrames;
        }
    } else {
        // The attacker came back to neutral with nothing having become active, so there is no
        // startup figure to show.
        if (fd.isStartup != 0) {
            fd.startup = 0;
        }
        if (fd.attackerWasNeutral != 0) {
            ++fd.attackerNeutralFrames;
        }
        if (dummyBusy) {
            fd.defenderNeutralFrames = 0;
        }
    }
    // Compares the leader, not the hitting object itself, so hits by objects that the attacker
    // leads count as its own. Without a current attacker the last answer stands.
    if (const ZSprite* last = dummy->GetAttacker()) {
        fd.lastHitWasFromPoint = last->GetLeader() == attacker ? 1 : 0;
    }
    const bool attackerWasNeutral = fd.attackerWasNeutral != 0;
    const bool defenderWasNeutral = fd.defenderWasNeutral != 0;
    // True for the single frame in which both are free after at least one was not, which is when
    // the advantage is known.
    if (!attackerBusy && !dummyBusy && !(attackerWasNeutral && defenderWasNeutral)) {
        int advantage = 0;
        // If the attacker is free from frame 10 and the dummy from frame 13, the count is 0 on
        // frame 10 and reaches 3 on frame 13, which gives +3.
        if (!defenderWasNeutral && attackerWasNeutral) {
            advantage = fd.attackerNeutralFrames;
        } else if (!attackerWasNeutral && defenderWasNeutral) {
            advantage = 1 - fd.defenderNeutralFrames;
        }
        if (fd.lastHitWasFromPoint != 0 && o.advancedAttackData) {
            char text[48];
            // A startup of 7 with an advantage of 3 reads "7 / +3". Negative values bring their
            // own sign, so only the other format needs a plus.
            if (fd.startup >= 1) {
                std::snprintf(text, sizeof text, advantage >= 0 ? "%d / +%d" : "%d / %d",
                              fd.startup, advantage);
            } else {
                std::snprintf(text, sizeof text, "%d", std::abs(advantage));
            }
            // Set in re-simulated frames too, since the counter is part of the record; only the
            // text and the messages are held back.
            fd.displayFramesLeft = kFrameDataShowFrames;
            if (!resim) {
                mTrainingFrameDataText = text;
                mUI.SendMsg(MakeUIMessage<UIMSG_TRAINING_HINTS>(true));
                mUI.SendMsg(MakeUIMessage<UIMSG_HINT_TEXT>(mTrainingFrameDataText));
            }
        }
    }
    --fd.displayFramesLeft;
    // Reaching zero hides the text once and moves the counter to -100. From there it keeps falling
    // below the tested range, so the message is not sent again until new text resets it.
    if (fd.displayFramesLeft <= 0 && fd.displayFramesLeft >= -99) {
        fd.displayFramesLeft = -100;
        if (!resim) {
            mUI.SendMsg(MakeUIMessage<UIMSG_TRAINING_HINTS>(false));
        }
    }
    // The frame meter: one entry per busy frame of the attacker outside hit pause.
    if (attackerBusy && fd.lastFrameAttackerHitPause == 0) {
        // Counted on from the last entry and not from the size, so numbers keep rising after old
        // entries are dropped.
        const int32_t next = meter.empty() ? 0 : meter.back().counter + 1;
        if (attackerFlash) {
            // A whole super flash takes up one white entry: if the last one is already white,
            // nothing is added.
            const bool whiteAlready = !meter.empty() && meter.back().colours[0].r == 255 &&
                                      meter.back().colours[0].g == 255 &&
                                      meter.back().colours[0].b == 255;
            if (!whiteAlready) {
                FrameAttributeRecord flash;
                const Color32BGRA white(255, 255, 255, 128);
                flash.colours = {{white, white, white, white, Color32BGRA(0, 0, 0, 0)}};
                flash.counter = next;
                meter.push_back(flash);
            }
        } else {
            FrameAttributeRecord entry = TrainingFrameMeterEntry(*attacker);
            entry.counter = next;
            meter.push_back(entry);
        }
        // At most one entry was added, so dropping the oldest one is enough to keep the limit.
        if (meter.size() > TrainingOverlays::MAX_TRAININGMODE_PREV_FRAME_ATTRIBUTES_KEPT) {
            meter.erase(meter.begin());
        }
    }
    // These three describe this frame for the next one. They must be written after all tests
    // above, which need the previous frame's values to notice a change.
    fd.lastFrameAttackerHitPause = attacker->Slot(HITPAUSE) > 0.0f ? 1 : 0;
    fd.attackerWasNeutral = attackerBusy ? 0 : 1;
    fd.defenderWasNeutral = dummyBusy ? 0 : 1;

    // While the player controls, records or plays back the dummy, its input is already decided and
    // the options below must not touch it.
    if (r.recordingState != Record::kIdle) {
        return;
    }
    // The dummy's own behaviour.
    ZInput& d = inputs[1];
    // Sets the base input. The later steps write over its direction or buttons, so their order
    // decides which one wins; an action not listed leaves the incoming input alone.
    switch (o.record.options.dummyAction) {
        case Record::kDummyCrouch:
            d = ZInput(ZInput::kDirDown, false);
            break;
        case Record::kDummyJump:
            d = ZInput(ZInput::kDirUp, false);
            break;
        case Record::kDummyNone:
            d = ZInput(ZInput::kDirNeutral, false);
            break;
        case Record::kDummySuperJump:
            if (dummy->Slot(ONGROUND) != 0.0f) {
                if (dummy->CurrentStateHasTag(T().hitstun) ||
                    dummy->CurrentStateHasTag(T().blockstun) ||
                    dummy->CurrentStateHasTag(T().pushblock)) {
                    r.superjumpPressedDown = 0;
                } else if (dummy->CurrentStateHasTag(T().idle) && r.superjumpPressedDown == 0) {
                    d = ZInput(ZInput::kDirDown, false);
                    r.superjumpPressedDown = 1;
                } else if (r.superjumpPressedDown != 0) {
                    d = ZInput(ZInput::kDirUp, false);
                    r.superjumpPressedDown = 0;
                }
            } else {
                r.superjumpPressedDown = 0;
            }
            break;
        default:
            break;
    }
    // Escaping infinites with a burst.
    const bool infinite = dummy->Slot(INFINITEFOUND) != 0.0f;
    const int hits = dummy->mComboHits;
    if (infinite && hits > 0) {
        bool trigger = false;
        const int n = o.escapeInfinitesAfterHits;
        if (n >= 1) {
            // If the infinite was found at hit 10 and the option is 3, the burst becomes due at
            // hit 13.
            trigger = hits >= r.infiniteStartHits + n;
        } else if (n == -1) {
            // The random number of hits is drawn at the count where the infinite was found, during
            // hit pause, and clamped to between 1 and 10. Later hits use the stored number, so the
            // target does not move.
            if (hits == r.infiniteStartHits && dummy->Slot(HITPAUSE) > 0.0f) {
                r.randomBurstOnHit = std::clamp(r.DrawRange(1, 11), 1, 10);
            }
            trigger = hits >= r.infiniteStartHits + r.randomBurstOnHit;
        }
        // Starts the wait only once. The counter was advanced earlier in this method, so a delay
        // of 0 bursts in this same frame and a delay of 5 after five more frames outside hit
        // pause.
        if (trigger && r.burstWaitFrames == 0) {
            r.burstWaitFrames = 1;
        }
        if (r.burstWaitFrames > o.burstDelay) {
            // Only the buttons are added; the direction stays as the dummy's action set it. They
            // are pressed in each frame until the infinite ends and the wait is reset.
            d.SetButton(ZInput::kJab, ZInput::kPressed);
            d.SetButton(ZInput::kP, ZInput::kPressed);
        }
    } else {
        r.burstWaitFrames = 0;
    }
    // Ground tech.
    const int hint = static_cast<int>(dummy->Slot(CombatSlots::ANIMHINT));
    const bool lyingHint =
        hint == 0 || hint == 4 || hint == 5 || hint == 6 || hint == 10 || hint == 11 || hint == 18;
    // Techs only while the dummy is in hitstun and in a combo or an OTG state, and is off the
    // ground or shows hint 9. An infinite is left to the burst above.
    if (!infinite && (hits > 0 || dummy->CurrentStateHasTag(T().otg)) &&
        (dummy->Slot(ONGROUND) == 0.0f || hint == 9) && o.groundTech != 0 &&
        dummy->CurrentStateHasTag(T().hitstun) && !lyingHint) {
        // The setting 2 means forward, 3 picks at random, and other non-zero values mean back.
        bool forward = o.groundTech == 2;
        if (o.groundTech == 3) {
            forward = r.DrawRandom() > 5.0f;
        }
        // Swapped when the dummy faces away from its enemy, so that forward still means towards
        // the enemy.
        if (dummy->Slot(FACINGTOENEMY) < 0.0f) {
            forward = !forward;
        }
        d.SetDir(forward ? ZInput::kDirForward : ZInput::kDirBack);
        d.SetButton(ZInput::kJab, ZInput::kPressed);
        d.SetButton(ZInput::kP, ZInput::kPressed);
    }
    // Mashing out of stagger.
    if (o.staggerRecovery && dummy->CurrentStateHasTag(T().staggerShakeOK)) {
        // Alternates between two opposite diagonals, one per frame. The mark lives in the record,
        // so the pattern goes on from where it was at the next stagger.
        d.SetDir(r.pressForward != 0 ? ZInput::kDirUpBack : ZInput::kDirDownForward);
        r.pressForward = r.pressForward != 0 ? 0 : 1;
    }
    // The count of blocked hits starts afresh only when stun, pause and block type are all gone,
    // so a string without gaps is counted as one.
    if (dummy->Slot(HITSTUN) <= 0.0f && dummy->Slot(HITPAUSE) <= 0.0f &&
        dummy->Slot(BLOCKTYPE) == 0.0f) {
        r.ClearBlockCount();
    }
    // Pushblock.
    const bool blockstun =
        !dummy->CurrentStateHasTag(T().pushblock) && dummy->CurrentStateHasTag(T().blockstun);
    bool pushblock = false;
    if (o.pushblockAfterHits == -1) {
        // The pause must be exactly 1, which limits the draw to one frame of the hit pause. The
        // draw stands last, so a random number is used up only when the other conditions hold.
        pushblock = dummy->Slot(HITPAUSE) == 1.0f && dummy->Slot(BLOCKTYPE) != 0.0f &&
                    dummy->Slot(HITSTUN) > 1.0f && blockstun && r.DrawRandom() * 10.0f <= 15.0f;
    } else if (o.pushblockAfterHits >= 1) {
        const int blocked = r.BlockCount();
        // With a setting of 2, only the second blocked hit qualifies; with the "always" option the
        // third and later ones do as well.
        const bool count = blocked == o.pushblockAfterHits ||
                           (o.pushblockAlways && blocked > o.pushblockAfterHits);
        // The "always" option also accepts the stun after the hit pause has ended.
        const bool stunned =
            dummy->Slot(HITPAUSE) > 0.0f || (o.pushblockAlways && dummy->Slot(HITSTUN) > 0.0f);
        pushblock = count && stunned && blockstun;
    }
    if (pushblock) {
        ++r.pushblockCount;
        if (!resim) {
            ZOutputFunc("Pushblock! %d\n", r.pushblockCount);
        }
        // Uses an input of its own, passed straight to the dummy, so the input built above for
        // this frame is left unchanged.
        ZInput push(ZInput::kDirNeutral, false);
        push.SetButton(ZInput::kJab, ZInput::kPressed);
        push.SetButton(ZInput::kStrong, ZInput::kPressed);
        push.SetButton(ZInput::k2P, ZInput::kPressed);
        dummy->checkZMotions(&push);
    }
}

// Builds one frame's column for the meter: state, cancel, invincibility, active hit and armour
// colour, in that order. It only reads the fight, and it looks through the whole sprite list
// because the hit may belong to another object than the attacker.
Scene::FrameAttributeRecord Scene::TrainingFrameMeterEntry(const ZSprite& a) const {
    const Tags& t = T();
    // Plain, projectile and hatred armour count only while hits are left in this slot; hyper
    // armour does not depend on it.
    const bool armorHits = a.Slot(kArmorHits) > 0.0f;
    const bool armour = a.CurrentStateHasTag(t.hasArmor) && armorHits;
    const bool hyper = a.CurrentStateHasTag(t.hasHyperArmor) || a.CurrentStateHasTag(t.zovodad);
    const bool projectile = a.CurrentStateHasTag(t.hasProjectileArmor) && armorHits;
    const bool hatred = a.CurrentStateHasTag(t.hasHatredArmor) && armorHits;
    const int invincible = a.SlotInt(INVINCIBLE);
    const Color32BGRA clear(0, 0, 0, 0);
    Color32BGRA state;
    Color32BGRA armourColour = clear;
    // The first match wins, so hyper armour hides the other kinds, and any armour hides an active
    // hit in this cell. The hit still shows in the fourth colour.
    if (hyper) {
        state = Color32BGRA(229, 206, 255, 204);
        armourColour = Color32BGRA(255, 255, 10, 255);
    } else if (hatred) {
        state = Color32BGRA(229, 229, 217, 204);
        armourColour = Color32BGRA(255, 0, 204, 255);
    } else if (projectile) {
        state = Color32BGRA(229, 229, 255, 204);
        armourColour = Color32BGRA(0, 0, 0, 255);
    } else if (armour) {
        state = Color32BGRA(229, 229, 255, 204);
    } else if (InActiveHit(a)) {
        state =
            (invincible & 64) != 0 ? Color32BGRA(255, 150, 0, 153) : Color32BGRA(255, 0, 255, 0);
    } else {
        state = Color32BGRA(255, 0, 255, 153);
    }
    // Visible only while CANCELOK is zero; otherwise its alpha is 0.
    const Color32BGRA cancel(255, 0, 0, a.Slot(CANCELOK) == 0.0f ? 153 : 0);
    Color32BGRA inv;
    // Bit 32 outranks the lower bits. Among those, bit 4 adds red, and bits 1 and 2 together add
    // blue: 7 gives white, 4 yellow, 3 cyan, and 1 alone stays green.
    if (invincible == 0) {
        inv = Color32BGRA(0, 220, 50, 255);
    } else if ((invincible & 32) != 0) {
        inv = Color32BGRA(255, 140, 30, 255);
    } else {
        inv =
            Color32BGRA((invincible & 4) != 0 ? 255 : 0, 255, (invincible & 3) == 3 ? 255 : 0, 255);
    }
    // Any object the attacker leads (itself included) in an active hit; blue for a throw.
    bool hitting = false;
    bool throwing = false;
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        const ZSprite& s = mZSpriteList[i];
        // Released and ended sprites can still be in the list and are passed over. The attacker is
        // tested by address, so it counts whatever its leader is.
        if (s.mReleased || s.mEnded || !InActiveHit(s) || (&s != &a && s.GetLeader() != &a)) {
            continue;
        }
        hitting = true;
        // The low three bits of TYPE hold the kind of hit, so they are masked out before
        // comparing. One throw among several hits is enough.
        throwing = throwing || (s.mCurrentHit->TYPE & 7) == HitInfo::kTypeThrow;
    }
    const Color32BGRA hit(hitting ? 255 : 0, 0, throwing ? 255 : 0, hitting ? 255 : 0);
    FrameAttributeRecord entry;
    entry.colours = {{state, cancel, inv, hit, armourColour}};
    // A placeholder: the practice step sets the running number before it stores the entry.
    entry.counter = 0;
    return entry;
}

// Draws from the practice record and changes nothing in it. The flash comes first so that the
// symbols lie on top of it.
void Scene::RenderTrainingControlSymbols() {
    if (mFightType != FIGHT_TYPE_PRACTICE) {
        return;
    }
    const Record& r = mTrainingModeOptions.record;
    const Color32BGRA black(0, 0, 0, 255);
    const Color32BGRA white(255, 255, 255, 255);
    const Color32BGRA red(255, 0, 0, 255);
    if (r.flashFrames > 0) {
        DebugDraw::DrawScreenRectFromTop(0.0f, 1.0f, 0.0f, 1.0f,
                                         Color32BGRA::FromArgb(r.flashColour));
    }
    const auto box = [](float x0, float x1, float y0, float y1, Color32BGRA c) {
        DebugDraw::DrawScreenRectFromTop(x0, x1, y0, y1, c);
    };
    switch (r.recordingState) {
        case Record::kControlling:
            // Two upright bars, each drawn black and then slightly smaller in white, which leaves
            // a dark outline.
            box(0.916f, 0.927f, 0.671f, 0.732f, black);
            box(0.932f, 0.943f, 0.671f, 0.732f, black);
            box(0.918f, 0.926f, 0.674f, 0.729f, white);
            box(0.934f, 0.941f, 0.674f, 0.729f, white);
            break;
        case Record::kRecording: {
            box(0.898f, 0.945f, 0.674f, 0.729f, black);
            // y grows upward in the octagon's screen fractions.
            const Vector3 c{0.922f, 1.0f - 0.701f, 0.0f};
            // Half the width and half the height in screen fractions. They differ because the same
            // fraction covers more pixels across than down on a wide screen.
            const float hx = 0.0115f;
            const float hy = 0.021f;
            DebugDraw::DrawScreenOct(Vector3{c.x + hx, c.y, 0.0f}, Vector3{c.x, c.y - hy, 0.0f},
                                     Vector3{c.x, c.y + hy, 0.0f}, Vector3{c.x - hx, c.y, 0.0f},
                                     red);
            break;
        }
        case Record::kPlaying: {
            // Takes heights measured from the top and turns them round for the drawing call: 0.701
            // becomes 0.299. The third corner is passed twice, which folds the four-cornered shape
            // into a triangle.
            const auto tri = [](float ax, float ay, float bx, float by, float cx, float cy,
                                Color32BGRA col) {
                const Vector3 p0{ax, 1.0f - ay, 0.0f};
                const Vector3 p1{bx, 1.0f - by, 0.0f};
                const Vector3 p2{cx, 1.0f - cy, 0.0f};
                DebugDraw::DrawScreenRect(p0, p1, p2, p2, col);
            };
            tri(0.905f, 0.679f, 0.905f, 0.724f, 0.941f, 0.701f, black);
            tri(0.906f, 0.682f, 0.906f, 0.721f, 0.938f, 0.701f, Color32BGRA(0, 255, 0, 255));
            break;
        }
        default:
            // The crossed-out symbol appears only while idle, which is also the one state in which
            // the message counter runs down.
            if (r.messageFrames > 0) {
                // A slanted strip from one point to another, widened by `w` to the left and right.
                // Two strips with swapped ends form the cross, and the thinner red pair over the
                // black one leaves a border.
                const auto bar = [](float x0, float y0, float x1, float y1, float w,
                                    Color32BGRA col) {
                    const Vector3 p0{x0 - w, 1.0f - y0, 0.0f};
                    const Vector3 p1{x0 + w, 1.0f - y0, 0.0f};
                    const Vector3 p2{x1 + w, 1.0f - y1, 0.0f};
                    const Vector3 p3{x1 - w, 1.0f - y1, 0.0f};
                    DebugDraw::DrawScreenRect(p0, p1, p2, p3, col);
                };
                bar(0.899f, 0.671f, 0.937f, 0.732f, 0.006f, black);
                bar(0.937f, 0.671f, 0.899f, 0.732f, 0.006f, black);
                bar(0.899f, 0.671f, 0.937f, 0.732f, 0.003f, red);
                bar(0.937f, 0.671f, 0.899f, 0.732f, 0.003f, red);
            }
            break;
    }
}
