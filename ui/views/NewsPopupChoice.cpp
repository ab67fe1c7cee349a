/*
 * Decides what one frame of input does to the pop-up: back is tested first, then the link choice
 * or a plain accept, then paging. Show must come before Input so that the count is at least 1. The
 * release flags outlive Show, so a press already used stays spent across items until it is let go.
 */
#include "ui/views/NewsPopupChoice.h"

void NewsPopupChoice::Show(int count, int index, const std::string& link) {
    mCount = count < 1 ? 1 : count;
    // Wraps a negative index too: -1 of 3 becomes 2.
    mIndex = ((index % mCount) + mCount) % mCount;
    mLink = link;
    mYesSelected = false;
}

NewsPopupChoice::Result NewsPopupChoice::Input(const Frame& frame, bool animating) {
    Result result;
    if (animating) {
        return result;
    }
    if (frame.back) {
        result.close = true;
        return result;
    }
    if (!mLink.empty()) {
        if (frame.horizontal == 0) {
            mHorizontalReleased = true;
        } else if (mHorizontalReleased) {
            mYesSelected = !mYesSelected;
            mHorizontalReleased = false;
            result.toggled = true;
        }
        // Accept acts on a toggle made in this same frame.
        if (frame.accept) {
            // Yes keeps the pop-up open over the page it opened.
            result.openLink = mYesSelected;
            result.close = !mYesSelected;
            if (result.close) {
                return result;
            }
        }
    } else if (frame.accept) {
        result.close = true;
        return result;
    }
    if (frame.page == 0) {
        mPageReleased = true;
    } else if (mPageReleased) {
        mIndex += frame.page < 0 ? -1 : 1;
        if (mIndex < 0) {
            mIndex = mCount - 1;
        } else if (mIndex >= mCount) {
            mIndex = 0;
        }
        mPageReleased = false;
        result.paged = true;
    }
    return result;
}
