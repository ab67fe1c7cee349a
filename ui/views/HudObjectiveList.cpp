/*
 * Keeps a scrolling list of objectives and names the animation to play next, an empty name meaning
 * none. SetTop stores the wanted top row, and the list moves there one row per round of ShiftEnded
 * and ResetEnded, so the caller has to report each ending.
 */
#include "ui/views/HudObjectiveList.h"

#include <algorithm>

void HudObjectiveList::SetRows(int rows) {
    mRows = std::max(rows, 1);
}

void HudObjectiveList::Add(const std::string& text) {
    mEntries.push_back(Entry{kOpen, text});
}

bool HudObjectiveList::SetText(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        return false;
    }
    mEntries[static_cast<size_t>(index)].text = text;
    return true;
}

HudObjectiveList::Animation HudObjectiveList::Complete(int index, bool complete, bool strikeRunning,
                                                       bool unstrikeRunning) {
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        return "";
    }
    Entry& entry = mEntries[static_cast<size_t>(index)];
    // Statuses are compared by order, so this check depends on the order of their values.
    if (complete ? entry.status > kOpen : entry.status < kStriking) {
        return "";
    }
    // A row out of view takes its final status at once.
    if (!Visible(index)) {
        entry.status = complete ? kStruck : kOpen;
        return "";
    }
    // A strike still running finishes at once, so only the new entry animates.
    for (int i = mTop; i < mTop + mRows && i < static_cast<int>(mEntries.size()); ++i) {
        Entry& e = mEntries[static_cast<size_t>(i)];
        if (strikeRunning && e.status == kStriking) {
            e.status = kStruck;
        } else if (!strikeRunning && unstrikeRunning && e.status == kUnstriking) {
            e.status = kOpen;
        }
    }
    // Set after the loop, which would otherwise settle this entry too.
    entry.status = complete ? kStriking : kUnstriking;
    return complete ? "StrikeOn" : "StrikeOff";
}

HudObjectiveList::Animation HudObjectiveList::NextShift() const {
    if (mTop < mWanted) {
        return "ObjectivesShiftUp";
    }
    return mTop > mWanted ? "ObjectivesShiftDown" : "";
}

HudObjectiveList::Animation HudObjectiveList::SetTop(int oneBased, bool shiftRunning) {
    int wanted = oneBased - 1;
    const int entries = static_cast<int>(mEntries.size());
    if (wanted + mRows > entries) {
        // With 10 entries and 4 rows, asking for row 9 gives top index 6, keeping the last page
        // full.
        wanted = entries - mRows;
    }
    mWanted = std::max(wanted, 0);
    // During a shift only the target changes; ResetEnded picks it up.
    return shiftRunning ? "" : NextShift();
}

HudObjectiveList::Animation HudObjectiveList::ShiftEnded(bool up) {
    mTop += up ? 1 : -1;
    return "ObjectivesReset";
}

HudObjectiveList::Animation HudObjectiveList::ResetEnded() {
    return NextShift();
}

void HudObjectiveList::StrikeEnded(bool on) {
    for (int i = mTop; i < mTop + mRows && i < static_cast<int>(mEntries.size()); ++i) {
        Entry& e = mEntries[static_cast<size_t>(i)];
        if (on && e.status == kStriking) {
            e.status = kStruck;
            return;
        }
        if (!on && e.status == kUnstriking) {
            e.status = kOpen;
            return;
        }
    }
}

// The row count falls back to 1, so a taller list needs SetRows again.
void HudObjectiveList::Clear() {
    mEntries.clear();
    mRows = 1;
    mTop = 0;
    mWanted = 0;
}
