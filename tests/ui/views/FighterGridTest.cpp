#include "ui/views/FighterGrid.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<int> Characters(int n) {
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

TEST(FighterGrid, OccupiedCellsFollowTheIconCount) {
    FighterGrid grid;
    grid.Build(Characters(0));
    EXPECT_TRUE(grid.Occupied(FighterGrid::kRandomCell));
    EXPECT_FALSE(grid.Occupied(9));

    grid.Build(Characters(20));
    // Icons 20, 21 and 22 fill the bottom row: with 20 characters it stays empty.
    for (int cell = 21; cell < 24; ++cell) {
        EXPECT_FALSE(grid.Occupied(cell)) << cell;
    }
    EXPECT_TRUE(grid.Occupied(0));
    EXPECT_EQ(grid.CharacterAt(9), 0);
    EXPECT_EQ(grid.CharacterAt(FighterGrid::kRandomCell), -1);
    EXPECT_EQ(grid.CellOfCharacter(0), 9);
    EXPECT_EQ(grid.CellOfCharacter(-1), FighterGrid::kRandomCell);
    EXPECT_EQ(grid.CellOfCharacter(40), -1);
    EXPECT_FALSE(grid.Occupied(-1));
    EXPECT_FALSE(grid.Occupied(24));
}

TEST(FighterGrid, CursorMovesSkipEmptyCellsAndWrapUnlessTold) {
    struct Case {
        int characters;
        bool vertical;
        int from;
        int step;
        bool wrap;
        int expected;
        bool bump;
    };
    const Case cases[] = {
        {2, false, 10, -1, true, 9, false},  // random cell left to the first character
        {2, false, 9, -1, true, 11, false},  // wraps to the row's end
        {2, false, 9, -1, false, 9, true},   // no wrap: the row's first column stops
        {2, false, 10, 1, true, 11, false}, {2, false, 11, 1, false, 11, true},
        {2, true, 10, -1, true, 10, false},  // round the whole column back to itself
        {6, true, 10, -1, true, 7, false},   // icon 2 above the random cell
        {6, true, 10, 1, true, 13, false},   // icon 3 below
        {6, true, 13, 1, true, 7, false},    // past the empty rows, round through the top
        {6, true, 13, 1, false, 13, true},   // no wrap: the empty cell below refuses
        {24, true, 1, -1, true, 22, false},  // top row to the bottom row
    };
    for (const Case& c : cases) {
        FighterGrid grid;
        grid.Build(Characters(c.characters));
        bool bump = false;
        const int at = c.vertical ? grid.MoveVertical(c.from, c.step, c.wrap, &bump)
                                  : grid.MoveHorizontal(c.from, c.step, c.wrap, &bump);
        EXPECT_EQ(at, c.expected) << c.characters << " from " << c.from;
        EXPECT_EQ(bump, c.bump) << c.characters << " from " << c.from;
    }
}
