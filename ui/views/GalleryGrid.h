#pragma once
// The art gallery's thumbnail grid without the UI: the grid list of the current main tag (entries
// carrying the main tag and one of its sub tags, in file order), five cells a row with three rows
// visible and a spare row of five cells that the scroll animations slide in, the cursor, the
// scroll position and the main-tag cycle. Rows are counted from 1; slots 0..14 are the visible
// cells row by row. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "ui/views/GalleryRecords.h"

class GalleryGrid final {
public:
    static constexpr int kColumns = 5;
    static constexpr int kVisibleCells = 15;
    static constexpr int kSpareCells = 5;
    static constexpr float kKnobTravel = 440.0f;

    // What a cursor step asks the screen to show.
    enum class Step { kNothing, kMove, kTitleOnly, kScrollUp, kScrollDown };
    struct CursorStep {
        Step step = Step::kNothing;
        int fromSlot = 0;
        int toSlot = 0;
    };

    // Rebuilds the grid list for `mainTag` from the catalogue and sets the extra rows.
    void Prepare(const std::vector<AssetInfo>& catalogue, const std::vector<TagInfo>& tags,
                 const std::string& mainTag);

    // Cell n (1..15 visible, 16..20 spare): the grid-list position it shows, -1 when empty.
    // `fromBelow` loads the spare row with the row below the visible rows, else the row above.
    int CellPosition(int cell, bool fromBelow) const;
    // One cursor step in direction d (0 right, 2 down, 4 left, 6 up; others do nothing). A move
    // is made at once; a scroll changes the top row at once, as the screen starts its animation.
    CursorStep Cursor(int direction);
    // After the "scroll down" animation: a cursor left on an empty slot goes to the last entry.
    void ClampAfterScrollDown();
    // The main tag after `current` in `mainTags` (previous with `back`); "" when `current` is not
    // a main tag or the neighbour's name is empty. Looking up creates missing numbers, as the
    // main-tag table is a plain map by number.
    static std::string NeighbourTag(std::map<int, std::string>* mainTags,
                                    const std::string& current, bool back);
    // The main-tag number of `name`, -1 when none.
    static int TagNumber(std::map<int, std::string>* mainTags, const std::string& name);
    // Moves the grid so that grid-list position j is selected (bottom row when beyond row 3).
    void SelectPosition(int j);
    void ResetCursor();
    // Vertical position of the scroll knob, from its resting y.
    float KnobY(float restY) const;

    int SelectedPosition() const { return (mTopRow - 1) * kColumns + mSelectedSlot; }
    const AssetInfo* Selected() const;
    AssetInfo* Selected();

    std::vector<AssetInfo>& Assets() { return mAssets; }
    const std::vector<AssetInfo>& Assets() const { return mAssets; }
    int Size() const { return static_cast<int>(mAssets.size()); }

    int mSelectedSlot = 0;
    int mCursorRow = 1;
    int mTopRow = 1;
    int mExtraRows = 0;

private:
    std::vector<AssetInfo> mAssets;
};
