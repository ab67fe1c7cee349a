/*
 * Compares two states of a fight and records each difference it finds as text. The storage
 * comparison walks the elements in pairs and hands each pair to the object comparison, which hands
 * the variable sets to the slot comparison; Report puts the prefix set by the storage walk in
 * front of every text. Differences pile up over calls until Clear, so the slot, object and storage
 * comparisons judge their result by whether the list grew while they ran.
 */
#include "include_Z/Fighter/SavestateComparator.h"

#include <algorithm>
#include <cstring>

#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "include_Z/Fighter/ZSpriteSavestateFields.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

void SavestateComparator::Report(const std::string& what) {
    mDifferences.push_back(mPrefix + what);
    ZOutputFunc("Savestate mismatch: %s\n", mDifferences.back().c_str());
}

bool SavestateComparator::Compare(const SlotValueHolder& a, const SlotValueHolder& b) {
    const size_t before = mDifferences.size();
    for (int n = 0; n < SlotValueHolder::kNumSlots; ++n) {
        // The test uses the hash form while the report prints decimals, so two slots can differ
        // and still read alike: 1.0 and 1.0000001 both print as 1.000000.
        if (a.GetAsHashCurrentValueOf(n) != b.GetAsHashCurrentValueOf(n)) {
            Report("slot " + std::to_string(n) + ": " + std::to_string(a.GetCurrentValueOf(n)) +
                   " vs " + std::to_string(b.GetCurrentValueOf(n)));
        }
    }
    for (int g = 0; g < SlotValueHolder::kNumFlagGroups; ++g) {
        if (a.GetFlagGroup(g) != b.GetFlagGroup(g)) {
            Report("flag group " + std::to_string(g) + ": " + std::to_string(a.GetFlagGroup(g)) +
                   " vs " + std::to_string(b.GetFlagGroup(g)));
        }
    }
    if (a.GetDefaults() != b.GetDefaults()) {
        Report("defaults");
    }
    return mDifferences.size() == before;
}

bool SavestateComparator::Compare(const ZSprite& a, const ZSprite& b) {
    const size_t before = mDifferences.size();
    if (a.mIndex != b.mIndex) {
        Report("mIndex");
    }
    // The variable set is compared slot by slot, so that a difference names its slot.
    Compare(a.mSlots, b.mSlots);
    SavestateImageWriter imageA, imageB;
    VisitSavestateFields(a, imageA);
    VisitSavestateFields(b, imageB);
    // Both images come from the same list, so their fields pair up in order.
    for (size_t i = 0; i < imageA.fields.size() && i < imageB.fields.size(); ++i) {
        const SavestateImageWriter::Field& fa = imageA.fields[i];
        const SavestateImageWriter::Field& fb = imageB.fields[i];
        // The slots were already reported one by one above, so their raw bytes would only add a
        // second, vaguer line.
        if (std::strcmp(fa.name, "mSlots") == 0) {
            continue;
        }
        // The sizes are tested first, so memcmp never runs over a length that only one of the
        // fields has.
        if (fa.size != fb.size || std::memcmp(imageA.bytes.data() + fa.offset,
                                              imageB.bytes.data() + fb.offset, fa.size) != 0) {
            Report(fa.name);
        }
    }
    return mDifferences.size() == before;
}

bool SavestateComparator::Compare(const ZSpriteListManager& a, const ZSpriteListManager& b) {
    const size_t before = mDifferences.size();
    if (a.size() != b.size()) {
        Report("element count: " + std::to_string(a.size()) + " vs " + std::to_string(b.size()));
    }
    if (a.mNextGUID != b.mNextGUID) {
        Report("id counter");
    }
    // With 5 and 3 elements, the count is reported above and only elements 0 to 2 are compared, so
    // neither list is read past its end.
    const unsigned n = std::min(a.size(), b.size());
    for (unsigned i = 0; i < n; ++i) {
        mPrefix = "element " + std::to_string(i) + ": ";
        Compare(a[i], b[i]);
    }
    // Without this, a later comparison of single objects or variable sets would still name the
    // last element.
    mPrefix.clear();
    return mDifferences.size() == before;
}

bool SavestateComparator::CompareSavestates(const uint8_t* a, int sizeA, const uint8_t* b,
                                            int sizeB) {
    const bool valid =
        sizeA >= 0 && sizeB >= 0 && (a != nullptr || sizeA == 0) && (b != nullptr || sizeB == 0);
    // Two equal negative sizes also end here, because the validity test does not depend on the
    // sizes matching.
    if (!valid || sizeA != sizeB) {
        Report("block size: " + std::to_string(sizeA) + " vs " + std::to_string(sizeB));
        return false;
    }
    const int lengthA = sizeA;
    for (int i = 0; i < lengthA; ++i) {
        if (a[i] != b[i]) {
            Report("first differing byte at offset " + std::to_string(i));
            return false;
        }
    }
    return true;
}
