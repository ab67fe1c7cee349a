#pragma once
// The credits' page bookkeeping without the UI: which pages hold the three render slots as the
// scroll moves on by one page a cycle (slot 1 the current page, slot 2 the next, slot 0 never
// filled), which pages retire, and on which slot marker ("Slot1", "Slot2", ...) of its page each
// entry sits. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "ui/views/CreditsRecords.h"

class CreditsRoll final {
public:
    static constexpr int kEmpty = -1;

    explicit CreditsRoll(std::vector<CreditsPage>* pages) : mPages(pages) {}

    // Advances by one page; returns the slots whose page is new there and must be laid out.
    std::vector<int> Scroll();
    // Index of the page in a render slot, kEmpty when none.
    int SlotPage(int slot) const { return mSlots[slot]; }
    void ClearSlot(int slot) { mSlots[slot] = kEmpty; }
    int NextPage() const { return mNextPage; }
    bool AtEnd() const { return mNextPage >= static_cast<int>(mPages->size()); }
    // Pages that left slot 1 and whose clones are still to go; taking empties the list.
    std::vector<int> TakeRetired();

    // Slot numbers of a page's entries (0: the entry gets no clone, being blank or beyond the
    // point where the page's last slot was reached); a header takes two numbers.
    static std::vector<int> SlotNumbers(const CreditsPage& page);

private:
    std::vector<CreditsPage>* mPages;
    std::array<int, 3> mSlots{{kEmpty, kEmpty, kEmpty}};
    int mNextPage = 0;
    std::vector<int> mRetired;
};
