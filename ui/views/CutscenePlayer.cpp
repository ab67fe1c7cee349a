/*
 * Runs a queue of story events against a Host, one step per Update. Update turns button presses
 * into an advance request or a skip and then calls DoEvent, which starts the front event when
 * mPhase is 0 and otherwise waits until that phase is done before popping it. The animation
 * callbacks report progress by matching an ended id against the ids kept from Play. No event
 * starts until the dialogue view is activated, the script view is bound and its kActivated
 * notification has come.
 */
#include "ui/views/CutscenePlayer.h"

#include <cstdio>
#include <utility>

#include "system/SceneEnums.h"
#include "system/StringUtil.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UISceneQueries.h"

int CutscenePlayer::PadTwin(int code) {
    // D-pad up, down, left, right and the left stick's matching directions.
    static const std::pair<int, int> kTwins[] = {{0, 25}, {1, 24}, {2, 22}, {3, 23}};
    for (const auto& twin : kTwins) {
        if (code == twin.first) {
            return twin.second;
        }
        if (code == twin.second) {
            return twin.first;
        }
    }
    return -1;
}

bool CutscenePlayer::IsConfirm(int key, int pad, const int* keyCodes, const int padCodes[6]) {
    constexpr int kMediumKick = 4;
    const int twin = PadTwin(pad);
    for (int action = 0; action < 6; ++action) {
        // Medium Kick never advances: a press of it skips the whole test.
        if ((keyCodes != nullptr && key == keyCodes[kMediumKick]) || pad == padCodes[kMediumKick]) {
            continue;
        }
        // PadTwin gives -1 for a code without a twin; without the twin >= 0 test, a padCodes entry
        // of -1 would match every such code.
        if (pad == padCodes[action] || (twin >= 0 && twin == padCodes[action]) ||
            (keyCodes != nullptr && key == keyCodes[action])) {
            return true;
        }
    }
    return false;
}

// returnToMenu wins over the fight type. A fight type not named here leaves the state at -1, so no
// scene is entered.
CutscenePlayer::Exit CutscenePlayer::ExitFor(bool returnToMenu, int fightType) {
    Exit exit;
    if (returnToMenu) {
        exit.fightTypeNone = true;
        exit.state = SceneEnums::SCENE_GENERIC_WHERE_TO;
    } else if (fightType == SceneEnums::FIGHT_TYPE_STORY ||
               fightType == SceneEnums::FIGHT_TYPE_ARCADE) {
        exit.skipCharacterSelectAssets = true;
        exit.state = SceneEnums::SCENE_CHAR_SELECT;
    } else if (fightType == SceneEnums::FIGHT_TYPE_GALLERY_CUTSCENE) {
        exit.state = SceneEnums::SCENE_GENERIC_WHERE_TO;
    }
    return exit;
}

CutscenePlayer::CutscenePlayer(Host* host, std::list<StoryEvent> events, const Settings& settings)
    : mHost(host), mEvents(std::move(events)), mSettings(settings) {}

bool CutscenePlayer::OnDialogueActivated(const std::string& sceneName) {
    if (sceneName.empty()) {
        ZOutputFunc("Bad Value for scene: %s\n", sceneName.c_str());
        return false;
    }
    mPlaying = true;
    return true;
}

void CutscenePlayer::Update(const PlayerInput inputs[2]) {
    for (int p = 0; p < 2; ++p) {
        if (mSettings.gameOverScreen) {
            continue;
        }
        // Recorded even while input is disabled, so a button already held when input comes on does
        // not count as a new press.
        mConfirmPressedBefore[p] = mConfirmPressed[p];
        mConfirmPressed[p] = inputs[p].confirm;
        if (mInputEnabled != 1) {
            continue;
        }
        if (mConfirmPressed[p] && !mConfirmPressedBefore[p] && mDialogueReady) {
            mAdvanceRequested = true;
            if (!mEvents.empty()) {
                MarkLine(&mEvents.front().mDialogue);
            }
        } else if (mSettings.autoPlay && mDialogueReady) {
            AdvanceRequests();
        }
        if (inputs[p].skip && !mCompleted) {
            mHost->StopVoices();
            CutsceneCompleted();
            mPlaying = false;
        }
    }
    DoEvent();
}

void CutscenePlayer::CutsceneCompleted() {
    // Two players skipping in one frame must leave the screen once.
    if (mCompleted) {
        return;
    }
    // Set before the host is told, so a call that comes back in from Completed() returns at once.
    mCompleted = true;
    ZOutputFunc("(CS2013) CUTSCENE COMPLETED!\n");
    mHost->Completed();
}

void CutscenePlayer::DoEvent() {
    // While a legacy animation plays, the queue moves only if mLegacyEventsAllowed is set; the
    // DIALOGUE_ON messages in OnMessage open this gate.
    if (!mPlaying || !mSceneViewActivated || !mSceneViewBound ||
        (mLegacyAnimPlaying && !mLegacyEventsAllowed)) {
        return;
    }
    if (mEvents.empty()) {
        mQueueFinished = true;
    }
    if (mQueueFinished) {
        CutsceneCompleted();
        mPlaying = false;
        return;
    }
    StoryEvent& event = mEvents.front();
    // Pictures are swapped before the event starts, on a copy of the asset. An extra large
    // "Character_Left" with mLeftLargeFlip set becomes "Character_Left_02_1280"; names without a
    // side prefix go through unchanged.
    while (!event.mAssets.empty()) {
        StoryAssetInfoLite swap = event.mAssets.front();
        const bool left = has_prefix(swap.mControlName.c_str(), "Character_Left");
        const bool right = has_prefix(swap.mControlName.c_str(), "Character_Right");
        if (left || right) {
            // The slot of the pair the side's flip points at.
            const bool flip = swap.mExtraLarge ? (left ? mLeftLargeFlip : mRightLargeFlip)
                                               : (left ? mLeftSmallFlip : mRightSmallFlip);
            swap.mControlName += flip ? "_02" : "_01";
            if (swap.mExtraLarge) {
                swap.mControlName += "_1280";
            }
            if (swap.mControlName.size() > 79) {
                swap.mControlName.resize(79);
            }
        }
        mHost->SwapPicture(swap);
        event.mAssets.pop_front();
    }
    if (mPhase == 0) {
        StartEvent(&event);
        return;
    }
    switch (mPhase) {
        case ANIM_EVENT:
            if (mAnimDone) {
                mAnimDone = false;
                FinishEvent();
            }
            break;
        case ANIM_LEGACY:
            // The event finishes while its animation is still playing. Clearing
            // mLegacyEventsAllowed then holds the queue until the animation sends a DIALOGUE_ON
            // message or ends.
            if (mLegacyAnimPlaying) {
                mLegacyEventsAllowed = false;
                FinishEvent();
            }
            break;
        case PORTRAIT_EVENT:
            if (mPortraitAnimDone && mPortraitEnableDone) {
                mPortraitAnimDone = false;
                FinishEvent();
            }
            break;
        case DIALOGUE_EVENT:
            ContinueDialogue();
            break;
        case MSG_DIALOGUE:
        case MSG_MUSIC:
        case MSG_P_END:
            if (mMessageDone && mControlsToFade == 0) {
                // Closes the gate again so that a legacy animation can go on alone. The name must
                // be read before FinishEvent, which destroys the event.
                if (event.mName == "DIALOGUE_LEGACY_PLAY") {
                    mLegacyEventsAllowed = false;
                }
                mMessageDone = false;
                mFadingAll = false;
                FinishEvent();
            }
            break;
        default:
            // A phase no event type has cannot finish; drop the event rather than stall.
            FinishEvent();
            break;
    }
}

void CutscenePlayer::StartEvent(StoryEvent* event) {
    // Set before the switch, because FinishEvent in the NULL_TYPE case puts it back to 0. That
    // call also destroys the event, so nothing may use the pointer afterwards.
    mPhase = event->mType;
    switch (event->mType) {
        case NULL_TYPE:
            ZOutputFunc("Error -- NULL_TYPE event found in queue.");
            // The reader never stores one; dropping it keeps a hand-built list from stalling.
            FinishEvent();
            break;
        case ANIM_EVENT:
            StartAnim(*event);
            break;
        case ANIM_LEGACY:
            mScriptAnim = mHost->Play(ViewKind::kScript, event->mName.c_str());
            mLegacyAnimPlaying = true;
            break;
        case PORTRAIT_EVENT:
            StartPortrait(*event);
            break;
        case DIALOGUE_EVENT:
            mAdvanceRequested = false;
            mMessageDone = false;
            if (mCineDialogueOn) {
                mNextLine = 0;
            }
            TextEvent();
            break;
        case MSG_DIALOGUE:
        case MSG_MUSIC:
        case MSG_P_END:
            // A flag left over from an earlier event would otherwise let the next DoEvent finish
            // this one too early.
            mMessageDone = false;
            mAdvanceRequested = false;
            mControlsToFade = 0;
            MSGEvent(*event);
            break;
    }
}

void CutscenePlayer::FinishEvent() {
    mPhase = 0;
    if (!mEvents.empty()) {
        mEvents.pop_front();
    }
}

// A slot number of 2 keeps the animation at index 1 and finishes the event at once, so it runs on
// behind later events. A later -2 stops it, plays its own animation in the same slot and waits for
// the end. Zero, or a number beyond 5 either way, plays without a slot and waits too.
void CutscenePlayer::StartAnim(const StoryEvent& event) {
    const int n = event.mPersistSlot;
    const bool persistent = n != 0 && n >= -kPersistentSlots && n <= kPersistentSlots;
    mAnimDone = false;
    if (persistent && n < 0) {
        uint32_t& slot = mPersistentAnim[-n - 1];
        if (slot != kNone) {
            mHost->Stop(ViewKind::kScript, slot);
            slot = kNone;
        }
    }
    mScriptAnim = mHost->Play(ViewKind::kScript, event.mName.c_str());
    if (mScriptAnim == 0) {
        // The script view has no such animation: nothing would ever end it.
        ZOutputFunc("(CS2013) The cutscene view has no animation \"%s\"\n", event.mName.c_str());
        mScriptAnim = kNone;
        mAnimDone = true;
        return;
    }
    // A speed of 0 means none was given, so the animation keeps its own speed instead of freezing.
    if (event.mAnimSpeed != 0.0f) {
        mHost->SetSpeed(ViewKind::kScript, mScriptAnim, event.mAnimSpeed);
    }
    if (persistent) {
        mPersistentAnim[(n < 0 ? -n : n) - 1] = mScriptAnim;
        if (n > 0) {
            mAnimDone = true;
        }
    }
}

void CutscenePlayer::OnScriptAnimationEnded(uint32_t id) {
    if (id == kActivated) {
        mSceneViewActivated = true;
        mInputEnabled = 1;
        return;
    }
    // Forgets a finished persistent animation, so a later negative slot number does not stop a
    // stale id.
    for (uint32_t& slot : mPersistentAnim) {
        if (slot == id) {
            slot = kNone;
        }
    }
    if (id == mScriptAnim) {
        mScriptAnim = kNone;
        mAnimDone = true;
        mLegacyAnimPlaying = false;
        if (mEvents.empty()) {
            mQueueFinished = true;
        }
    }
}

void CutscenePlayer::OnMessage(const std::string& text) {
    if (!mLegacyAnimPlaying) {
        return;
    }
    // DIALOGUE_ON freezes the animation while events run; the other two let it play on until
    // STOP_ANIM. After DIALOGUE_ON_LOOP_ANIM at 4.0 s, a STOP_ANIM at 6.5 s jumps back to 4.0 s,
    // again and again, until the gate is closed; the next STOP_ANIM then only resets the loop time
    // and the animation runs past it. Without a loop, STOP_ANIM freezes it.
    if (text == "DIALOGUE_ON") {
        mHost->SetSpeed(ViewKind::kScript, mScriptAnim, 0.0f);
        mLegacyEventsAllowed = true;
        mLegacyLoop = false;
    } else if (text == "DIALOGUE_ON_CONT_ANIM") {
        mLegacyEventsAllowed = true;
        mLegacyAnimStopped = false;
        mLegacyLoop = false;
    } else if (text == "DIALOGUE_ON_LOOP_ANIM") {
        mLoopStartTime = mHost->ScriptTime(mScriptAnim);
        mLegacyEventsAllowed = true;
        mLegacyAnimStopped = false;
        mLegacyLoop = true;
    } else if (text == "STOP_ANIM") {
        if (!mLegacyEventsAllowed || mLegacyAnimStopped) {
            mLoopStartTime = 0.0f;
        } else if (mLoopStartTime == 0.0f && mLegacyLoop) {
            mLegacyLoop = false;
            mLegacyAnimStopped = true;
        } else if (mLoopStartTime != 0.0f && mLegacyLoop) {
            mHost->SetScriptTime(mScriptAnim, mLoopStartTime);
        } else {
            mHost->SetSpeed(ViewKind::kScript, mScriptAnim, 0.0f);
            mLegacyAnimStopped = true;
        }
    } else if (has_prefix(text.c_str(), "MUSIC")) {
        ChangeMusic(text);
    }
}

void CutscenePlayer::OnDialogueAnimationEnded(uint32_t id) {
    // Id members that hold no animation are kNone, so passing it on would match them.
    if (id == kNone) {
        return;
    }
    OnDialogueEnd(id);
    OnPortraitEnd(id);
    OnMessageEnd(id);
    if (mEvents.empty()) {
        mQueueFinished = true;
    }
}
