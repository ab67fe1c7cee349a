// The gallery grid from the numbers of its layout: which entries a main tag lists, the extra
// rows, the cells' positions, cursor moves, scrolls, the knob and the main-tag cycle.
#include "ui/views/GalleryGrid.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every entry gets the same tags. With the default of Art and Sketch each one holds the main tag
// and one of its sub tags, so Entries(n) prepared under "Art" lists all n. Tests that need other
// cases overwrite single entries afterwards.
std::vector<AssetInfo> Entries(int n, std::map<std::string, bool> tags = {{"Art", true},
                                                                          {"Sketch", true}}) {
    std::vector<AssetInfo> entries(n);
    for (int i = 0; i < n; ++i) {
        entries[i].mIndex = i;
        entries[i].mTags = tags;
    }
    return entries;
}

// Sketch stands here twice: as a sub tag of Art and as a tag with an empty sub tag list. The
// second role gives the listing test a known name that still lists nothing.
const std::vector<TagInfo> kTags = {{"Art", {"Sketch", "Fighters"}, true}, {"Sketch", {}, false}};

GalleryGrid Grid(int n) {
    GalleryGrid grid;
    grid.Prepare(Entries(n), kTags, "Art");
    return grid;
}

TEST(GalleryGrid, AMainTagListsEntriesWithItAndOneOfItsSubTagsOnce) {
    std::vector<AssetInfo> entries = Entries(4);
    entries[1].mTags = {{"Art", true}};     // no sub tag
    entries[2].mTags = {{"Sketch", true}};  // no main tag
    // Two matching sub tags must not list the entry twice, and the lock set below must not drop
    // it.
    entries[3].mTags = {{"Art", true}, {"Sketch", true}, {"Fighters", true}};
    entries[3].mLocked = true;
    GalleryGrid grid;
    grid.Prepare(entries, kTags, "Art");
    // Entries 0 and 3 remain, in their original order; entry 0 still has the default tags.
    ASSERT_EQ(grid.Size(), 2);
    EXPECT_EQ(grid.Assets()[0].mIndex, 0);
    EXPECT_EQ(grid.Assets()[1].mIndex, 3);
    // A main tag without sub tags, an unknown and an empty name list nothing.
    for (const char* tag : {"Sketch", "Nope", ""}) {
        // The entries carry the asked tag itself, so only the lack of sub tags can empty the list.
        // The grid is reused, so Prepare also has to replace the two entries it listed before.
        grid.Prepare(Entries(3, {{tag, true}, {"Sketch", true}}), kTags, tag);
        EXPECT_EQ(grid.Size(), 0) << tag;
    }
}

TEST(GalleryGrid, ExtraRowsAndCellPositions) {
    // Fifteen entries fit in three rows of five. Beyond that each started row counts: 16 to 20
    // entries need one extra row and 21 need two.
    const std::pair<int, int> rows[] = {{0, 0}, {14, 0}, {15, 0}, {16, 1}, {20, 1}, {21, 2}};
    for (const auto& [n, extra] : rows) {
        EXPECT_EQ(Grid(n).mExtraRows, extra) << n;
    }
    GalleryGrid grid = Grid(17);
    EXPECT_EQ(grid.CellPosition(1, false), 0);
    EXPECT_EQ(grid.CellPosition(15, false), 14);
    // Cells 1 to 15 are the visible ones, counted from 1, while positions count from 0. Cells 16
    // to 20 form a spare row: below the visible ones when the flag is true, above them when it is
    // false. With 17 entries cell 18 would be position 17, past the end, hence -1.
    EXPECT_EQ(grid.CellPosition(16, true), 15);
    EXPECT_EQ(grid.CellPosition(17, true), 16);
    EXPECT_EQ(grid.CellPosition(18, true), -1);
    EXPECT_EQ(grid.CellPosition(16, false), -1);  // no row above the first
    // Rows count from 1, so top row 2 skips five entries: cell 11 becomes 5 + 11 - 1 = 15. The
    // spare row above then holds positions 0 to 4.
    grid.mTopRow = 2;
    EXPECT_EQ(grid.CellPosition(11, false), 15);
    EXPECT_EQ(grid.CellPosition(12, false), 16);
    EXPECT_EQ(grid.CellPosition(13, false), -1);
    EXPECT_EQ(grid.CellPosition(16, false), 0);
    EXPECT_EQ(grid.CellPosition(20, false), 4);
}

TEST(GalleryGrid, CursorStepsFollowTheTable) {
    using S = GalleryGrid::Step;
    // Slots count from 0 over the visible cells, rows and the top row from 1. Directions 0, 2, 4
    // and 6 are right, down, left and up; the odd ones tried here do nothing.
    struct Case {
        int entries, slot, row, top, direction;
        S step;
        int slotAfter, topAfter;
    };
    // A step at the edge of a row gives kNothing, while a step onto an empty cell gives
    // kTitleOnly: with 12 entries, slot 7 down would be slot 12, which has no entry. A vertical
    // scroll changes the top row and leaves the slot alone.
    const Case cases[] = {
        {12, 0, 1, 1, 0, S::kMove, 1, 1},         {12, 4, 1, 1, 0, S::kNothing, 4, 1},
        {12, 9, 2, 1, 0, S::kNothing, 9, 1},      {12, 11, 3, 1, 0, S::kTitleOnly, 11, 1},
        {12, 5, 2, 1, 4, S::kNothing, 5, 1},      {12, 6, 2, 1, 4, S::kMove, 5, 1},
        {12, 5, 2, 1, 2, S::kMove, 10, 1},        {12, 7, 2, 1, 2, S::kTitleOnly, 7, 1},
        {12, 2, 1, 1, 6, S::kNothing, 2, 1},      {12, 7, 2, 1, 6, S::kMove, 2, 1},
        {16, 14, 3, 1, 2, S::kScrollDown, 14, 2}, {16, 14, 3, 2, 2, S::kNothing, 14, 2},
        {16, 3, 1, 2, 6, S::kScrollUp, 3, 1},     {12, 6, 2, 1, 1, S::kNothing, 6, 1},
        {12, 6, 2, 1, 7, S::kNothing, 6, 1},      {0, 0, 1, 1, 0, S::kTitleOnly, 0, 1},
        {0, 0, 1, 1, 2, S::kTitleOnly, 0, 1},
    };
    for (const Case& c : cases) {
        GalleryGrid grid = Grid(c.entries);
        grid.mSelectedSlot = c.slot;
        grid.mCursorRow = c.row;
        grid.mTopRow = c.top;
        const GalleryGrid::CursorStep step = grid.Cursor(c.direction);
        EXPECT_EQ(step.step, c.step) << c.entries << " " << c.slot << " d" << c.direction;
        EXPECT_EQ(grid.mSelectedSlot, c.slotAfter) << c.slot << " d" << c.direction;
        EXPECT_EQ(grid.mTopRow, c.topAfter) << c.slot << " d" << c.direction;
        // The cursor row is kept beside the slot and must agree with it after every step, even
        // when nothing moved: slot 10 belongs to row 10 / 5 + 1 = 3.
        EXPECT_EQ(grid.mCursorRow, grid.mSelectedSlot / 5 + 1) << c.slot << " d" << c.direction;
    }
}

TEST(GalleryGrid, ScrollingDownOntoAShortRowClampsTheCursor) {
    GalleryGrid grid = Grid(16);
    grid.mSelectedSlot = 14;
    grid.mCursorRow = 3;
    EXPECT_EQ(grid.Cursor(2).step, GalleryGrid::Step::kScrollDown);
    // After the scroll slot 14 stands for position 5 + 14 = 19, but the last entry is 15. The
    // clamp has to follow the scroll and moves the cursor to slot 10, the only filled cell of the
    // last row.
    grid.ClampAfterScrollDown();
    EXPECT_EQ(grid.mSelectedSlot, 10);
    EXPECT_EQ(grid.SelectedPosition(), 15);
    EXPECT_EQ(grid.mCursorRow, 3);
}

TEST(GalleryGrid, KnobAndSwitchingToAPosition) {
    GalleryGrid grid;
    // Without extra rows there is nothing to scroll, and the knob stays at its start.
    EXPECT_FLOAT_EQ(grid.KnobY(10.0f), 10.0f);
    grid.mExtraRows = 4;
    grid.mTopRow = 3;
    // Two of the four extra rows are scrolled past, which puts the knob 220 beyond its start at
    // 10.
    EXPECT_FLOAT_EQ(grid.KnobY(10.0f), 230.0f);
    // Position 17 lies in the fourth row, so the grid scrolls by one row and the slot is 17 - 5 =
    // 12. Position 7 fits on the first page, which brings the top row back to 1.
    grid.SelectPosition(17);
    EXPECT_EQ(grid.mTopRow, 2);
    EXPECT_EQ(grid.mSelectedSlot, 12);
    EXPECT_EQ(grid.mCursorRow, 3);
    grid.SelectPosition(7);
    EXPECT_EQ(grid.mTopRow, 1);
    EXPECT_EQ(grid.mSelectedSlot, 7);
    EXPECT_EQ(grid.mCursorRow, 2);
}

TEST(GalleryGrid, MainTagsCycleBothWays) {
    std::map<int, std::string> tags = {{0, "Art"}, {1, "Story"}, {2, "Sketches"}};
    // The flag false steps forward and true steps back, both wrapping at the ends of the map. A
    // name not in the map gives an empty string.
    EXPECT_EQ(GalleryGrid::NeighbourTag(&tags, "Art", false), "Story");
    EXPECT_EQ(GalleryGrid::NeighbourTag(&tags, "Sketches", false), "Art");
    EXPECT_EQ(GalleryGrid::NeighbourTag(&tags, "Art", true), "Sketches");
    EXPECT_EQ(GalleryGrid::NeighbourTag(&tags, "Story", true), "Art");
    EXPECT_EQ(GalleryGrid::NeighbourTag(&tags, "Missing", true), "");
    EXPECT_EQ(GalleryGrid::TagNumber(&tags, "Sketches"), 2);
    std::map<int, std::string> holes = {{0, "Art"}, {1, ""}};
    // An empty neighbour is returned as it is; the search does not go on past it to wrap round to
    // Art.
    EXPECT_EQ(GalleryGrid::NeighbourTag(&holes, "Art", false), "");
}

}  // namespace
