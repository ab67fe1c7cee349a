#pragma once
// The leaderboard display's table without its scene: the rows of the page last delivered, the
// selected row, the filter (everyone, friends, around the player) and the requests that moving
// and filtering send back to the leaderboard screen. Moving past the last row asks for the next
// page, before the first row for the previous one; Start steps the filter; Back or Select
// closes, also while a page is still awaited. Main thread only.

#include <optional>
#include <string>

#include "ui/views/UIListEntries.h"
#include "ui/views/UIMessage.h"

class LeaderboardTable final {
public:
    static constexpr int kPageRows = 12;
    enum Filter { FILTER_ALL = 0, FILTER_FRIENDS = 1, FILTER_CENTER_ME = 2 };

    struct Buttons {
        bool up = false;
        bool down = false;
        bool start = false;
        bool back = false;  // Back or Select
    };
    struct Answer {
        std::optional<UIScoreboardRequest> request;
        bool exit = false;
    };

    // The request that opens the table: everyone from rank 1.
    static UIScoreboardRequest FirstRequest();
    static UIScoreboardRequest FilterRequest(Filter filter);

    void SetRows(const UIListEntries& rows);
    Answer Press(const Buttons& buttons);

    const UIListEntries& Rows() const { return mRows; }
    int Selected() const { return mSelected; }
    Filter GetFilter() const { return mFilter; }
    bool Awaiting() const { return mAwaiting; }
    // The localisation key naming the filter.
    const char* FilterKey() const;

private:
    std::optional<UIScoreboardRequest> PageFrom(int firstRank);

    UIListEntries mRows;
    int mSelected = 0;
    Filter mFilter = FILTER_ALL;
    bool mAwaiting = true;
    // Where the selection lands when the awaited page arrives: first row or last.
    bool mSelectLast = false;
};
