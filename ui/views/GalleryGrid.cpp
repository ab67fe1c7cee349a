/*
 * Filters the catalogue down to one main tag and moves a cursor over the result through a
 * three-row window. The selected position is derived from mTopRow and mSelectedSlot, so scrolling
 * changes the selection while the slot stays put. Prepare leaves the cursor alone, so a new list
 * needs ResetCursor or SelectPosition as well.
 */
#include "ui/views/GalleryGrid.h"

void GalleryGrid::Prepare(const std::vector<AssetInfo>& catalogue, const std::vector<TagInfo>& tags,
                          const std::string& mainTag) {
    mAssets.clear();
    const TagInfo* definition = nullptr;
    for (const TagInfo& tag : tags) {
        if (tag.mName == mainTag) {
            definition = &tag;
        }
    }
    if (definition != nullptr && !mainTag.empty()) {
        for (const AssetInfo& entry : catalogue) {
            if (!entry.Carries(mainTag)) {
                continue;
            }
            for (const std::string& sub : definition->mSubTags) {
                if (entry.Carries(sub)) {
                    // This is a copy, so changes to a grid entry do not reach the catalogue by
                    // themselves. Stopping at the first match keeps an entry with several sub tags
                    // from appearing twice.
                    mAssets.push_back(entry);
                    break;
                }
            }
        }
    }
    const int n = Size();
    // Rounds up to whole rows: 15 entries give 0, 16 to 20 give 1, 21 give 2. Without the first
    // case, 5 entries would give -1.
    mExtraRows = n < kVisibleCells ? 0 : (n - kVisibleCells + kColumns - 1) / kColumns;
}

int GalleryGrid::CellPosition(int cell, bool fromBelow) const {
    int position = -1;
    if (cell >= 1 && cell <= kVisibleCells) {
        position = (mTopRow - 1) * kColumns + cell - 1;
    } else if (cell > kVisibleCells && cell <= kVisibleCells + kSpareCells) {
        const int j = cell - kVisibleCells;
        if (fromBelow) {
            // With top row 1 the visible positions are 0 to 14, so j = 1 gives 5 + 9 + 1 = 15.
            position = mTopRow * kColumns + 9 + j;
        } else if (mTopRow > 1) {
            position = (mTopRow - 2) * kColumns + j - 1;
        }
    }
    return position >= 0 && position < Size() ? position : -1;
}

// Fills in toSlot for kMove only; a scroll keeps the slot and changes mTopRow.
GalleryGrid::CursorStep GalleryGrid::Cursor(int direction) {
    CursorStep result;
    const int s = mSelectedSlot;
    const int i = SelectedPosition();
    const int n = Size();
    result.fromSlot = s;
    const auto move = [&](int to, int rowChange) {
        result.step = Step::kMove;
        result.toSlot = to;
        mSelectedSlot = to;
        mCursorRow += rowChange;
    };
    switch (direction) {
        case 0:
            if (s % kColumns != kColumns - 1) {
                if (i + 1 < n) {
                    move(s + 1, 0);
                } else {
                    result.step = Step::kTitleOnly;
                }
            }
            break;
        case 4:
            if (s % kColumns != 0) {
                move(s - 1, 0);
            }
            break;
        case 6:
            if (s > kColumns - 1) {
                move(s - kColumns, -1);
            } else if (mTopRow > 1) {
                result.step = Step::kScrollUp;
                --mTopRow;
            }
            break;
        case 2:
            if (mCursorRow == 3) {
                if (mTopRow <= mExtraRows) {
                    result.step = Step::kScrollDown;
                    ++mTopRow;
                }
            } else if (i + kColumns < n) {
                move(s + kColumns, 1);
            } else {
                result.step = Step::kTitleOnly;
            }
            break;
        default:
            break;
    }
    return result;
}

// With 16 entries, scrolling down from slot 14 selects position 19, past the last one, 15; the
// slot becomes 16 - 1 - 5 = 10.
void GalleryGrid::ClampAfterScrollDown() {
    if (SelectedPosition() >= Size()) {
        mSelectedSlot = Size() - 1 - (mTopRow - 1) * kColumns;
    }
}

int GalleryGrid::TagNumber(std::map<int, std::string>* mainTags, const std::string& name) {
    for (int k = 0; k < static_cast<int>(mainTags->size()); ++k) {
        if ((*mainTags)[k] == name) {
            return k;
        }
    }
    return -1;
}

std::string GalleryGrid::NeighbourTag(std::map<int, std::string>* mainTags,
                                      const std::string& current, bool back) {
    const int k = TagNumber(mainTags, current);
    if (k < 0) {
        return std::string();
    }
    const int size = static_cast<int>(mainTags->size());
    const int next = back ? (k > 0 ? k - 1 : size - 1) : (k + 1 < size ? k + 1 : 0);
    return (*mainTags)[next];
}

void GalleryGrid::SelectPosition(int j) {
    mTopRow = 1;
    // Position 17 becomes slot 12 with top row 2 and cursor row 3; position 7 needs no scrolling.
    while (j > 14) {
        j -= kColumns;
        ++mTopRow;
    }
    mSelectedSlot = j;
    mCursorRow = j / kColumns + 1;
}

void GalleryGrid::ResetCursor() {
    mSelectedSlot = 0;
    mCursorRow = 1;
    mTopRow = 1;
}

float GalleryGrid::KnobY(float restY) const {
    // Avoids dividing by zero when everything fits. With 2 extra rows, top row 2 adds 1 / 2 * 440
    // = 220.
    if (mExtraRows <= 0) {
        return restY;
    }
    return restY + static_cast<float>(mTopRow - 1) / static_cast<float>(mExtraRows) * kKnobTravel;
}

const AssetInfo* GalleryGrid::Selected() const {
    // Null covers an empty grid and a slot past the last entry; the pointer goes stale once
    // Prepare refills mAssets.
    const int i = SelectedPosition();
    return i >= 0 && i < Size() ? &mAssets[i] : nullptr;
}

AssetInfo* GalleryGrid::Selected() {
    const int i = SelectedPosition();
    return i >= 0 && i < Size() ? &mAssets[i] : nullptr;
}
