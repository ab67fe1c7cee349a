/*
 * Steps a selection through one delivered page of rows and turns moves past its ends, or a new
 * filter, into requests. Press marks the table as awaiting when it returns a request, and SetRows
 * ends the wait and places the selection.
 */
#include "ui/views/LeaderboardTable.h"

#include <algorithm>

UIScoreboardRequest LeaderboardTable::FirstRequest() {
    return FilterRequest(FILTER_ALL);
}

UIScoreboardRequest LeaderboardTable::FilterRequest(Filter filter) {
    switch (filter) {
        case FILTER_FRIENDS:
            return {0, 0, 1, kPageRows};
        case FILTER_CENTER_ME:
            return {4, 4, 1, kPageRows};
        case FILTER_ALL:
        default:
            return {2, 2, 1, kPageRows};
    }
}

const char* LeaderboardTable::FilterKey() const {
    switch (mFilter) {
        case FILTER_FRIENDS:
            return "LBFilterFriends";
        case FILTER_CENTER_ME:
            return "LBCenterMe";
        case FILTER_ALL:
        default:
            return "LBFilterAll";
    }
}

void LeaderboardTable::SetRows(const UIListEntries& rows) {
    mRows = rows;
    mAwaiting = false;
    const int count = static_cast<int>(mRows.entries.size());
    // An empty page selects 0, so callers must check for rows before using the index.
    mSelected = count == 0 ? 0 : (mSelectLast ? count - 1 : 0);
    mSelectLast = false;
    // Around the player, the local user's row overrides the first or last row chosen above.
    if (mFilter == FILTER_CENTER_ME) {
        for (int i = 0; i < count; ++i) {
            if (mRows.entries[i].isLocalUser) {
                mSelected = i;
            }
        }
    }
}

std::optional<UIScoreboardRequest> LeaderboardTable::PageFrom(int firstRank) {
    mAwaiting = true;
    // Going up from rank 5 asks for -7, which becomes 1.
    const int start = std::max(1, firstRank);
    // Around the player the next pages continue on the global list.
    if (mFilter == FILTER_FRIENDS) {
        return UIScoreboardRequest{0, 1, start, kPageRows};
    }
    // The filter changes before the page arrives; otherwise SetRows would pull the selection back
    // to the local user's row.
    mFilter = mFilter == FILTER_CENTER_ME ? FILTER_ALL : mFilter;
    return UIScoreboardRequest{2, 3, start, kPageRows};
}

LeaderboardTable::Answer LeaderboardTable::Press(const Buttons& buttons) {
    Answer answer;
    if (buttons.back) {
        answer.exit = true;
        return answer;
    }
    if (buttons.start) {
        // Allowed while a page is awaited, unlike paging.
        mFilter = static_cast<Filter>((mFilter + 1) % 3);
        mAwaiting = true;
        mSelectLast = false;
        answer.request = FilterRequest(mFilter);
        return answer;
    }
    // Paging waits for the page asked for.
    if (mAwaiting || mRows.entries.empty()) {
        return answer;
    }
    const int count = static_cast<int>(mRows.entries.size());
    if (buttons.down) {
        if (mSelected + 1 < count) {
            // A page with fewer than kPageRows rows is taken as the last one, so down stays put
            // there.
            ++mSelected;
        } else if (count == kPageRows) {
            mSelectLast = false;
            answer.request = PageFrom(mRows.entries.back().rank + 1);
        }
    } else if (buttons.up) {
        if (mSelected > 0) {
            --mSelected;
        } else if (mRows.entries.front().rank > 1) {
            // The page above is entered from below, at its last row.
            mSelectLast = true;
            answer.request = PageFrom(mRows.entries.front().rank - kPageRows);
        }
    }
    return answer;
}
