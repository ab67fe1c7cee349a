/*
 * Arranges story nodes into columns and rows, keeps a window around a cursor, and turns column and
 * node indices into view coordinates. Build comes first: it fills the columns and the
 * position-to-row map and resets both windows and the cursor. SetCursor then shifts the windows
 * through Reposition, and the position getters compute from them on each call. The two static
 * functions use only their arguments.
 */
#include "ui/views/TocLayout.h"

#include <algorithm>

bool TocLayout::Build(const std::vector<Node>& shown,
                      const std::function<int(const std::string&)>& rowIndex, const Area& area) {
    if (shown.empty()) {
        return false;
    }
    mArea = area;
    // Four cells fill the width exactly: 664 units give (664 - 64) / 3 = 200, so the fourth cell
    // spans 600 to 664.
    mColumnSpacing = (area.right - area.left - kCellSize) / (kMaxVisibleColumns - 1);
    CalcOffsets(shown);
    mColumns.clear();
    std::vector<int> rows;
    // Only neighbours are joined: a timeline name that returns after another opens a second
    // column.
    for (size_t i = 0; i < shown.size();) {
        size_t end = i;
        while (end < shown.size() && shown[end].timelineName == shown[i].timelineName) {
            ++end;
        }
        const int r = rowIndex ? rowIndex(shown[i].timelineName) : 0;
        // Before the first column of a greater row index; equal ones keep their arrival order.
        size_t at = 0;
        while (at < rows.size() && rows[at] <= r) {
            ++at;
        }
        // rows mirrors mColumns index for index, so both insert at the same place: A, B, C with
        // row indices 2, 0, 2 end as B, A, C.
        mColumns.insert(mColumns.begin() + static_cast<std::ptrdiff_t>(at),
                        std::vector<Node>(shown.begin() + static_cast<std::ptrdiff_t>(i),
                                          shown.begin() + static_cast<std::ptrdiff_t>(end)));
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), r);
        i = end;
    }
    mVisibleColumns = std::min(static_cast<int>(mColumns.size()), kMaxVisibleColumns);
    mFirstVisibleColumn = 0;
    mLastVisibleColumn = kMaxVisibleColumns - 1;
    mSelColumn = 0;
    mSelNode = 0;
    return true;
}

// Needs at least one node, which Build checks, and mArea already set. Equal positions share a row:
// 5, 2, 5, 9 becomes 2, 5, 9 on rows 0, 1, 2.
void TocLayout::CalcOffsets(const std::vector<Node>& shown) {
    mSortedPositions.clear();
    mRowOfPosition.clear();
    for (const Node& n : shown) {
        const auto at =
            std::lower_bound(mSortedPositions.begin(), mSortedPositions.end(), n.position);
        if (at == mSortedPositions.end() || *at != n.position) {
            mSortedPositions.insert(at, n.position);
        }
    }
    for (size_t i = 0; i < mSortedPositions.size(); ++i) {
        mRowOfPosition[mSortedPositions[i]] = static_cast<int>(i);
    }
    mFirstVisiblePos = mSortedPositions.front();
    const int spacing = static_cast<int>(kRowSpacing);
    const int rows = static_cast<int>(mArea.bottom - mArea.top) / spacing;
    const int count = static_cast<int>(mSortedPositions.size());
    // An index of the last row, not a count: a Training area 400 high has 400 / 80 = 5 rows, so
    // wanted is 4.
    const int wanted = mKind == Kind::Story ? rows : rows - 1;
    // A window of no rows at all takes every row.
    const int last = wanted < 0 ? count - 1 : std::min(wanted, count - 1);
    mLastVisiblePos = mSortedPositions[static_cast<size_t>(last)];
}

int TocLayout::RowOf(int32_t position) const {
    const auto found = mRowOfPosition.find(position);
    return found == mRowOfPosition.end() ? 0 : found->second;
}

// The pointer goes into mColumns, so the next Build invalidates it; null means the cursor is
// outside the grid.
const TocLayout::Node* TocLayout::CursorNodeId() const {
    if (mSelColumn < 0 || mSelColumn >= static_cast<int>(mColumns.size())) {
        return nullptr;
    }
    const std::vector<Node>& column = mColumns[static_cast<size_t>(mSelColumn)];
    return mSelNode >= 0 && mSelNode < static_cast<int>(column.size())
               ? &column[static_cast<size_t>(mSelNode)]
               : nullptr;
}

void TocLayout::SetCursor(int column, int node) {
    mSelColumn = column;
    mSelNode = node;
    Reposition();
}

void TocLayout::Reposition() {
    const Node* cursor = CursorNodeId();
    if (cursor == nullptr) {
        return;
    }
    const int p = cursor->position;
    if (mKind == Kind::Story) {
        // Measured in rows before either end moves, so gaps between positions do not change the
        // window's height: with positions 10, 20, 50, 90 and window 10 to 20, a cursor at 90 gives
        // 50 to 90.
        const int span = RowOf(mLastVisiblePos) - RowOf(mFirstVisiblePos);
        const int count = static_cast<int>(mSortedPositions.size());
        if (p > mLastVisiblePos) {
            mLastVisiblePos = p;
            mFirstVisiblePos = mSortedPositions[static_cast<size_t>(std::max(RowOf(p) - span, 0))];
        } else if (p < mFirstVisiblePos) {
            mFirstVisiblePos = p;
            mLastVisiblePos =
                mSortedPositions[static_cast<size_t>(std::min(RowOf(p) + span, count - 1))];
        }
        return;
    }
    size_t longest = 0;
    for (const std::vector<Node>& column : mColumns) {
        longest = std::max(longest, column.size());
    }
    // Training moves by position value, not row, looking two past the cursor: window 0 to 4,
    // cursor at 3 and a longest column of ten give cap 5, so 1 to 5. A cap below 4 makes the first
    // position negative, which RowOf answers with 0 unless a node has it.
    const int cap = std::min(p + 2, static_cast<int>(longest));
    if (cap >= mLastVisiblePos - 1) {
        mLastVisiblePos = cap;
        mFirstVisiblePos = cap - 4;
    } else {
        // The same upwards: window 3 to 7 with the cursor at 3 gives q = 1, so 1 to 5.
        const int q = std::max(p - 2, 0);
        if (q <= mFirstVisiblePos + 1) {
            mFirstVisiblePos = q;
            mLastVisiblePos = q + 4;
        }
    }
    // Keeps a neighbouring column in view where there is one: six columns, window 0 to 3 and
    // cursor 3 give target 4, so 1 to 4.
    const int target = std::min(static_cast<int>(mColumns.size()) - 1, mSelColumn + 1);
    if (mLastVisibleColumn < target) {
        mLastVisibleColumn = target;
        mFirstVisibleColumn = target - mVisibleColumns + 1;
    } else {
        const int t = std::max(mSelColumn - 1, 0);
        if (mFirstVisibleColumn > t) {
            mFirstVisibleColumn = t;
            mLastVisibleColumn = t + mVisibleColumns - 1;
        }
    }
}

float TocLayout::ColumnX(int column) const {
    if (mKind == Kind::Story) {
        // The right edge's own x is divided, not the area's width.
        return mArea.left + static_cast<float>(column + 1) * mArea.right /
                                static_cast<float>(mColumns.size() + 1);
    }
    if (column < mFirstVisibleColumn || column > mLastVisibleColumn) {
        return kHidden;
    }
    const float x = mArea.left + static_cast<float>(column - mFirstVisibleColumn) * mColumnSpacing;
    return x < mArea.left || x + kCellSize > mArea.right ? kHidden : x;
}

TocLayout::Point TocLayout::NodePosition(int column, int node) const {
    Point p;
    if (column < 0 || column >= static_cast<int>(mColumns.size()) || mContinueMode) {
        return p;
    }
    const std::vector<Node>& nodes = mColumns[static_cast<size_t>(column)];
    if (node < 0 || node >= static_cast<int>(nodes.size())) {
        return p;
    }
    // Returning here hides y as well; ColumnX would hide only x.
    if (mKind == Kind::Training && (column < mFirstVisibleColumn || column > mLastVisibleColumn)) {
        return p;
    }
    p.x = ColumnX(column);
    p.y = mArea.top + static_cast<float>(RowOf(nodes[static_cast<size_t>(node)].position) -
                                         RowOf(mFirstVisiblePos)) *
                          kRowSpacing;
    // The training grid clips to its area; the story grid only scrolls.
    if (mKind == Kind::Training && (p.y < mArea.top || p.y + kCellSize > mArea.bottom)) {
        p.y = kHidden;
    }
    return p;
}

TocLayout::Point TocLayout::IconPosition(int column) const {
    Point p;
    if (mKind != Kind::Training || column < 0 || column >= static_cast<int>(mColumns.size())) {
        return p;
    }
    p.x = ColumnX(column);
    if (p.x != kHidden) {
        p.y = mArea.top - 84.0f;
    }
    return p;
}

// Walks backwards, overwriting the best with each open node, so on reaching the cursor it holds
// the nearest open one after it. With none there, the walk runs on and ends with the first open
// node of the grid; a cursor outside the grid gets that one too. The outputs stay untouched on
// false.
bool TocLayout::NextToPlay(const std::vector<std::vector<Node>>& columns, int column, int node,
                           const std::function<bool(const Node&)>& completed, int* nextColumn,
                           int* nextNode) {
    int bestColumn = -1000;
    int bestNode = -1000;
    for (int c = static_cast<int>(columns.size()) - 1; c >= 0; --c) {
        const std::vector<Node>& nodes = columns[static_cast<size_t>(c)];
        for (int n = static_cast<int>(nodes.size()) - 1; n >= 0; --n) {
            if (c == column && n == node && bestColumn != -1000) {
                *nextColumn = bestColumn;
                *nextNode = bestNode;
                return true;
            }
            if (!completed(nodes[static_cast<size_t>(n)])) {
                bestColumn = c;
                bestNode = n;
            }
        }
    }
    if (bestColumn == -1000) {
        return false;
    }
    *nextColumn = bestColumn;
    *nextNode = bestNode;
    return true;
}

bool TocLayout::LeadingColumnsComplete(const std::vector<std::vector<Node>>& columns, int count,
                                       const std::function<bool(const Node&)>& completedFight) {
    // This test also guards the indexing below. A count of 0 gives true, and an empty column
    // passes.
    if (count < 0 || static_cast<int>(columns.size()) < count) {
        return false;
    }
    for (int c = 0; c < count; ++c) {
        for (const Node& node : columns[static_cast<size_t>(c)]) {
            if (!completedFight(node)) {
                return false;
            }
        }
    }
    return true;
}
