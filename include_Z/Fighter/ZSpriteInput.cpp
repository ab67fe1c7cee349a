// Input intake: the history, stick rotation, the engine-written slots and the transition scan.
#include <algorithm>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Character/ZInputRingBufferIterator.h"
#include "include_Z/Character/ZMotion.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

const ZInputValues* ZSprite::GetNthPreviousInput(int n) const {
    return mInputHistory.GetNth(n);
}

// Adds up stick turns into mStickRotation and publishes them in SPUN. Direction 8 is neutral and
// mStickLastDir -1 means no starting direction yet. mStickHoldFrames counts up while a direction
// is held and down while the stick is neutral.
void ZSprite::StickRotation() {
    const ZInputValues* newest = mInputHistory.GetNth(0);
    if (newest == nullptr) {
        return;
    }
    const int d = newest->GetDir();
    const float facing = Slot(FACINGDIR);
    auto hold = [&] {
        if (mStickHoldFrames < 0) {
            mStickHoldFrames = 1;
        } else if (mStickHoldFrames + 1 >= 6) {
            // Holding one direction until the count reaches 6 ends the spin; the count then stays
            // at 6.
            mStickHoldFrames = 6;
            mStickRotation = 0;
            SetSlot(SPUN, 0.0f);
        } else {
            ++mStickHoldFrames;
        }
    };
    auto neutral = [&] {
        const int c = mStickHoldFrames;
        if (c > 0) {
            mStickHoldFrames = 0;
            return;
        }
        // After a held direction the count runs 0, -1, -2 and so on. The seventh neutral frame
        // drops the rotation and direction, but SPUN lasts until -9, the tenth, so a finished spin
        // stays usable for a few frames more.
        mStickHoldFrames = static_cast<int8_t>(std::max(c - 1, -9));
        if (c <= -5) {
            mStickRotation = 0;
            mStickLastDir = -1;
        }
        if (mStickHoldFrames == -9) {
            SetSlot(SPUN, 0.0f);
        }
    };
    if (mStickLastDir == -1) {
        if (d != 8) {
            mStickLastDir = static_cast<int8_t>(d);
            hold();
        } else {
            neutral();
        }
        return;
    }
    const int n = ZInput::NumDirsBetween(d, mStickLastDir);
    if (d == 8) {
        neutral();
        return;
    }
    mStickLastDir = static_cast<int8_t>(d);
    // A jump of more than two directions is not treated as turning, so the spin is discarded and
    // the next direction starts a new one.
    if (n > 2 || n < -2) {
        SetSlot(SPUN, 0.0f);
        mStickLastDir = -1;
        mStickHoldFrames = 0;
        mStickRotation = 0;
    } else if (n != 0) {
        mStickHoldFrames = 0;
        // Turning back also forgets the last direction, so the next frame only sets a new starting
        // point.
        if ((n > 0 && mStickRotation < 0) || (n < 0 && mStickRotation > 0)) {
            SetSlot(SPUN, 0.0f);
            mStickRotation = 0;
            mStickLastDir = -1;
        } else {
            // The limit of 48 keeps the total within int8_t. SPUN is relative to facing: a
            // rotation of 6 with FACINGDIR -1 is stored as -6.
            mStickRotation = static_cast<int8_t>(std::min(std::max(mStickRotation + n, -48), 48));
            SetSlot(SPUN, facing * static_cast<float>(mStickRotation));
        }
    } else {
        hold();
    }
}

void ZSprite::UpdateJoystickRotationInfo(bool run) {
    if (run && mInputHistory.Size() >= 2) {
        StickRotation();
    }
}

// Records the input, updates the stick rotation, refreshes the slots and then marks the entered
// transitions. The slots must come before the scan, since WasEntered is given them. With a null
// input the existing history is scanned again.
void ZSprite::checkZMotions(const ZInput* input, bool /*unused*/) {
    if (mInputHistory.Size() == 0) {
        return;
    }
    SyncHolderLinks();
    if (input != nullptr) {
        if (!_bDisallowButtonPresses || Slot(ISPOINT) != 0.0f) {
            mInputHistory.Enqueue(*input);
        } else {
            // Off-point characters get all buttons overwritten with state 4 but keep the rest of
            // the input. A point character's buttons are recorded as they are and filtered per
            // transition in the scan.
            ZInput locked(*input);
            for (int b = 0; b < ZInput::kNumButtons; ++b) {
                locked.SetButton(b, 4);
            }
            mInputHistory.Enqueue(locked);
        }
        if (mInputHistory.Size() >= 2) {
            StickRotation();
        }
    }
    // Both early returns come after the enqueue, so history and stick rotation keep running while
    // the object may not act.
    if (_bDoNotActOnNewInputs) {
        return;
    }
    if (mSuperFlashFrozenMask != 0 && !ShouldUpdateDespiteBeingFrozenBySuperflash()) {
        return;
    }
    putExtraInfoInSlots();
    if (mState == nullptr) {
        return;
    }
    // The scan starts this many entries back in the history. Values outside 0 to 10 are clamped,
    // so -3 reads as 0 and 15 as 10.
    const int lag = std::min(std::max(SlotInt(INPUTLAG), 0), 10);
    const ZInputRingBufferIterator at(&mInputHistory, lag);
    const float p = Slot(ISPOINT);
    const bool checkForbidden = !mForbiddenTags.Empty();
    const bool currentForbidden = checkForbidden && StateHasForbiddenTag(mState);
    static const uint32_t kOKWithButtonsLocked = DJB2Hash("OKWithButtonsLocked");
    const bool right = mAIInput || FacingRight();
    int bestAge = 1000000;
    int first = -1;
    int mostRecent = -1;
    const int count = std::min<int>(mState->mNumTransitions, mNumTransitionBits);
    for (int i = 0; i < count; ++i) {
        const ZMotion* motion = mState->GetTransitionMotion(i);
        const size_t bit = static_cast<size_t>(i);
        const bool isMostRecent = motion != nullptr && motion->IsMostRecent();
        // Once latched, an entered ordinary transition is kept without testing it again.
        // Most-recent ones are tested each time because a newer input may replace them.
        if (mTransitionLatched && mTransitionEntered.test(bit) && !isMostRecent) {
            continue;
        }
        int age = 0;
        if (motion == nullptr || !motion->WasEntered(at, right, &mSlots, &age, nullptr)) {
            mTransitionEntered.reset(bit);
            continue;
        }
        mTransitionEntered.set(bit);
        const SpriteState* target = mState->GetTransitionTarget(i);
        if (checkForbidden) {
            if (IsOwnLeader() && p == 0.0f) {
                if (HasAssistForbiddenTag(target)) {
                    mTransitionEntered.reset(bit);
                    continue;
                }
            } else if (StateHasForbiddenTag(target) && p != 0.0f && !currentForbidden) {
                mTransitionEntered.reset(bit);
                continue;
            }
        }
        if (_bDisallowButtonPresses && !motion->HasNoButtons() &&
            !StateHasTag(target, kOKWithButtonsLocked) && p != 0.0f) {
            mTransitionEntered.reset(bit);
            continue;
        }
        if (!isMostRecent) {
            if (first < 0) {
                mTransitionLatched = true;
                first = i;
            }
        } else if (age > bestAge) {
            mTransitionEntered.reset(bit);
        } else {
            // One most-recent match is kept, the one with the smallest age. Age 3 at index 2
            // followed by age 1 at index 4 clears bit 2 and keeps bit 4; on equal ages the later
            // index wins.
            if (mostRecent >= 0) {
                mTransitionEntered.reset(static_cast<size_t>(mostRecent));
            }
            mTransitionLatched = true;
            bestAge = age;
            mostRecent = i;
            if (first < 0) {
                continue;
            }
        }
        if (mostRecent < 0 || first < mostRecent) {
            break;
        }
    }
}

void ZSprite::putExtraInfoInSlots() {
    SetSlot(XPOS, mPosF.x);
    SetSlot(YPOS, mPosF.y);
    SetSlot(ONGROUND, mFloorBarrier != 0 ? 1.0f : 0.0f);
    const bool hit = mWasTouched && !mWasBlocked;
    SetSlot(GOTHIT, hit ? 1.0f : 0.0f);
    SetSlot(BLOCKED, mWasTouched && mWasBlocked ? 1.0f : 0.0f);
    const ZSprite* victim = GetHeldVictim();
    // Both links must agree: a held victim that now has another thrower does not count.
    SetSlot(THROWING, victim != nullptr && victim->mThrower == mIndex ? 1.0f : 0.0f);
    const ZSprite* enemy = GetEnemy();
    auto facingTo = [this](int x) {
        // At the same x there is no side to choose, so the current facing is kept and the
        // character does not flip.
        if (x == mPos.x) {
            return Slot(FACINGDIR);
        }
        return x > mPos.x ? 1.0f : -1.0f;
    };
    if (enemy != nullptr) {
        int x = enemy->mPos.x;
        const ZSprite* thrower = enemy->GetThrower();
        if (thrower != nullptr && Slot(SUPERFLASH) == 0.0f) {
            static const uint32_t kFar = DJB2Hash("ConsiderThrowVictimFarForward");
            const int h = thrower->CurrentStateHasTag(kFar) ? 230 : 25;
            // A thrown enemy is treated as at least h in front of its thrower. With the thrower at
            // 100 facing right and the victim at 110, x becomes 125, so small moves of the victim
            // during the throw do not change the side.
            x = thrower->FacingRight() ? std::max(x, thrower->mPos.x + h)
                                       : std::min(x, thrower->mPos.x - h);
        }
        SetSlot(FACINGTOENEMY, facingTo(x));
        SetSlot(ENEMYATTACKING, enemy->mAttackSignal ? 1.0f : 0.0f);
        // Collision boxes as world rectangles at each object's own position, facing and scale.
        const int_rect_struct mine = getExtentRect(mPos);
        const int_rect_struct theirs = enemy->getExtentRect(enemy->mPos);
        // The gap in the facing direction: a right edge at 50 and an enemy left edge at 80 give
        // 30. Overlapping extents give a negative number.
        SetSlot(ENEMYAHEAD, static_cast<float>(FacingRight() ? theirs.left - mine.right
                                                             : mine.left - theirs.right));
    } else {
        SetSlot(FACINGTOENEMY, 1.0f);
        SetSlot(ENEMYATTACKING, 0.0f);
        SetSlot(ENEMYAHEAD, 0.0f);
    }
    // Without an attacker the slot keeps its last value.
    if (const ZSprite* attacker = GetAttacker()) {
        SetSlot(FACINGTOATTACKER, facingTo(attacker->mPos.x));
    }
    // Outside a fight the camera slots keep what they hold.
    if (FighterSceneQueries::IsInstalled()) {
        const FightSceneValues& v = FighterSceneQueries::Get().Values();
        SetSlot(CAMEDGER, v.cameraRight);
        SetSlot(CAMEDGEL, v.cameraLeft);
        SetSlot(CAMEDGED, v.cameraLower);
        SetSlot(CAMEDGEU, v.cameraUpper);
        const ZSprite* leader = GetLeader();
        if (leader != nullptr && leader->Slot(PLAYERNUM) > 0.0f) {
            SetSlot(MYCOMBOCOUNT,
                    static_cast<float>(v.comboCounters[leader->SlotInt(PLAYERNUM) == 1 ? 1 : 0]));
            SetSlot(THEIRCOMBOCOUNT, static_cast<float>(mComboHits));
        }
    }
}

// Turns changes made to XPOS and YPOS since putExtraInfoInSlots into pending movement. X counts as
// forward, so moving from 100 to 90 while facing left adds +10; TETHEREDTO 3 keeps the plain world
// sign.
void ZSprite::takeInfoFromSlots() {
    const float dy = Slot(YPOS) - mPosF.y;
    const float dx =
        (FacingRight() || Slot(TETHEREDTO) == 3.0f) ? Slot(XPOS) - mPosF.x : mPosF.x - Slot(XPOS);
    mPendingMove.x += dx;
    mPendingMove.y += dy;
    if (Slot(SUPERFLASH) == 0.0f) {
        // The mask lasts as long as SUPERFLASH is non-zero, and its bit is picked once at the
        // start: index 2 gives mask 4. Asking for an index every frame could move a running flash
        // to another bit.
        mSuperFlashOwnMask = 0;
    } else if (mSuperFlashOwnMask == 0) {
        ZSpriteListManager* list = ZSpriteListManager::Current();
        const int index = list != nullptr ? list->GetNextSuperflashIndex() : 0;
        mSuperFlashOwnMask = static_cast<uint8_t>(1u << index);
    }
}
