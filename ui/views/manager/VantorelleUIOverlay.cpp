/*
 * Queues banner and timer requests for the "Global" handler and passes training objectives
 * straight to the top handler. Show and hide calls build a UIOverlayRequest, QueueOverlayRequest
 * drops repeats, and UpdateStayBanner takes at most one request per call from the front. It
 * records that request in mBannerState and mTimerState, against which later ones are compared, and
 * sets the flags DrawGlobalOnly reads. Objective calls skip the queue; with no handler up they are
 * lost.
 */
#include "ui/views/manager/VantorelleUI.h"

namespace {

UIOverlayRequest Request(uint32_t kind, const std::string& text, uint32_t value, bool hide,
                         bool drawGlobalOnly) {
    UIOverlayRequest request;
    request.kind = kind;
    request.text = text;
    request.value = value;
    request.hide = hide;
    request.drawGlobalOnly = drawGlobalOnly;
    return request;
}

// The caller has already matched the kinds, so switching on b's is enough. The default is the
// combined kind, where text and value must both agree.
bool SameContent(const UIOverlayRequest& a, const UIOverlayRequest& b) {
    switch (b.kind) {
        case UIOverlayRequest::kBanner:
            return a.text == b.text;
        case UIOverlayRequest::kTimer:
            return a.value == b.value;
        default:
            return a.text == b.text && a.value == b.value;
    }
}

}  // namespace

// Only the newest waiting request is compared, so a change and its return both survive: with "A"
// and "B" waiting, a new "A" is queued third.
void VantorelleUI::QueueOverlayRequest(const UIOverlayRequest& request) {
    bool redundant = false;
    if (!mBannerQueue.empty()) {
        const UIOverlayRequest& last = mBannerQueue.back();
        redundant = last.kind == request.kind && last.hide == request.hide &&
                    last.drawGlobalOnly == request.drawGlobalOnly && SameContent(last, request);
    } else if (request.kind == UIOverlayRequest::kBanner) {
        // With nothing waiting, the last processed text or value decides, without hide or
        // drawGlobalOnly. A second HideStayBanner after a processed one finds the text already
        // empty and adds nothing.
        redundant = mBannerState.text == request.text;
    } else if (request.kind == UIOverlayRequest::kTimer) {
        redundant = mTimerState.value == request.value;
    } else {
        redundant = mBannerState.text == request.text && mTimerState.value == request.value;
    }
    if (!redundant) {
        mBannerQueue.push_back(request);
    }
}

void VantorelleUI::ShowStayBannerAndTimer(const std::string& text, uint32_t value, bool hide,
                                          bool drawGlobalOnly) {
    QueueOverlayRequest(
        Request(UIOverlayRequest::kBannerAndTimer, text, value, hide, drawGlobalOnly));
}

void VantorelleUI::ShowStayBanner(const std::string& text, bool hide, bool drawGlobalOnly) {
    QueueOverlayRequest(Request(UIOverlayRequest::kBanner, text, 0, hide, drawGlobalOnly));
}

void VantorelleUI::ShowCharTimer(uint32_t value, bool hide, bool drawGlobalOnly) {
    QueueOverlayRequest(Request(UIOverlayRequest::kTimer, "", value, hide, drawGlobalOnly));
}

// The extra step takes the oldest request, which need not be this one: with one already waiting,
// that one goes now and the hide at the next step.
void VantorelleUI::HideStayBannerAndTimer() {
    QueueOverlayRequest(Request(UIOverlayRequest::kBannerAndTimer, "", 0, true, false));
    UpdateStayBanner();
}

void VantorelleUI::HideStayBanner() {
    QueueOverlayRequest(Request(UIOverlayRequest::kBanner, "", 0, true, false));
    UpdateStayBanner();
}

void VantorelleUI::HideCharTimer() {
    QueueOverlayRequest(Request(UIOverlayRequest::kTimer, "", 0, true, false));
    UpdateStayBanner();
}

// The pair can be a local because SendMsgToView delivers before it returns.
void VantorelleUI::SendBanner(const std::string& text) {
    const UIMessagePair pair{"StayBanner1", text};
    SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER>(pair), true);
}

void VantorelleUI::SendTimer(uint32_t value) {
    const UITimerMessage timer{"TimerCharSelect", static_cast<int32_t>(value)};
    SendMsgToView("Global", MakeUIMessage<UIMSG_TIMER>(timer), true);
}

void VantorelleUI::UpdateStayBanner() {
    // Raised on each call and set back to 0 only when a request is popped, so the second half can
    // tell whether this call took one.
    ++mBannerCounter;
    if (!mBannerQueue.empty()) {
        const UIOverlayRequest request = mBannerQueue.front();
        if (request.HasBanner()) {
            const std::string text = request.hide ? std::string() : request.text;
            // A text already up is not sent again: with "Ready" shown, a combined request of
            // "Ready" and 30 sends only the timer.
            if (!(mBannerState.HasBanner() && mBannerState.text == text)) {
                SendBanner(text);
            }
            if (!request.hide && !request.text.empty()) {
                mBannerDrawGlobalOnly = request.drawGlobalOnly;
            }
            mBannerShown = true;
            mBannerState = request;
        }
        if (request.HasTimer()) {
            // The timer is sent even when unchanged. A hiding request sends 0 first; if it carries
            // a value, say 5, the second half then sends 5.
            SendTimer(request.hide ? 0 : request.value);
            if (!request.hide && request.value != 0) {
                mTimerDrawGlobalOnly = request.drawGlobalOnly;
            }
            mTimerShown = true;
            mTimerState = request;
        }
        mLastRequest = request;
        mBannerQueue.pop_front();
        mBannerCounter = 0;
    }
    // Finishes a hiding request in the call that popped it. With empty text and value 0, as the
    // Hide calls make, the shown flags set above drop again.
    if (mBannerCounter == 0 && mLastRequest.hide) {
        if (mLastRequest.HasBanner()) {
            if (!mLastRequest.text.empty()) {
                if (!(mBannerState.HasBanner() && mBannerState.text == mLastRequest.text)) {
                    SendBanner(mLastRequest.text);
                }
                mBannerShown = true;
                mBannerDrawGlobalOnly = mLastRequest.drawGlobalOnly;
            } else {
                mBannerShown = false;
                mBannerDrawGlobalOnly = false;
            }
        }
        if (mLastRequest.HasTimer()) {
            if (mLastRequest.value != 0) {
                SendTimer(mLastRequest.value);
                mTimerShown = true;
                mTimerDrawGlobalOnly = mLastRequest.drawGlobalOnly;
            } else {
                mTimerShown = false;
                mTimerDrawGlobalOnly = false;
            }
        }
    }
}

// The flags are pooled: a banner that asked for it and a timer that did not still give true while
// either is shown.
bool VantorelleUI::DrawGlobalOnly() const {
    return (mBannerDrawGlobalOnly || mTimerDrawGlobalOnly) && (mTimerShown || mBannerShown);
}

void VantorelleUI::Objective_SetMaxToDisplay(int count) {
    const int32_t value = count;
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SET_MAX>(value));
}

void VantorelleUI::Objective_AddNew(const std::string& text) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_ADD>(text));
}

void VantorelleUI::Objective_UpdateDisplay(int index, const std::string& text) {
    const UIObjectiveText record{index, text};
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_UPDATE>(record));
}

void VantorelleUI::Objective_SetComplete(int index, bool complete) {
    const UIObjectiveComplete record{index, complete};
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_COMPLETE>(record));
}

void VantorelleUI::Objective_SetTopToDisplay(int index) {
    const int32_t value = index;
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SET_TOP>(value));
}

void VantorelleUI::Objective_ShowDetails(bool show) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_DETAILS>(show));
}

void VantorelleUI::Objective_SetDetailText(const std::string& text) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_DETAIL_TEXT>(text));
}

void VantorelleUI::Objective_ClearAll() {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_CLEAR>());
}

void VantorelleUI::Objective_ShowInput(bool show) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_INPUT>(show));
}

void VantorelleUI::Objective_SetInputDisplay(const std::string& text) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_INPUT_TEXT>(text));
}

// Opening the explanation also turns the details off. Closing it leaves them off, so a caller that
// wants them back must call Objective_ShowDetails.
void VantorelleUI::Objective_ShowExplanation(bool show) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_EXPLANATION>(show));
    if (show) {
        const bool details = false;
        SendTop(MakeUIMessage<UIMSG_OBJECTIVE_SHOW_DETAILS>(details));
    }
}

void VantorelleUI::Objective_SetExplanationText(const std::string& text) {
    SendTop(MakeUIMessage<UIMSG_OBJECTIVE_EXPLANATION_TEXT>(text));
}
