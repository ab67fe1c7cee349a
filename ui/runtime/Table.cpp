/*
 * Stacks rows vertically, scrolls them by dragging and draws those that fit. Each row is held
 * twice, as a child control and in mRows, which gives the stacking order; AddRow and RemoveRow
 * keep the two in step. Scroll state is nothing but the rows' own positions: OnPointsDown stores
 * the starting point, OnPointsMove shifts all rows by the limited difference, and Draw picks rows
 * by where they now stand.
 */
#include "ui/runtime/Table.h"

#include "ui/runtime/Row.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Table::Table(Scene* scene, Control* parent, const TableData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {}

Table::Table() : Control(nullptr, nullptr, nullptr), mScrollingEnabled(false) {
    TableData* record = support::NewRecord<TableData>(kTagTable);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
}

Table::~Table() {
    // Rows the view already destroyed as children are no longer among them.
    for (Row* row : Array<Row*>(mRows)) {
        // Compares pointers without touching the row, which may already have been destroyed.
        if (mControls.IndexOf(row) < 0) {
            continue;
        }
        // Detached before deletion, so the table's child list does not keep a pointer to a dead
        // row.
        RemoveControl(row);
        if (MemoryManager::isValid(row)) {
            DodovDelete(row);
        }
    }
    mRows.Release();
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
}

TableData* Table::Record() const {
    return reinterpret_cast<TableData*>(mData);
}

// Places the row below the last one's current bottom, so a row added after scrolling joins the
// shifted stack. With spacing 4 and rows 20 high, the first lands at y 4 and the second at 28. The
// row takes the table's width and keeps its own height.
int Table::AddRow(Row* row) {
    if (row == nullptr) {
        return RESULT_NULL_ARGUMENT;
    }
    if (mData == nullptr) {
        return RESULT_FAILED;
    }
    float y = 0.0f;
    if (!mRows.Empty()) {
        const Row* last = mRows[mRows.Count() - 1];
        y = last->GetPosition().y + last->GetSize().y;
    }
    AddControl(row);
    mRows.Add(row);
    row->SetSize({GetSize().x, row->GetSize().y});
    row->SetPosition({0.0f, static_cast<float>(Record()->rowSpacing) + y});
    return RESULT_OK;
}

// Detaches the row without deleting it. A caller that wants to keep or destroy it must fetch it
// with GetRow first.
int Table::RemoveRow(unsigned index) {
    if (index >= mRows.Count()) {
        return RESULT_OUT_OF_RANGE;
    }
    Row* row = mRows[index];
    const float height = row->GetSize().y;
    RemoveControl(row);
    mRows.RemoveAt(index);
    for (uint32_t i = index; i < mRows.Count(); ++i) {
        const VectorMath::Vector2& at = mRows[i]->GetPosition();
        mRows[i]->SetPosition({at.x, at.y - height});
    }
    return RESULT_OK;
}

Row* Table::GetRow(unsigned index) const {
    return index < mRows.Count() ? mRows[index] : nullptr;
}

int Table::EnableScrolling(bool enable) {
    mScrollingEnabled = enable;
    return RESULT_OK;
}

Control* Table::Clone() {
    Table* copy = DodovNew<Table>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(TableData));
        copy->mData->dataSize = sizeof(TableData);
    }
    support::AttachClone(this, copy);
    copy->mScrollingEnabled = mScrollingEnabled;
    // AddRow lays the copied rows out afresh, so the source's scroll offset is not carried over.
    for (Row* row : Array<Row*>(mRows)) {
        Row* rowCopy = dynamic_cast<Row*>(row->Clone());
        if (rowCopy != nullptr) {
            copy->AddRow(rowCopy);
        }
    }
    return copy;
}

bool Table::OnPointsDown(Point* points, int count) {
    if (!mTouchEnabled || count <= 0) {
        return false;
    }
    mLastPoint = points[0];
    return true;
}

bool Table::OnPointsMove(Point* points, int count) {
    if (!mTouchEnabled || count <= 0) {
        return false;
    }
    if (mScrollingEnabled && !mRows.Empty()) {
        float dy = points[0].y - mLastPoint.y;
        const float firstY = mRows[0]->GetPosition().y;
        const Row* last = mRows[mRows.Count() - 1];
        const float lastBottom = last->GetPosition().y + last->GetSize().y;
        const float height = GetSize().y;
        // Limits the drag so that the first row stops at the top edge and the last at the bottom
        // edge. With the first row at -30, the last bottom at 170 and height 100, a drag of -100
        // is cut to -70.
        if (firstY + dy > 0.0f) {
            dy = -firstY;
        } else if (lastBottom + dy < height) {
            dy = height - lastBottom;
            // Rows shorter than the table would be pushed down by the bottom limit. Filling 0 to
            // 60 of 100, a drag of -5 first becomes 40 and is then dropped to 0.
            if (firstY + dy > 0.0f) {
                dy = 0.0f;
            }
        }
        for (Row* row : mRows) {
            const VectorMath::Vector2& at = row->GetPosition();
            row->SetPosition({at.x, at.y + dy});
        }
    }
    // Updated even when nothing scrolled, so the next move measures only its own step.
    mLastPoint = points[0];
    return true;
}

bool Table::OnPointsUp(Point*, int) {
    return false;
}

void Table::Draw(Graphics* graphics) {
    const VectorMath::Vector2& size = GetSize();
    if (!mEnabled || size.x == 0.0f || size.y == 0.0f) {
        return;
    }
    graphics->PushMatrix(GetTransform());
    for (Row* row : Array<Row*>(mRows)) {
        const float top = row->GetPosition().y;
        // Rows are not clipped, so one that crosses an edge is left out whole: in a table 100
        // high, a row 20 high at y 90 would end at 110 and is skipped.
        if (top >= 0.0f && top + row->GetSize().y <= size.y) {
            row->Draw(graphics);
        }
    }
    graphics->PopMatrix();
}

}  // namespace Dodov
