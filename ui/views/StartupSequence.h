#pragma once
// The start-up sequence without its scene: a rating view that only activates and deactivates,
// then the front credits whose animation a press can jump ahead to a marker segment that always
// plays in full, then the end. The screen handler reports its view events and each frame, and
// carries out the step each call returns. Frame times are the UI runtime's. Main thread only.

#include <cstdint>

class StartupSequence final {
public:
    enum class Step {
        kNone,
        kPlayRating,        // play the rating view's animation
        kDeactivateRating,  // deactivate the rating view
        kShowCredits,       // move to the credits view, activate it, start the intro music
        kPlayCredits,       // play "Credits" from its start
        kJumpCredits,       // stop "Credits" and play it again from the start marker
        kDeactivateCredits,
        kFinished,  // credits seen: record it, end the sequence
    };

    // With `skipRating` the rating view is deactivated as soon as it has activated.
    explicit StartupSequence(bool skipRating) : mSkipRating(skipRating) {}

    // The frames of the markers "tasvelstart" and "tasvelend" in "Credits" (0 when absent).
    void SetMarkers(uint32_t jumpStart, uint32_t jumpEnd) {
        mJumpStart = jumpStart;
        mJumpEnd = jumpEnd;
    }
    uint32_t JumpStart() const { return mJumpStart; }

    Step OnActivationEnded();
    // The animation the sequence waits on ended.
    Step OnAnimationEnded();
    Step OnDeactivationEnded();
    // One frame while the screen is on top: `frameTime` of the running credits animation, any
    // button input this frame, whether a typed character advanced a hidden code, a pending
    // invite.
    Step Update(float frameTime, bool anyInput, bool codeTyped, bool invite);

    bool InRatingPhase() const { return mRatingPhase; }
    bool Jumped() const { return mJumped; }

private:
    bool mSkipRating;
    bool mRatingPhase = true;
    bool mWaitingForCredits = true;
    bool mClosing = false;
    bool mJumped = false;
    bool mSkipLatch = false;
    uint32_t mJumpStart = 0;
    uint32_t mJumpEnd = 0;
};
