#pragma once
// The character-select fighter grid: 24 cells in 8 rows of 3 columns, cell = row * 3 + column.
// Each cell holds a fixed icon index (a position in the display-order list, -1 for the one
// random cell); a cell is occupied when its icon exists. Cursor moves step over empty cells and
// wrap at the ends unless menu wrap is off. Plain data, no UI; main thread only.

#include <array>
#include <vector>

class CharSelect;

class FighterGrid final {
public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 3;
    static constexpr int kCells = kRows * kColumns;
    static constexpr int kRandomCell = 10;

    // Fills the display-order list from the selectable characters of `select`, in display order,
    // and marks the cells whose icon now exists.
    void Build(const CharSelect& select);
    // As Build, from an explicit display-order list (character index per icon).
    void Build(const std::vector<int>& displayOrder);

    // Icon index of a cell; -1 for the random cell and for cells outside 0..23.
    static int IconAt(int cell);
    bool Occupied(int cell) const;
    // Character index shown in a cell: -1 for the random cell, an empty cell or one outside.
    int CharacterAt(int cell) const;
    // The first cell showing `character` (the random cell for -1); -1 when none.
    int CellOfCharacter(int character) const;
    // The first cell holding icon index `icon`; -1 when none.
    static int CellOfIcon(int icon);
    const std::vector<int>& DisplayOrder() const { return mDisplayOrder; }

    // A vertical step (-1 up, +1 down) from `cell`. With wrap it repeats until an occupied cell;
    // without, a step onto an empty cell is refused. Returns the new cell, `cell` when refused
    // (and sets *bump).
    int MoveVertical(int cell, int step, bool wrap, bool* bump) const;
    // A horizontal step (-1 left, +1 right) within the row, with the same rules; without wrap the
    // row's ends also refuse.
    int MoveHorizontal(int cell, int step, bool wrap, bool* bump) const;

private:
    std::vector<int> mDisplayOrder;
    std::array<bool, kCells> mOccupied{};
};
