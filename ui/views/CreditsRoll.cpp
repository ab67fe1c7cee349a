/*
 * Moves a window of two slots over the page list and numbers the entries of a page. With three
 * pages, four calls to Scroll return {1, 2}, {2}, {} and {}, and the last three retire pages 0, 1
 * and 2. Slot 1 keeps its page after the fourth call until ClearSlot empties it.
 */
#include "ui/views/CreditsRoll.h"

#include <utility>

std::vector<int> CreditsRoll::Scroll() {
    std::vector<int> laidOut;
    const int count = static_cast<int>(mPages->size());
    if (mSlots[1] != kEmpty) {
        mRetired.push_back(mSlots[1]);
    }
    if (mNextPage >= count) {
        mSlots[2] = kEmpty;
        return laidOut;
    }
    if (mNextPage == 0) {
        mSlots[1] = 0;
        laidOut.push_back(1);
    } else {
        // The page keeps the clones it was given in slot 2.
        mSlots[1] = mSlots[2];
    }
    ++mNextPage;
    if (mNextPage >= count) {
        mSlots[2] = kEmpty;
    } else {
        mSlots[2] = mNextPage;
        laidOut.push_back(2);
    }
    return laidOut;
}

std::vector<int> CreditsRoll::TakeRetired() {
    return std::exchange(mRetired, {});
}

std::vector<int> CreditsRoll::SlotNumbers(const CreditsPage& page) {
    std::vector<int> numbers(page.mEntries.size(), 0);
    if (page.mEntries.empty() || page.mCapacity == 0) {
        return numbers;
    }
    // The last number used up. A blank entry uses one without getting it and a header uses two, so
    // header, credit, blank, credit on a page of 18 gives 1, 3, 0, 5.
    int counter = 0;
    for (size_t i = 0; i < page.mEntries.size(); ++i) {
        int slot = counter + 1;
        const CreditData& entry = page.mEntries[i];
        if (entry.mKind != CreditData::kBlank) {
            numbers[i] = slot;
        }
        if (entry.mKind == CreditData::kHeader) {
            if (slot == page.mCapacity) {
                break;
            }
            slot = counter + 2;
        }
        if (static_cast<int>(i) + 1 == page.mCapacity) {
            break;
        }
        counter = slot;
    }
    return numbers;
}
