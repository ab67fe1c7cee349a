/*
 * Decides which start-up step comes next from view events and frame times. The same three event
 * calls serve both phases, and mRatingPhase tells them apart until the rating view's deactivation
 * ends. Update matters only while the credits play, and it lets them jump at most once.
 */
#include "ui/views/StartupSequence.h"

StartupSequence::Step StartupSequence::OnActivationEnded() {
    if (mRatingPhase) {
        return mSkipRating ? Step::kDeactivateRating : Step::kPlayRating;
    }
    mWaitingForCredits = false;
    return Step::kPlayCredits;
}

StartupSequence::Step StartupSequence::OnAnimationEnded() {
    if (mRatingPhase) {
        return Step::kDeactivateRating;
    }
    mClosing = true;
    return Step::kDeactivateCredits;
}

StartupSequence::Step StartupSequence::OnDeactivationEnded() {
    if (mRatingPhase) {
        mRatingPhase = false;
        return Step::kShowCredits;
    }
    return Step::kFinished;
}

StartupSequence::Step StartupSequence::Update(float frameTime, bool anyInput, bool codeTyped,
                                              bool invite) {
    // After a jump, further input is ignored and the end marker's frame closes the credits.
    if (mJumped) {
        if (!mClosing && !mWaitingForCredits && frameTime >= static_cast<float>(mJumpEnd)) {
            mClosing = true;
            return Step::kDeactivateCredits;
        }
        return Step::kNone;
    }
    if (mRatingPhase || mClosing || mWaitingForCredits) {
        return Step::kNone;
    }
    bool skip = false;
    if (!mSkipLatch && anyInput && !codeTyped) {
        mSkipLatch = true;
        skip = true;
    } else {
        mSkipLatch = false;
        skip = invite;
    }
    // Past the start marker there is nothing to jump over; an absent marker is 0, which rules the
    // jump out.
    if (!skip || frameTime >= static_cast<float>(mJumpStart)) {
        return Step::kNone;
    }
    mJumped = true;
    return Step::kJumpCredits;
}
