#pragma once
// The play-online prompt's answer without its scene: Yes or No toggled by vertical pushes of
// either pad (one toggle per push; pad 1 up with pad 2 down is no push), confirmed by an attack
// button 0-4 of either pad, or No taken by itself in no-main-menu mode or during an unspool;
// Select on either pad cancels. Inputs are this frame's two menu ZInputs. Main thread only.

class ZInput;

class PlayOnlinePrompt final {
public:
    enum class Result {
        kNone,
        kChanged,    // the choice changed: play its change animation, wait for it to end
        kYes,        // open the ranked-match confirmation
        kNo,         // take No: hide the options, go to character select next frame
        kCancelled,  // remove the prompt
    };

    // The view became active (its activation animation ended); `autoNo` answers No at once.
    void Opened(bool autoNo);
    // An animation of the view ended: input is read again.
    void AnimationEnded() { mWaiting = false; }
    // One frame while the prompt is asking (the rollback glue's state is 1).
    Result Update(const ZInput& pad1, const ZInput& pad2);

    bool Yes() const { return mChoice == 1; }
    bool Waiting() const { return mWaiting; }

private:
    bool mWaiting = true;
    bool mLocked = false;
    bool mVerticalHeld = true;
    int mChoice = 0;
};
