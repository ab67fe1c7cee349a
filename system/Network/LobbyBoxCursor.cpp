/*
 * Moves a cursor by index arithmetic: parity gives the column, half the index the row. Apply
 * changes position, remembered box and scroll together. Call Reset when the lobby size changes,
 * since a remembered box is restored without a range check.
 */
#include "system/Network/LobbyBoxCursor.h"

#include <cmath>

LobbyBoxCursor::Result LobbyBoxCursor::Apply(int move, int lobbySize) {
    Result result;
    const int before = current;
    switch (move) {
        case kLeft:
            if (current >= 0) {
                last = current;
                // From 3 this goes to 2; from 2 it leaves the grid, and kRight then returns to 2.
                current = current % 2 == 1 ? current - 1 : -1;
            }
            break;
        case kRight:
            if (current < 0) {
                current = last >= 0 ? last : 0;
                last = -1;
            } else if (current % 2 == 0 && current + 1 < lobbySize) {
                last = current;
                current += 1;
            }
            break;
        case kUp:
            if (current >= 2) {
                last = current;
                current -= 2;
                if (current / 2 < rowOffset) {
                    --rowOffset;
                    result.scroll = -1;
                }
            }
            break;
        case kDown:
            if (current >= 0 && current + 2 < lobbySize) {
                last = current;
                current += 2;
                // Moving from 4 to 6 with no scroll reaches row 3, one beyond the visible three,
                // so rowOffset becomes 1 and box 6 shows as number 5.
                const int beyond = current / 2 - (kVisibleRows - 1);
                if (beyond > 0 && beyond > rowOffset) {
                    ++rowOffset;
                    result.scroll = 1;
                }
            }
            break;
        default:
            break;
    }
    result.moved = current != before;
    return result;
}

void LobbyBoxCursor::Reset() {
    current = -1;
    last = -1;
    rowOffset = 0;
}

int LobbyBoxCursor::ScreenNumber() const {
    return current < 0 ? 0 : current - 2 * rowOffset + 1;
}

float LobbyBoxCursor::KnobY(float top, float range, int current, int lobbySize) {
    const int rows = (lobbySize + 1) / 2;
    if (lobbySize < 1 || rows < 2) {
        return top;
    }
    // Equals current / 2 on the grid: 3 gives row 1, 4 gives row 2. Off the grid it is negative
    // and ends at `top`.
    const int row = static_cast<int>(std::ceil((current - 1) / 2.0));
    const float t = static_cast<float>(row) / static_cast<float>(rows - 1);
    if (t <= 0.0f) {
        return top;
    }
    return t < 1.0f ? top + t * range : top + range;
}
