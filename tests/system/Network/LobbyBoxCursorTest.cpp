/*
 * Walks a LobbyBoxCursor through lists of moves and checks where it ends. The boxes form a grid of
 * two columns with three rows visible, numbered row by row, so box 5 is the right one of the third
 * row. Apply changes the cursor, the box before it and the scroll offset together; ScreenNumber
 * and KnobY turn positions into what the screen shows.
 */
#include "system/Network/LobbyBoxCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = LobbyBoxCursor;

// One row of the table: a lobby of `size` places, the moves applied to a new cursor and the state
// expected at the end. A current or last of -1 means off the grid.
struct Case {
    const char* what;
    int size;
    std::vector<int> moves;
    // After the moves: cursor, last box, first visible row, and the scrolls on the way.
    int current, last, rowOffset;
    std::vector<int> scrolls;
};

// With 8 places, right and three downs visit 0, 2, 4 and 6. Box 6 is in row 3, below visible rows
// 0 to 2, so the offset becomes 1. Going up, 4 and 2 are still visible, and only 0 scrolls back by
// -1. A move that does nothing also leaves `last` as it was.
TEST(LobbyBoxCursor, MovesAndScrollsByTheTable) {
    const Case cases[] = {
        {"right from off the grid takes box 0", 6, {C::kRight}, 0, -1, 0, {}},
        {"right on the right column does nothing",
         6,
         {C::kRight, C::kRight, C::kRight},
         1,
         0,
         0,
         {}},
        {"left on the left column leaves the grid; right comes back to the same box",
         6,
         {C::kRight, C::kDown, C::kLeft, C::kRight},
         2,
         -1,
         0,
         {}},
        {"left from the right column moves one left",
         6,
         {C::kRight, C::kRight, C::kLeft},
         0,
         1,
         0,
         {}},
        {"right onto a place beyond the size does nothing",
         3,
         {C::kRight, C::kDown, C::kRight},
         2,
         0,
         0,
         {}},
        {"down on the last row of a six-place lobby does nothing",
         6,
         {C::kRight, C::kDown, C::kDown, C::kDown},
         4,
         2,
         0,
         {}},
        {"down from the third row of an eight-place lobby scrolls one row",
         8,
         {C::kRight, C::kDown, C::kDown, C::kDown},
         6,
         4,
         1,
         {1}},
        {"and up again scrolls back once the cursor passes the first visible row",
         8,
         {C::kRight, C::kDown, C::kDown, C::kDown, C::kUp, C::kUp, C::kUp},
         0,
         2,
         0,
         {1, -1}},
        {"up on the first row does nothing", 8, {C::kRight, C::kRight, C::kUp}, 1, 0, 0, {}},
        {"moves off the grid do nothing but right", 8, {C::kUp, C::kDown, C::kLeft}, -1, -1, 0, {}},
        {"select never moves", 8, {C::kRight, C::kSelect, 99}, 0, -1, 0, {}},
    };
    for (const Case& c : cases) {
        LobbyBoxCursor cursor;
        std::vector<int> scrolls;
        for (int move : c.moves) {
            const LobbyBoxCursor::Result result = cursor.Apply(move, c.size);
            // Only real scrolls are kept, so an empty list in the table means that no move
            // scrolled.
            if (result.scroll != 0) {
                scrolls.push_back(result.scroll);
            }
        }
        EXPECT_EQ(cursor.current, c.current) << c.what;
        EXPECT_EQ(cursor.last, c.last) << c.what;
        EXPECT_EQ(cursor.rowOffset, c.rowOffset) << c.what;
        EXPECT_EQ(scrolls, c.scrolls) << c.what;
    }
}

// Screen numbers start at 1, and 0 stands for off the grid. The moves visit 0, 1, 3, 5 and 7; one
// scrolled row hides two boxes, so 7 - 2 + 1 = 6.
TEST(LobbyBoxCursor, ScreenNumberCountsFromTheFirstVisibleRow) {
    LobbyBoxCursor cursor;
    EXPECT_EQ(cursor.ScreenNumber(), 0);
    for (int move : {C::kRight, C::kRight, C::kDown, C::kDown, C::kDown}) {
        cursor.Apply(move, 8);
    }
    // Lobby position 7 with one row scrolled: the sixth box on screen.
    EXPECT_EQ(cursor.current, 7);
    EXPECT_EQ(cursor.ScreenNumber(), 6);
    EXPECT_TRUE(cursor.Apply(C::kLeft, 8).moved);
    EXPECT_EQ(cursor.ScreenNumber(), 5);
    cursor.Reset();
    EXPECT_FALSE(cursor.OnGrid());
    EXPECT_EQ(cursor.rowOffset, 0);
}

// The travel of 60 is split by the steps between rows. 8 places make four rows and three steps of
// 20, so box 5 in row 2 is at 140; 6 places make two steps of 30, so box 4 is at 160. A single row
// has no step to divide by and stays at the top, as does a cursor off the grid.
TEST(LobbyBoxCursor, KnobFollowsTheRowWithinItsTravel) {
    struct Knob {
        int current, size;
        float y;
    };
    const Knob knobs[] = {
        {0, 8, 100.0f},  {1, 8, 100.0f}, {2, 8, 120.0f},
        {5, 8, 140.0f},  {6, 8, 160.0f}, {7, 8, 160.0f},  // the last row: the bottom of the travel
        {-1, 8, 100.0f}, {4, 6, 160.0f}, {3, 2, 100.0f},  // one row: the bar is hidden
        {0, 0, 100.0f},
    };
    for (const Knob& k : knobs) {
        EXPECT_FLOAT_EQ(LobbyBoxCursor::KnobY(100.0f, 60.0f, k.current, k.size), k.y)
            << "cursor " << k.current << " of " << k.size;
    }
}

}  // namespace
