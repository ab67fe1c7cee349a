/*
 * Ties the in-memory layout of an input's values to the network form at compile time, and holds
 * two comparisons on those values.
 */
#include "include_Z/Character/ZInputValues.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "morvane/poison_clock.h"

static_assert(std::is_trivially_copyable<ZInputValues>::value &&
                  std::is_standard_layout<ZInputValues>::value,
              "input histories copy and sum their values as bytes");
static_assert(sizeof(ZInputValues) == ZInputValues::kSerializedSize && sizeof(bool) == 1,
              "the values are the network form, with no padding");

void ZInputValues::CheckLayout() {
    static_assert(offsetof(ZInputValues, mButtons) == 3 &&
                      offsetof(ZInputValues, mChargeTime) == 3 + kNumButtons &&
                      offsetof(ZInputValues, mNotDir) == 5 + kNumButtons,
                  "the values lie in the network form's order");
}

// Looks only at the entries before kK. A button in state kPressed does not count as held.
bool ZInputValues::IsAnyButtonDown() const {
    return std::any_of(mButtons, mButtons + kK, [](uint8_t s) { return s == kHeld; });
}

bool ZInputValues::StrictEquals(const ZInputValues* other) const {
    // The test is one-sided: only this object's lazy directions widen it. With direction 2 and
    // lazy 1 and 3 here, an `other` at 3 matches, yet swapping the two may not. Charge time is
    // ignored.
    const bool dirMatches =
        other->mDir == mDir || other->mDir == mLazyDir1 || other->mDir == mLazyDir2;
    return dirMatches && other->mNotDir == mNotDir &&
           std::equal(std::begin(mButtons), std::end(mButtons), std::begin(other->mButtons));
}
