#pragma once
// The training objective list as plain state: objectives (text and a strike status), a window of
// `rows` entries starting at the top index T, and a wanted top G that the list scrolls to one
// entry per shift animation. Striking an entry in the window animates (status 2, then 3 when the
// strike ends); taking a strike back animates the other way (0, then 1); entries outside the
// window change at once. Indices passed in are 0-based. No UI: the HUD plays the animations this
// asks for and places rows from Rows().

#include <string>
#include <vector>

class HudObjectiveList final {
public:
    enum Status { kUnstriking = 0, kOpen = 1, kStriking = 2, kStruck = 3 };
    struct Entry {
        int status = kOpen;
        std::string text;
    };
    // What the HUD plays next ("" for nothing).
    using Animation = std::string;

    void SetRows(int rows);
    void Add(const std::string& text);
    // False for an index outside the list (nothing changes).
    bool SetText(int index, const std::string& text);
    // Strikes (or takes back) entry `index`; the animation to play. `strikeRunning` and
    // `unstrikeRunning` say whether those animations still run: their pending entries finish.
    Animation Complete(int index, bool complete, bool strikeRunning, bool unstrikeRunning);
    // Sets the wanted top (from a 1-based value); the shift to start when none runs.
    Animation SetTop(int oneBased, bool shiftRunning);
    // The HUD's animation-ended events.
    Animation ShiftEnded(bool up);
    Animation ResetEnded();
    void StrikeEnded(bool on);
    void Clear();

    int Rows() const { return mRows; }
    int Top() const { return mTop; }
    int WantedTop() const { return mWanted; }
    const std::vector<Entry>& Entries() const { return mEntries; }
    // Whether entry i lies in the window.
    bool Visible(int i) const { return i >= mTop && i < mTop + mRows; }

private:
    Animation NextShift() const;
    std::vector<Entry> mEntries;
    int mRows = 1;
    int mTop = 0;
    int mWanted = 0;
};
