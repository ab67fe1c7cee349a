/*
 * Translates the online manager's messages into requests for the view and keeps three pieces of
 * state between them: the waiting texts, the busy flag and the cancel mark. OnMessage updates
 * them, NextStatus drains the texts one per call, and TakeCancelled reads and clears the mark.
 * Button reading is separate and leaves this state alone.
 */
#include "ui/views/OnlineLoaderStatus.h"

#include "include_Z/Character/ZInput.h"
#include "ui/views/OnlineConfirmFlow.h"
#include "ui/views/manager/UIMessage.h"

OnlineLoaderStatus::Reaction OnlineLoaderStatus::OnMessage(uint32_t id, const std::string* text) {
    Reaction reaction;
    // Null text becomes an empty word, which matches none of the words compared below.
    const std::string word = text != nullptr ? *text : std::string();
    switch (id) {
        case UIMSG_STATUS_TEXT:
            // An empty string is still queued; only null is dropped.
            if (text != nullptr) {
                mQueue.push_back(*text);
            }
            break;
        case UIMSG_ANIMATE:
            if (word == "loading") {
                reaction.play = "PlayLoading";
                reaction.keepAsLoading = true;
            } else if (word == "hideloading") {
                reaction.stopLoading = true;
                reaction.play = "HideLoading";
            }
            break;
        case UIMSG_LOADING_DONE:
            if (word == "loading") {
                reaction.stopLoading = true;
                reaction.play = "HideLoading";
            }
            break;
        case UIMSG_HIDE_ALL:
            reaction.stopLoading = true;
            reaction.play = "HideAll";
            break;
        case UIMSG_SHOW_MESSAGE:
            reaction.play = "ShowMessage";
            break;
        case UIMSG_COMMAND:
            if (word == "onlinecancel") {
                mCancelled = true;
            }
            break;
        default:
            break;
    }
    // No message sets both flags, and one that sets neither, such as a status text, leaves the
    // busy state as it was.
    if (reaction.keepAsLoading) {
        mBusy = true;
    } else if (reaction.stopLoading) {
        mBusy = false;
    }
    return reaction;
}

bool OnlineLoaderStatus::NextStatus(bool labelBound, std::string* text) {
    // On false, *text is left untouched and the queue is unchanged.
    if (!labelBound || mQueue.empty()) {
        return false;
    }
    *text = mQueue.front();
    mQueue.pop_front();
    return true;
}

OnlineLoaderStatus::Buttons OnlineLoaderStatus::ReadButtons(const ZInput& pad1,
                                                            const ZInput& pad2) {
    Buttons buttons;
    buttons.cancel = OnlineConfirmFlow::AnySelect(pad1, pad2);
    buttons.attack = OnlineConfirmFlow::AnyConfirm(pad1, pad2);
    return buttons;
}

bool OnlineLoaderStatus::TakeCancelled() {
    const bool cancelled = mCancelled;
    mCancelled = false;
    return cancelled;
}
