/*
 * Turns both players' inputs into one accepted stage index. While no press is active Choose steps
 * the cursor; once a press begins, only the presser's buttons count until the choice settles. A
 * settled choice passes a last stage that resolves Random and checks the lock, and it either
 * returns true once or clears the press so the cursor moves again. The cursor itself lives in the
 * linked WorldList, not here.
 */
#include "ui/views/StageChoice.h"

#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/ZOutput.h"

namespace {

constexpr int kAttackButtons = 6;

bool IsBack(int d) {
    return d == ZInput::kDirDownBack || d == ZInput::kDirBack || d == ZInput::kDirUpBack;
}
bool IsForward(int d) {
    return d == ZInput::kDirForward || d == ZInput::kDirDownForward || d == ZInput::kDirUpForward;
}

}  // namespace

// Leaves mSettled alone, so a stage settled before the view opened stays settled. The step latch
// is kept too.
void StageChoice::Open() {
    mPressCounter = 0;
    mPresser = -1;
    mCombination = 0;
    mStageChosen = false;
}

bool StageChoice::IsLocked(int index) const {
    const WorldList& worlds = *mLinks.worlds;
    // Random's index equals the list size, so it falls out here as not locked.
    if (index < 0 || index >= worlds.GetWorldListSize()) {
        return false;
    }
    // Without a save lookup every real stage counts as locked.
    return !mLinks.saveValue ||
           mLinks.saveValue(worlds.mWorldList[static_cast<size_t>(index)].name) != "U";
}

int StageChoice::CurrentCombination() const {
    const WorldList& worlds = *mLinks.worlds;
    const int index = worlds.GetWorldIndex();
    if (index < 0 || index >= worlds.GetWorldListSize()) {
        return 0;
    }
    return worlds.mWorldList[static_cast<size_t>(index)].selectCode;
}

int StageChoice::StepDirection(const ZInput inputs[2]) const {
    for (int p = 1; p >= 0; --p) {
        const int d = inputs[p].GetDir();
        if (IsForward(d)) {
            return 1;
        }
        if (IsBack(d)) {
            return -1;
        }
    }
    return 0;
}

bool StageChoice::Choose(const ZInput inputs[2], bool fightersComplete) {
    WorldList& worlds = *mLinks.worlds;
    const int random = worlds.GetWorldListSize();
    if (!mSettled) {
        if (mPressCounter == 0) {
            // A press can begin only on a stage that may be viewed. If both players press in the
            // same frame, the lower index becomes the presser.
            if (worlds.CanViewWorld(worlds.GetWorldIndex())) {
                for (int p = 0; p < 2 && mPressCounter == 0; ++p) {
                    for (int b = 0; b < kAttackButtons; ++b) {
                        if (inputs[p].GetButton(b) == ZInput::kPressed) {
                            mPressCounter = 1;
                            mPresser = p;
                            mCombination = 0;
                            break;
                        }
                    }
                }
            }
            if (mPressCounter == 0) {
                const int step = StepDirection(inputs);
                // The latch gives one step per push: both players must return to neutral before
                // the cursor moves again.
                if (step != 0 && !mStepLatch) {
                    worlds.CycleWorld(step > 0);
                }
                mStepLatch = step != 0;
            }
        } else {
            const ZInput& pressed = inputs[mPresser];
            int down = 0;
            for (int b = 0; b < kAttackButtons; ++b) {
                down |= pressed.GetButton(b) != ZInput::kUp ? 1 << b : 0;
            }
            if (down == 0) {
                // With the teams incomplete, the non-zero counter keeps the cursor fixed, and a
                // later frame settles the stage without a new press.
                mPressCounter = 10;
                mSettled = fightersComplete;
            } else {
                // Buttons add up over the press, so they need not go down together: button 0 and
                // then button 2 give 1 | 4 = 5.
                mCombination |= down;
                const int number = CharSelect::RemapPaletteNumberHelper(mCombination);
                if (number > 6) {
                    // A combination bound to no stage, or to one that cannot be selected, moves
                    // the cursor to Random.
                    int target = random;
                    for (int i = 0; i < random; ++i) {
                        if (worlds.mWorldList[static_cast<size_t>(i)].selectCode == number) {
                            target = i;
                        }
                    }
                    if (target != worlds.GetWorldIndex()) {
                        worlds.SetWorldIndex(worlds.CanSelectWorld(target) ? target : random);
                    }
                }
                // Holding also confirms: the counter starts at 1, so the eighth held frame after
                // the press sees 8 and settles if the teams are complete.
                const bool wasLong = mPressCounter > 7;
                ++mPressCounter;
                mSettled = fightersComplete && wasLong;
            }
        }
        if (mAutoConfirm && mLinks.online && mLinks.localIsPlayer1 &&
            worlds.GetWorldIndex() != random) {
            ZOutputFunc("World select timed out!\n");
            if (IsLocked(worlds.GetWorldIndex())) {
                ZOutputFunc("Highlighting locked stage, forcing stage to random.\n");
                worlds.SetWorldIndex(random);
            }
            ZOutputFunc("Choosing stage!\n");
            mSettled = true;
        }
    }
    if (!mSettled || mStageChosen) {
        return false;
    }
    mStageChosen = true;
    mRandomStage = false;
    if (mAutoConfirm && IsLocked(worlds.GetWorldIndex())) {
        worlds.SetWorldIndex(random);
    }
    if (worlds.GetWorldIndex() == random) {
        mRandomStage = true;
        worlds.PickRandomWorld(mLinks.rng, true);
    }
    // A stage set from a file skips the lock check. The flag is cleared on acceptance, so the
    // exemption lasts for one choice.
    if (!worlds.GetWorldFromFileFlag() && IsLocked(worlds.GetWorldIndex())) {
        ZOutputFunc("bCurrentStateDone = false, ln4192\n");
        mStageChosen = false;
        mSettled = false;
        // The cursor is free again at once, so the players can move off the locked stage.
        mPressCounter = 0;
        mPresser = -1;
        mCombination = 0;
        return false;
    }
    worlds.SetRandomWorld(mRandomStage);
    worlds.SetWorldFromFileFlag(false);
    return true;
}
