#pragma once
// The lobby screen's box cursor over its member boxes, with no screen: eight lobby positions in
// two columns (even positions left, odd right, two to a row), three rows on screen from the first
// visible row `rowOffset`. The lobby's option menus move it (left, right, up, down); moving past
// the visible rows scrolls one row. `current` and `last` are lobby positions, -1 off the grid.
// The scroll knob's travel follows the cursor's row. Plain value type; main thread only.

#include <cstdint>

class LobbyBoxCursor final {
public:
    // The option menus' cursor values (option code 9).
    enum Move : int32_t { kSelect = 10, kLeft = 11, kRight = 12, kUp = 13, kDown = 14 };
    static constexpr int kVisibleRows = 3;

    // What a move did: whether the cursor changed position, and the scroll it caused (+1 the
    // boxes move up a row, -1 down, 0 none).
    struct Result {
        bool moved = false;
        int scroll = 0;
    };

    // Applies `move` in a lobby of `lobbySize` places (2-8); select and unknown values do nothing.
    Result Apply(int move, int lobbySize);
    // Off the grid with no remembered box and no scroll (a new lobby size).
    void Reset();
    bool OnGrid() const { return current >= 0; }
    // The on-screen box number (1-6) under the cursor; 0 off the grid.
    int ScreenNumber() const;
    // The knob's y: `top` at the first row, `top + range` at the last, in between by rows; `top`
    // when the lobby has one row or none (the scroll bar is hidden then).
    static float KnobY(float top, float range, int current, int lobbySize);

    int32_t current = -1;
    int32_t last = -1;
    int32_t rowOffset = 0;
};
