#pragma once
// One player's column of an option screen: the entries of the menu shown now, the cursor and the
// window of visible rows, the submenus left open below it, and the column's life-cycle flags.
// Rows are built by the screen; `Slots` names, per displayed row, the template its controls were
// cloned from (empty: no row). Plain value type, main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/views/Options/Option.h"
#include "ui/views/UIListEntries.h"

struct PlayerMenuData {
    // (cursor index, menu file) of each menu below the current one, the nearest last.
    using MenuStackType = std::vector<std::pair<int32_t, std::string>>;

    std::vector<std::string> Slots;
    std::vector<Option> Options;
    int32_t Selection = 0;
    int32_t PrevSelection = 0;
    int32_t ScrollTop = 0;
    int32_t VisibleRows = 1;
    int32_t IntroAnimId = -1;
    int32_t OutroAnimId = -1;
    int32_t UpArrowAnimId = -1;
    int32_t DownArrowAnimId = -1;
    int32_t TransitionAnimId = -1;
    int32_t MessageBoxAnimId = -1;
    // Leaderboard lists: the board's entry count as the first row of the page gave it (a full
    // page reads one more than it shows) and the filter of the last filter request.
    int32_t LeaderboardTotal = 0;
    int32_t LeaderboardFilter = 2;
    // Lists: the rows received and not yet shown, and the kind of the last request sent.
    std::vector<UIListEntry> ListRows;
    int32_t ListRequestKind = 2;
    bool HasConfirm = false;
    bool Busy = true;
    bool Closing = false;
    bool Closed = false;
    bool Ready = false;
    bool Locked = false;
    bool BindingInProgress = false;
    bool Holding = false;
    bool Touched = false;
    bool FreshMacro = true;
    bool AdvancePending = false;
    bool SubmenuReturned = false;
    MenuStackType MenuStack;

    // Takes over `saved` (left empty) as the submenu stack, puts the cursor where its top pair
    // says (scrolled so it is visible), pops that pair and returns its menu file. "" for an empty
    // stack.
    std::string GetTrModeMenustackIni(MenuStackType* saved);
};
