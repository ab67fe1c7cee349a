// The leaderboard and room lists: rows that another screen fetched become list entries of the
// player menus one update after they arrive; the leaderboard asks the "Scoreboard" screen for
// pages and filters and answers the filter and details dialogs, the room list the join dialog.
// While a request is out the menu is locked (no moves, no accept, no closing).
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/SteamTypes.h"
#include "system/ZOutput.h"
#include "ui/views/Options/OptionMenuEngine.h"
#include "ui/views/UIListEntries.h"
#include "ui/views/manager/UIMessage.h"

namespace {

// Both the number of rows asked for in one request and the stride of the friend pages, whose first
// rank PageLeaderboard works out as page * 12 - 1.
constexpr int kPageRows = 12;

// A decimal user id as the details dialog left it; false for anything else ("-999", signs,
// letters, more than 64 bits).
bool ParseUserId(const std::string& text, uint64_t* id) {
    // UINT64_MAX has 20 digits, so longer text cannot fit. Empty text has to be refused here,
    // because the loop below would not run and the result would be 0.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before the multiplication, since unsigned arithmetic would wrap
        // unnoticed. With value 1844674407370955161 the digit 5 still passes and gives UINT64_MAX,
        // while for 6 the limit drops to 1844674407370955160 and the text is refused.
        if (value > (UINT64_MAX - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    *id = value;
    return true;
}

// Turns one fetched row into a menu entry. The keyword is the name of the action that DoListAction
// carries out for the entry.
Option ListEntry(const UIListEntry& row, const char* keyword) {
    Option option;
    option.type = OPTION_TYPE_LISTENTRY;
    option.text = row.name;
    option.listEntryNumber = row.rank;
    option.listEntryId = row.userId;
    option.keyword = keyword;
    // Limiting the copy to the shorter side keeps it inside both containers; columns the row does
    // not fill stay as a new Option has them.
    const size_t shown = std::min(row.columns.size(), option.columns.size());
    std::copy_n(row.columns.begin(), shown, option.columns.begin());
    // A sixth column text has no column of its own: it is the entry's description.
    if (row.columns.size() > option.columns.size()) {
        option.description = row.columns[option.columns.size()];
    }
    return option;
}

// The first row whose rank text is `text`; 0 without one.
int IndexOfRankText(const std::vector<Option>& options, const std::string& text) {
    // The comparison is on the text of the first column, not on listEntryNumber. Falling back to 0
    // puts the cursor on the top row when the rank is not on the new page.
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].columns[0] == text) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace

// Stores the rows and marks them for UpdateLists; no entry is touched here. Menus in range get
// their own copy, sorted by rank, and the stable sort leaves rows of equal rank in the order they
// arrived.
void OptionMenuEngine::ReceiveLeaderboardRows(const UIListEntries& rows) {
    for (int m = 0; m < MenusInRange(); ++m) {
        std::vector<UIListEntry>& copy = mMenus[static_cast<size_t>(m)].ListRows;
        copy = rows.entries;
        std::stable_sort(copy.begin(), copy.end(), [](const UIListEntry& a, const UIListEntry& b) {
            return a.rank < b.rank;
        });
    }
    mPendingListParse = "ParseLeaderboard";
}

// Rooms keep the order in which they arrive. The pending marker and ListRows are shared with the
// leaderboard, so whichever rows came last are the ones parsed.
void OptionMenuEngine::ReceiveRoomRows(const UIListEntries& rows) {
    for (int m = 0; m < MenusInRange(); ++m) {
        mMenus[static_cast<size_t>(m)].ListRows = rows.entries;
    }
    mPendingListParse = "ParseRoom";
}

void OptionMenuEngine::ReceiveScoreboardRequest(const UIScoreboardRequest& request) {
    // The first kind sticks: once the marker is zero or more, later requests leave it as it is.
    if (mRequestMarker < 0) {
        mRequestMarker = request.kind;
    }
}

// Locks menu m until ParseLeaderboardData has the answer. kindStored is separate from the request
// because it decides the cursor: 3, which both paging helpers pass, keeps the old rank selected,
// and other values send the cursor to the top.
void OptionMenuEngine::SendLeaderboardRequest(int m, const UIScoreboardRequest& request,
                                              int kindStored) {
    mHost->SendScoreboardRequest(request);
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    menu.Locked = true;
    menu.ListRequestKind = kindStored;
    ZOutputFunc("\nLEADERBOARD asking for results: Type:%d Rank: %d Length: %d\n", request.filter,
                request.firstRank, request.rows);
}

void OptionMenuEngine::SendScoreboardMessage(int m, int rank, int /*extra*/) {
    SendLeaderboardRequest(m, {2, 3, std::max(rank, 1), kPageRows}, 3);
}

// The lower limit matters for the friend pages: page 0 asks for 0 * 12 - 1 = -1, which becomes
// rank 1, while page 1 starts at 11 and page 2 at 23.
void OptionMenuEngine::SendScoreboardFriendMessage(int m, int rank, int /*extra*/) {
    SendLeaderboardRequest(m, {0, 1, std::max(rank, 1), kPageRows}, 3);
}

// Replaces the entries of the menus with their stored rows, then rebuilds the visible rows and the
// cursor.
void OptionMenuEngine::ParseLeaderboardData(int count) {
    for (int m = 0; m < count && m < static_cast<int>(mMenus.size()); ++m) {
        PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
        std::string selectedText;
        std::string previousText;
        if (!menu.Options.empty()) {
            const auto textAt = [&menu](int index) {
                return index >= 0 && static_cast<size_t>(index) < menu.Options.size()
                           ? menu.Options[static_cast<size_t>(index)].columns[0]
                           : std::string();
            };
            // The rank texts must be read while the old entries still exist. DestroyMenu also has
            // to run before the entries are cleared, because it looks at Options, Selection and
            // ScrollTop.
            selectedText = textAt(menu.Selection);
            previousText = textAt(menu.PrevSelection);
            DestroyMenu(m);
            menu.Options.clear();
        }
        // An answer without rows leaves the list empty, but the lock is still lifted so that the
        // player can act again.
        if (menu.ListRows.empty()) {
            menu.Closing = false;
            menu.Busy = false;
            menu.Locked = false;
            return;
        }
        // The first row carries the size of the whole board, which PageLeaderboard compares with
        // the rows at hand. Under the friends filter (0) it is also kept as the friend count.
        menu.LeaderboardTotal = menu.ListRows.front().entryCount;
        if (menu.LeaderboardFilter == 0) {
            mFriendCount = menu.LeaderboardTotal;
        }
        for (const UIListEntry& row : menu.ListRows) {
            menu.Options.push_back(ListEntry(row, "ACT_OPPONENTDETAILS"));
        }
        if (menu.ListRequestKind == 3) {
            // A page keeps the cursor on the rank it was on, where the new page has it.
            menu.Selection = IndexOfRankText(menu.Options, selectedText);
            menu.PrevSelection = IndexOfRankText(menu.Options, previousText);
        } else {
            menu.Selection = 0;
            menu.PrevSelection = 0;
        }
        menu.ScrollTop = 0;
        menu.Closing = false;
        menu.Busy = false;
        // The lock must be off before the next calls, because CreateMenu and UpdateMenu return at
        // once for a locked menu.
        menu.Locked = false;
        CreateMenu(m);
        UpdateMenu(m);
        ChangeSelection(m, 0, true);
    }
}

// Works like ParseLeaderboardData but keeps the cursor by position instead of by rank. An empty
// list is rebuilt too and simply shows no rows.
void OptionMenuEngine::ParseRoomData(int count) {
    for (int m = 0; m < count && m < static_cast<int>(mMenus.size()); ++m) {
        PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
        if (!menu.Options.empty()) {
            DestroyMenu(m);
            menu.Options.clear();
        }
        for (const UIListEntry& row : menu.ListRows) {
            menu.Options.push_back(ListEntry(row, "ACT_JOIN_UNRANKEDROOM"));
        }
        // With five rooms and the cursor on 4, a new list of three moves it to 2. The inner max
        // keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in order.
        menu.Selection =
            std::clamp(menu.Selection, 0, std::max(0, static_cast<int>(menu.Options.size()) - 1));
        menu.Closing = false;
        menu.Busy = false;
        menu.Locked = false;
        CreateMenu(m);
        UpdateMenu(m);
        ChangeSelection(m, 0, true);
    }
}

// Returns true when rows were parsed or a room join was handled in this update, otherwise false.
// Parsing comes first and ends the update, so dialog answers wait for a later one.
bool OptionMenuEngine::UpdateLists() {
    if (mMenus.empty()) {
        return false;
    }
    const PlayerMenuData& first = mMenus[0];
    // While the first menu is closed, closing or busy the marker stays set, and the rows are tried
    // again on the next update.
    if (!mPendingListParse.empty() && !first.Closed && !first.Closing && !first.Busy) {
        const int count = static_cast<int>(mMenus.size());
        if (mPendingListParse == "ParseLeaderboard") {
            ParseLeaderboardData(count);
        } else if (mPendingListParse == "ParseRoom") {
            ParseRoomData(count);
        }
        mPendingListParse.clear();
        return true;
    }
    if (mKind == OMT_LEADERBOARD) {
        if (mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_SHOWDETAILS", "LBShowDetails",
                                       "")) {
            uint64_t id = 0;
            const std::string text = mHost->OptionText(OptionSet::Game, "OPT_STR_ID", "-999");
            // Two checks are needed: the text must be a number, which the default "-999" is not,
            // and that number must also be a valid Steam id, which 0 is not.
            if (ParseUserId(text, &id) && CSteamID(id).IsValid()) {
                mHost->OpenUserProfile(id);
            } else {
                ZOutputFunc("Leaderboard details: \"%s\" is no user id\n", text.c_str());
            }
        } else if (!mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_LBFILTER", "Done", "")) {
            // Ties a dialog answer to the request it sends and to the filter type stored for
            // display. "Done" is tested before this table and sends nothing.
            struct Filter {
                const char* choice;
                UIScoreboardRequest request;
                const char* type;
            };
            static const Filter kFilters[] = {
                {"LBFilterAll", {2, 2, 1, kPageRows}, "all"},
                {"LBFilterFriends", {0, 0, 1, kPageRows}, "friends"},
                // Around the player counts as everyone for the filter shown.
                {"LBCenterMe", {4, 4, 1, kPageRows}, "all"},
            };
            for (const Filter& filter : kFilters) {
                if (mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_LBFILTER", filter.choice,
                                               "")) {
                    // The filter has to be set before the answer arrives, since parsing and paging
                    // both read it. None of the kinds in the table is 3, so a new filter starts
                    // with the cursor on the top row.
                    mMenus[0].LeaderboardFilter = filter.request.filter;
                    mFriendPage = 0;
                    SendLeaderboardRequest(0, filter.request, filter.request.kind);
                    mHost->SetOption(OptionSet::Game, "OPT_STR_FILTERTYPE", filter.type);
                    break;
                }
            }
        }
        // The leaderboard screen under this one is updated only through this.
        mHost->SendScoreboardUpdate();
    } else if (mKind == OMT_ROOM_LIST) {
        // The details answer is tested first and ends the check without a join; "Accept" joins the
        // room under the first menu's cursor.
        if (!mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_JOINUR", "LBShowDetails", "") &&
            mHost->CheckAndResetOption(OptionSet::Game, "OPT_STR_JOINUR", "Accept", "")) {
            DoMenuAction(0, "ACT_JOIN_UNRANKEDROOM");
            return true;
        }
    }
    return false;
}

// True means that the action belongs to the lists, even when there was nothing to act on; false
// means it is some other action.
bool OptionMenuEngine::DoListAction(int m, const std::string& action) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const Option* current =
        menu.Selection >= 0 && static_cast<size_t>(menu.Selection) < menu.Options.size()
            ? &menu.Options[static_cast<size_t>(menu.Selection)]
            : nullptr;
    if (action == "ACT_OPPONENTDETAILS") {
        if (!mHost->CanViewLeaderboards() || current == nullptr) {
            return true;
        }
        // The name is stored before the view is added. An entry with user id 0 gets no details
        // view, although its name has been stored by then.
        mHost->SetOption(OptionSet::Game, "OPT_STR_GAMERTAG", current->text);
        if (current->listEntryId != 0) {
            mHost->SetOption(OptionSet::Game, "OPT_STR_ID", std::to_string(current->listEntryId));
            mHost->AddView("ViewOpponent");
        }
        return true;
    }
    if (action == "ACT_JOIN_UNRANKEDROOM") {
        const PlayerMenuData& first = mMenus[0];
        if (first.Selection < 0 || static_cast<size_t>(first.Selection) >= first.Options.size()) {
            // An empty room list has nothing to join.
            return true;
        }
        // The room number is copied out before Shutdown, so the join does not depend on the menu's
        // entries after that call.
        const int index = first.Options[static_cast<size_t>(first.Selection)].listEntryNumber;
        Shutdown(true);
        mHost->JoinRoom(index);
        return true;
    }
    return false;
}

// Asks for another page when the cursor moves past either end of the loaded rows. True means a
// request went out and the menu is now locked; false means no page was requested.
bool OptionMenuEngine::PageLeaderboard(int m, int delta) {
    PlayerMenuData& menu = mMenus[static_cast<size_t>(m)];
    const int n = static_cast<int>(menu.Options.size());
    const int cursor = menu.Selection;
    if (n == 0 || cursor < 0 || cursor >= n) {
        return false;
    }
    const int rank = menu.Options[static_cast<size_t>(cursor)].listEntryNumber;
    const bool friends = mMenus[0].LeaderboardFilter == 0;
    if (delta > 0) {
        if (cursor + 1 < n) {
            return false;
        }
        if (friends) {
            // Going on needs the cursor on index 11 or later, which takes a full page of 12. With
            // 30 friends on page 0, moving down from index 11 asks for page 1, starting at rank
            // 11.
            if (n > mFriendCount || cursor <= 10) {
                return false;
            }
            ++mFriendPage;
            SendScoreboardFriendMessage(m, mFriendPage * kPageRows - 1, PlayerOf(m));
            return true;
        }
        // A full page reads one row more than it shows: only then does the board go on.
        if (menu.LeaderboardTotal <= n) {
            return false;
        }
        // Starting three ranks early keeps the current one on the new page: from rank 12 the
        // request begins at 9, so 12 can be found again and the cursor stays on it.
        SendScoreboardMessage(m, rank - 3, PlayerOf(m));
        return true;
    }
    if (cursor > 0) {
        return false;
    }
    if (friends) {
        if (n > mFriendCount || mFriendPage <= 0) {
            return false;
        }
        --mFriendPage;
        SendScoreboardFriendMessage(m, mFriendPage * kPageRows - 1, PlayerOf(m));
        return true;
    }
    if (rank <= 1) {
        return false;
    }
    // Going up from rank 21 asks for 12 to 23, which still holds 21. Close to the top the start is
    // held at 1, so rank 5 asks from 1.
    SendScoreboardMessage(m, std::max(rank - 9, 1), PlayerOf(m));
    return true;
}
