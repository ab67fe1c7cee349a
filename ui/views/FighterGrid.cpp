/*
 * Maps a fixed arrangement of icon numbers onto the characters that can be chosen. Build stores
 * the character list and marks which cells have an icon; lookups then go from cell to icon to
 * character or back, and cursor moves test the marks. Until Build has run no cell counts as
 * occupied, so every move is refused.
 */
#include "ui/views/FighterGrid.h"

#include "include_Z/Scene/CharSelect.h"

namespace {

// Icon index per cell, row by row; the grid's middle holds the random cell so that the first
// characters sit around it.
constexpr std::array<int, FighterGrid::kCells> kIcons = {
    18, 17, 19, 8, 9, 11, 4, 2, 5, 0, -1, 1, 6, 3, 7, 10, 12, 13, 15, 14, 16, 22, 20, 21};

bool InGrid(int cell) {
    return cell >= 0 && cell < FighterGrid::kCells;
}

}  // namespace

void FighterGrid::Build(const CharSelect& select) {
    std::vector<int> order;
    for (int d = 0; d < select.GetNumCharacters(); ++d) {
        const int c = select.GetRealIndexFromDisplayIndex(d);
        const CharSelect::SelectData* data = select.GetCharacterFileFromCharacterIndex(c);
        // Skipped characters leave no gap: the next selectable one takes the next icon number.
        if (data != nullptr && data->mSelectable) {
            order.push_back(c);
        }
    }
    Build(order);
}

void FighterGrid::Build(const std::vector<int>& displayOrder) {
    mDisplayOrder = displayOrder;
    const int icons = static_cast<int>(mDisplayOrder.size());
    for (int cell = 0; cell < kCells; ++cell) {
        // The random cell's -1 is below any count, so it is occupied even with an empty list. With
        // five characters, icons 0 to 4 fill cells 9, 11, 7, 13 and 6.
        mOccupied[static_cast<size_t>(cell)] = kIcons[static_cast<size_t>(cell)] < icons;
    }
}

int FighterGrid::IconAt(int cell) {
    return InGrid(cell) ? kIcons[static_cast<size_t>(cell)] : -1;
}

bool FighterGrid::Occupied(int cell) const {
    return InGrid(cell) && mOccupied[static_cast<size_t>(cell)];
}

int FighterGrid::CharacterAt(int cell) const {
    const int icon = IconAt(cell);
    if (icon < 0 || icon >= static_cast<int>(mDisplayOrder.size())) {
        return -1;
    }
    return mDisplayOrder[static_cast<size_t>(icon)];
}

int FighterGrid::CellOfCharacter(int character) const {
    if (character < 0) {
        return kRandomCell;
    }
    for (size_t icon = 0; icon < mDisplayOrder.size(); ++icon) {
        if (mDisplayOrder[icon] == character) {
            return CellOfIcon(static_cast<int>(icon));
        }
    }
    return -1;
}

int FighterGrid::CellOfIcon(int icon) {
    for (int cell = 0; cell < kCells; ++cell) {
        if (kIcons[static_cast<size_t>(cell)] == icon) {
            return cell;
        }
    }
    return -1;
}

int FighterGrid::MoveVertical(int cell, int step, bool wrap, bool* bump) const {
    if (!InGrid(cell) || step == 0) {
        return cell;
    }
    // Going up adds 21 instead of subtracting 3, which keeps the modulo away from negative
    // numbers: from cell 1, (1 + 21) % 24 is 22, in the last row of the same column.
    const int delta = step < 0 ? kCells - kColumns : kColumns;
    int at = cell;
    // With wrap, the eighth step lands on the starting cell, which is returned without a bump if
    // it is occupied.
    for (int tries = 0; tries < kRows; ++tries) {
        at = (at + delta) % kCells;
        if (Occupied(at)) {
            return at;
        }
        if (!wrap) {
            break;
        }
    }
    *bump = true;
    return cell;
}

int FighterGrid::MoveHorizontal(int cell, int step, bool wrap, bool* bump) const {
    if (!InGrid(cell) || step == 0) {
        return cell;
    }
    const int row = cell / kColumns;
    int column = cell % kColumns;
    for (int tries = 0; tries < kColumns; ++tries) {
        const int next = column + (step < 0 ? -1 : 1);
        if (!wrap && (next < 0 || next >= kColumns)) {
            break;
        }
        // Adding 3 first turns column -1 into 2; column 3 becomes 0.
        column = (next + kColumns) % kColumns;
        const int at = row * kColumns + column;
        if (Occupied(at)) {
            return at;
        }
        if (!wrap) {
            break;
        }
    }
    *bump = true;
    return cell;
}
