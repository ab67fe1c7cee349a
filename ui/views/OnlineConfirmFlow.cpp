/*
 * Holds back the opening of a follow-up view until the flow is ready, and reports each frame's
 * requests as a Step. Initialised arms the flow, ActivationEnded allows the rating to be written,
 * and AnimationEnded opens the way for a confirm. Update reads those flags and returns early at
 * each unmet condition, so the order of its tests sets the priority. Deinitialised makes further
 * updates return an empty Step.
 */
#include "ui/views/OnlineConfirmFlow.h"

#include <cstdio>

#include "include_Z/Character/ZInput.h"

namespace {

constexpr int kSelect = 13;

bool Pressed(const ZInput& pad, int button) {
    return pad.GetButton(button) == ZInput::kPressed;
}

std::string SixDecimals(double value) {
    // snprintf keeps the text within the buffer; 25.0 becomes "25.000000".
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

const char* OnlineConfirmFlow::ViewName(int32_t type) {
    switch (type) {
        case CONFIRM_RANKED:
            return "Online_RankedConfirm";
        case CONFIRM_CREATE_UNRANKED:
            return "Online_CreateUnrankedConfirm";
        case CONFIRM_SEARCH_UNRANKED:
            return "Online_SearchUnrankedConfirm";
        default:
            return "Online_HandleInvite";
    }
}

const char* OnlineConfirmFlow::OpensView(int32_t type) {
    switch (type) {
        case CONFIRM_RANKED:
            return "Online_RankedSearch";
        case CONFIRM_CREATE_UNRANKED:
            return "Online_CreatingUnrankedRoom";
        case CONFIRM_SEARCH_UNRANKED:
            return "Online_SearchingUnrankedRoom";
        default:
            return "Online_JoiningRoomByInvite";
    }
}

bool OnlineConfirmFlow::AnyConfirm(const ZInput& pad1, const ZInput& pad2) {
    for (int button = 0; button <= 4; ++button) {
        if (Pressed(pad1, button) || Pressed(pad2, button)) {
            return true;
        }
    }
    return false;
}

bool OnlineConfirmFlow::AnySelect(const ZInput& pad1, const ZInput& pad2) {
    return Pressed(pad1, kSelect) || Pressed(pad2, kSelect);
}

void OnlineConfirmFlow::Initialised() {
    mInitialised = true;
    mAnimating = true;
    mConfirmed = false;
    mBusy = false;
    mLabelsBound = false;
    mPlaceBeginPlayed = false;
}

void OnlineConfirmFlow::ActivationEnded() {
    mConfirmed = false;
    mLabelsBound = true;
}

void OnlineConfirmFlow::Deinitialised() {
    // The flags left alone here are reset by the next Initialised.
    mInitialised = false;
    mPlaceBeginPlayed = false;
    mLabelsBound = false;
}

OnlineConfirmFlow::Step OnlineConfirmFlow::Update(const ZInput& pad1, const ZInput& pad2,
                                                  const Skill& skill) {
    Step step;
    if (!mInitialised) {
        return step;
    }
    if (AnySelect(pad1, pad2)) {
        // Stays set until Initialised, so a ranked or unranked dialog cannot open its view after a
        // cancel.
        mBusy = true;
        step.cancel = true;
        return step;
    }
    switch (mType) {
        case CONFIRM_RANKED:
            // The request repeats on each update until the rating is known; confirms are not read
            // meanwhile.
            if (!skill.known) {
                // The online manager reads the rating in its pop-up above this dialog.
                step.querySkill = true;
                return step;
            }
            // Waits for the labels to be bound, then writes once per initialisation.
            if (mLabelsBound && !mPlaceBeginPlayed) {
                step.writeSkill = true;
                step.skillText = SixDecimals(skill.mean);
                step.confidenceText = SixDecimals(skill.sigma);
                step.playPlaceBegin = true;
                mPlaceBeginPlayed = true;
            }
            break;
        case CONFIRM_CREATE_UNRANKED:
        case CONFIRM_SEARCH_UNRANKED:
            if (!mPlaceBeginPlayed) {
                step.playPlaceBegin = true;
                mPlaceBeginPlayed = true;
            }
            break;
        default:
            // Both flags are cleared and the return skips the confirm test, so no button is
            // needed.
            mAnimating = false;
            mBusy = false;
            step.openView = OpensView(mType);
            return step;
    }
    if (mAnimating || mBusy) {
        return step;
    }
    if (!mConfirmed) {
        if (!AnyConfirm(pad1, pad2)) {
            return step;
        }
        // The confirm is latched, so later updates offer the view again without another press.
        mConfirmed = true;
    }
    step.openView = OpensView(mType);
    return step;
}
