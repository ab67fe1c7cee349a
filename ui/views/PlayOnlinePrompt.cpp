/*
 * Runs a two-way choice for two pads: Opened resets it, and Update reads one frame of input and
 * reports the outcome. After a change, Update ignores input, Select included, until AnimationEnded
 * is called.
 */
#include "ui/views/PlayOnlinePrompt.h"

#include "include_Z/Character/ZInput.h"

namespace {

constexpr int kPressed = 0;

bool Pressed(const ZInput& pad, int button) {
    return pad.GetButton(button) == kPressed;
}

bool Up(const ZInput& pad) {
    const int dir = pad.GetDir();
    return dir == 5 || dir == 6 || dir == 7;
}

bool Down(const ZInput& pad) {
    const int dir = pad.GetDir();
    return dir == 1 || dir == 2 || dir == 3;
}

}  // namespace

void PlayOnlinePrompt::Opened(bool autoNo) {
    mLocked = autoNo;
    // Starts as held, so a direction already pushed when the prompt opens doesn't toggle the
    // choice until it is released.
    mVerticalHeld = true;
    mChoice = 0;
    mWaiting = false;
}

PlayOnlinePrompt::Result PlayOnlinePrompt::Update(const ZInput& pad1, const ZInput& pad2) {
    if (mWaiting) {
        return Result::kNone;
    }
    if (Pressed(pad1, ZInput::kSelect) || Pressed(pad2, ZInput::kSelect)) {
        return Result::kCancelled;
    }
    if (!mLocked) {
        const int previous = mChoice;
        bool confirm = false;
        for (int b = ZInput::kJab; b <= ZInput::kFwd; ++b) {
            confirm = confirm || Pressed(pad1, b) || Pressed(pad2, b);
        }
        const bool push =
            (Up(pad1) || Down(pad1) || Up(pad2) || Down(pad2)) && !(Up(pad1) && Down(pad2));
        if (push && !mVerticalHeld) {
            mChoice = (mChoice + 1) % 2;
        }
        mVerticalHeld = push;
        if (confirm) {
            // Falls through to the answer below, including a toggle made this same frame. The lock
            // makes later calls repeat that answer unless Select is pressed.
            mLocked = true;
        } else {
            if (mChoice != previous) {
                mWaiting = true;
                return Result::kChanged;
            }
            return Result::kNone;
        }
    }
    return mChoice == 1 ? Result::kYes : Result::kNo;
}
