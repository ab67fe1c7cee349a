#pragma once
// The online confirm dialog's logic without its scene: one dialog for four purposes (ranked
// match, creating or searching an unranked room, joining by invitation). The ranked one waits for
// the player's own rating (asking the online manager to read it), shows it once the view's
// activation has ended, then waits for a confirming attack button 0-4 of either pad; Select of
// either pad cancels, and wins over a confirm pressed in the same frame. The invitation passes
// straight through at its first update. Inputs are this frame's two menu ZInputs; a button counts
// in the frame its state is 0. Main thread only.

#include <cstdint>
#include <string>

class ZInput;

class OnlineConfirmFlow final {
public:
    enum ConfirmType : int32_t {
        CONFIRM_RANKED = 0,
        CONFIRM_CREATE_UNRANKED = 1,
        CONFIRM_SEARCH_UNRANKED = 2,
        CONFIRM_INVITE = 3,
    };
    // The rating as the online manager holds it.
    struct Skill {
        bool known = false;
        double mean = 0.0;
        double sigma = 0.0;
    };
    // What one update asks of the screen.
    struct Step {
        bool cancel = false;      // remove the dialog (next UI update)
        bool querySkill = false;  // ask the online manager for the rating
        bool writeSkill = false;  // show skillText and confidenceText, untranslated
        std::string skillText;
        std::string confidenceText;
        bool playPlaceBegin = false;
        // Non-null: open this view, then deinitialise the dialog.
        const char* openView = nullptr;
    };

    explicit OnlineConfirmFlow(int32_t type) : mType(type) {}

    // The view the UI manager creates each type from, and the view its confirmation opens.
    static const char* ViewName(int32_t type);
    static const char* OpensView(int32_t type);

    // The dialog view was bound for the first time and activated.
    void Initialised();
    // The dialog view's activation animation ended: its labels are bound.
    void ActivationEnded();
    // Any animation of the dialog view ended.
    void AnimationEnded() { mAnimating = false; }
    void Deinitialised();
    Step Update(const ZInput& pad1, const ZInput& pad2, const Skill& skill);

    int32_t Type() const { return mType; }
    // The types that show no rating hide both labels.
    bool HidesSkill() const { return mType != CONFIRM_RANKED; }
    bool IsInitialised() const { return mInitialised; }
    bool Animating() const { return mAnimating; }
    bool Busy() const { return mBusy; }
    bool PlaceBeginPlayed() const { return mPlaceBeginPlayed; }

    // Buttons 0-4 (confirm) or 13 (Select) pressed this frame on either pad.
    static bool AnyConfirm(const ZInput& pad1, const ZInput& pad2);
    static bool AnySelect(const ZInput& pad1, const ZInput& pad2);

private:
    int32_t mType;
    bool mInitialised = false;
    bool mAnimating = false;
    bool mConfirmed = false;
    bool mBusy = false;
    bool mLabelsBound = false;
    bool mPlaceBeginPlayed = false;
};
