#pragma once
// A vertical list of rows that scrolls by dragging. Rows sit one under another, each with the
// record's spacing above it; only rows wholly inside the table are drawn.

#include <cstdint>

#include "ui/runtime/Array.h"
#include "ui/runtime/Control.h"

namespace Dodov {

class Row;
struct TableData;

class Table final : public Control {
public:
    Table(Scene* scene, Control* parent, const TableData* data);
    // A table with a record of its own and scrolling off.
    Table();
    ~Table() override;

    // 17 for null, 2 without record.
    int AddRow(Row* row);
    // 16 past the end; the row is detached, not destroyed.
    int RemoveRow(unsigned index);
    unsigned GetNumRows() const { return mRows.Count(); }
    Row* GetRow(unsigned index) const;
    int EnableScrolling(bool enable);

    Control* Clone() override;
    bool OnPointsDown(Point* points, int count) override;
    bool OnPointsUp(Point* points, int count) override;
    bool OnPointsMove(Point* points, int count) override;
    void Draw(Graphics* graphics) override;

private:
    TableData* Record() const;

    Array<Row*> mRows;
    Point mLastPoint = {0.0f, 0.0f};
    bool mScrollingEnabled = true;
};

}  // namespace Dodov
