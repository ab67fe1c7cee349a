#pragma once
// The grid of a table of contents, without a window or UI runtime: one column per timeline with
// shown nodes (ordered by the timeline's row index, ties in arrival order), one row per distinct
// timeline position, 64 x 64 node cells 80 units apart, a row window that follows the cursor
// and, for the training screen, a window of at most four columns and icons 84 units above the
// area. Positions are in view units; -1000 hides a cell. Also the search for the next node to
// play when a run goes on, and the trials' completed-columns test. Pure; main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "include_Z/Modes/StoryModeHelper.h"

class TocLayout final {
public:
    enum class Kind { Story, Training };
    using Node = StoryModeHelper::nodeIdentifier;
    struct Area {
        float top = 0, bottom = 0, left = 0, right = 0;
    };
    struct Point {
        float x = -1000, y = -1000;
    };
    static constexpr float kRowSpacing = 80.0f;
    static constexpr float kCellSize = 64.0f;
    static constexpr float kHidden = -1000.0f;
    static constexpr int kMaxVisibleColumns = 4;

    explicit TocLayout(Kind kind) : mKind(kind) {}

    // Builds the grid from the shown nodes grouped by timeline (as the helper lists them);
    // `rowIndex` answers a timeline's row index. False (nothing changed) for no nodes.
    bool Build(const std::vector<Node>& shown,
               const std::function<int(const std::string&)>& rowIndex, const Area& area);
    void SetContinueMode(bool on) { mContinueMode = on; }

    const std::vector<std::vector<Node>>& Columns() const { return mColumns; }
    int RowOf(int32_t position) const;
    int FirstVisiblePos() const { return mFirstVisiblePos; }
    int LastVisiblePos() const { return mLastVisiblePos; }
    int FirstVisibleColumn() const { return mFirstVisibleColumn; }
    int LastVisibleColumn() const { return mLastVisibleColumn; }

    // The cursor; moving it moves the windows so that its node is inside.
    void SetCursor(int column, int node);
    int CursorColumn() const { return mSelColumn; }
    int CursorNode() const { return mSelNode; }
    const Node* CursorNodeId() const;

    Point NodePosition(int column, int node) const;
    // Training only: the column's icon.
    Point IconPosition(int column) const;

    // The next node to play after the cursor's one: the first node after it, in column order
    // and node order within a column, that is not completed; else the first such node from the
    // start (the cursor's own included). False when every node is completed.
    static bool NextToPlay(const std::vector<std::vector<Node>>& columns, int column, int node,
                           const std::function<bool(const Node&)>& completed, int* nextColumn,
                           int* nextNode);

    // The trials' all-columns achievement asks for this many columns from the left.
    static constexpr int kTrialColumnsForAchievement = 14;
    // Whether each of the first `count` columns is complete: all its nodes are fights or (old)
    // scenes that `completed` says are done, so a column holding any other node type never is.
    // False with fewer columns; columns past `count` are not looked at.
    static bool LeadingColumnsComplete(const std::vector<std::vector<Node>>& columns, int count,
                                       const std::function<bool(const Node&)>& completedFight);

private:
    void CalcOffsets(const std::vector<Node>& shown);
    void Reposition();
    float ColumnX(int column) const;

    Kind mKind;
    Area mArea;
    float mColumnSpacing = 0;
    std::vector<std::vector<Node>> mColumns;
    std::vector<int32_t> mSortedPositions;
    std::map<int32_t, int> mRowOfPosition;
    int mFirstVisiblePos = 0;
    int mLastVisiblePos = 0;
    int mFirstVisibleColumn = 0;
    int mLastVisibleColumn = 3;
    int mVisibleColumns = 0;
    int mSelColumn = 0;
    int mSelNode = 0;
    bool mContinueMode = false;
};
