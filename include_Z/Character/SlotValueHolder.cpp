/*
 * Keeps the slots and flags that slot operations work on, and answers the questions those
 * operations ask about the fight. The chain runners pass this holder to one operation after
 * another. Questions about sprites and palettes go to the owner, while team questions take the
 * side from the player-number slot and go to the scene. Links to other holders are plain indices
 * here, turned into pointers by the owner at each call. A slot may hold a number or raw hash bits,
 * so the hash accessors copy bytes and never convert.
 */
#include "include_Z/Character/SlotValueHolder.h"

#include <cstring>

#include "include_Z/Character/SlotInt.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotOpSceneQueries.h"
#include "include_Z/Character/SlotValueOwner.h"

#include "morvane/poison_clock.h"

namespace {

bool IsSlot(int n) {
    return n >= 0 && n < SlotValueHolder::kNumSlots;
}

// Side 0 or 1 from a PLAYERNUM value of 1 or 2; -1 for anything else.
int SideOf(float playerNum) {
    const int32_t n = SlotToInt(playerNum);
    return (n == 1 || n == 2) ? n - 1 : -1;
}

// Copies the bytes because a cast would convert the number: 1.0f gives 0x3F800000 here, not 1.
uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

SlotValueHolder::SlotValueHolder(bool isFightObject) : mIsFightObject(isFightObject) {}

void SlotValueHolder::ResetAllSlotValuesToZero() {
    mSlots.fill(0.0f);
}

void SlotValueHolder::ResetAllFlagsToZero() {
    mFlags.fill(0u);
}

void SlotValueHolder::ResetFlagGroupToZero(int g) {
    if (g >= 0 && g < kNumFlagGroups) {
        mFlags[g] = 0u;
    }
}

// Replaces the slots alone; flags, links and the owner stay as they are.
void SlotValueHolder::ResetCurrentSlotsToDefaultValues() {
    if (mDefaults != nullptr) {
        mSlots = mDefaults->mSlots;
    }
}

void SlotValueHolder::CopyAllFlagsFrom(const SlotValueHolder& other) {
    mFlags = other.mFlags;
}

// All operations act on this same holder, so a later one sees what an earlier one wrote: two
// operations that each add 1 to a slot raise it by 2.
void SlotValueHolder::DoArithmeticOps(const SlotOpChain* chain) {
    for (const SlotOpChain* op = chain; op != nullptr; op = op->GetNext()) {
        op->DoOperation(this);
    }
}

bool SlotValueHolder::AndAllBooleanOps(const SlotOpChain* chain) {
    // A missing chain counts as not met, so a caller for whom no chain means no condition has to
    // test for null first.
    if (chain == nullptr) {
        return false;
    }
    for (const SlotOpChain* op = chain; op != nullptr; op = op->GetNext()) {
        if (!op->GetValueFor(this)) {
            return false;
        }
    }
    return true;
}

float SlotValueHolder::GetDefaultValueOf(int n) const {
    return mDefaults != nullptr ? mDefaults->GetCurrentValueOf(n) : 0.0f;
}

uint32_t SlotValueHolder::GetAsHashCurrentValueOf(int n) const {
    return IsSlot(n) ? BitsOf(mSlots[n]) : 0u;
}

uint32_t SlotValueHolder::GetAsHashDefaultValueOf(int n) const {
    return mDefaults != nullptr ? mDefaults->GetAsHashCurrentValueOf(n) : 0u;
}

// The stored pattern may be a meaningless float or even a NaN, so read it back with the hash
// getter, not as a number.
void SlotValueHolder::SetAsHashCurrentValueOf(int n, uint32_t h) {
    if (IsSlot(n)) {
        std::memcpy(&mSlots[n], &h, sizeof h);
    }
}

bool SlotValueHolder::GetCurrentValueOfFlag(int n) const {
    if (n < 0 || n >= kNumFlags) {
        return false;
    }
    // Flag 37 is bit 5 of group 1: 37 / 32 = 1 and 37 % 32 = 5.
    return (mFlags[n / 32] >> (n % 32)) & 1u;
}

void SlotValueHolder::SetCurrentValueOfFlag(int n, bool on) {
    if (n < 0 || n >= kNumFlags) {
        return;
    }
    // The 1 is unsigned so that flags 31, 63 and 95 can reach the top bit of their group.
    const uint32_t bit = 1u << (n % 32);
    if (on) {
        mFlags[n / 32] |= bit;
    } else {
        mFlags[n / 32] &= ~bit;
    }
}

uint32_t SlotValueHolder::GetFlagGroup(int g) const {
    return (g >= 0 && g < kNumFlagGroups) ? mFlags[g] : 0u;
}

void SlotValueHolder::SetFlagGroup(int g, uint32_t bits) {
    if (g >= 0 && g < kNumFlagGroups) {
        mFlags[g] = bits;
    }
}

// The result can be null even with a link set, when the index no longer names a live object, so
// callers test it each time.
SlotValueHolder* SlotValueHolder::Resolve(Link l) const {
    return (mOwner != nullptr && l != kNoLink) ? mOwner->GetLinkedHolder(l) : nullptr;
}

SlotPointF SlotValueHolder::GetThrowVictimPt(const uint32_t* pointHash) const {
    const SlotValueHolder* victim = GetThrowVictim();
    if (!mIsFightObject || mOwner == nullptr || pointHash == nullptr || victim == nullptr ||
        victim->mOwner == nullptr) {
        return SlotPointF{};
    }
    // The victim's owner is asked, so the point comes from the victim's current frame and not from
    // this object's.
    return victim->mOwner->GetThrowPtOffset(*pointHash);
}

SlotPointF SlotValueHolder::GetGenericPtOffset(const uint32_t* pointHash) const {
    if (!mIsFightObject || mOwner == nullptr || pointHash == nullptr) {
        return SlotPointF{};
    }
    return mOwner->GetThrowPtOffset(*pointHash);
}

SlotPointI SlotValueHolder::GetGenericPtRawValue(const uint32_t* pointHash) const {
    if (!mIsFightObject || mOwner == nullptr || pointHash == nullptr) {
        return SlotPointI{};
    }
    return mOwner->GetFRMPtRawValue(*pointHash);
}

float SlotValueHolder::GetColorByPaletteSlot(int entry, int channel) const {
    if (!mIsFightObject || mOwner == nullptr) {
        return 0.0f;
    }
    // Only the low byte is kept, so the result lies in 0..255: 0x1FF would give 255.
    return static_cast<float>(mOwner->GetPaletteEntryValue(entry, channel) & 0xFF);
}

bool SlotValueHolder::CurrentSpriteStateHasTag(uint32_t tag) const {
    return mIsFightObject && mOwner != nullptr && mOwner->CurrentStateHasTag(tag);
}

bool SlotValueHolder::SpriteStateHasTag(int state, uint32_t tag) const {
    return mIsFightObject && mOwner != nullptr && mOwner->SpriteStateHasTag(state, tag);
}

int SlotValueHolder::GetCurrentPaletteNumber() const {
    return (mIsFightObject && mOwner != nullptr) ? mOwner->GetCurrentPaletteNumber() : 0;
}

bool SlotValueHolder::HasLastHitSlotOps() const {
    return mIsFightObject && mOwner != nullptr && mOwner->HasLastHitSlotOps();
}

bool SlotValueHolder::ClearLastHitSlotOps() {
    return mIsFightObject && mOwner != nullptr && mOwner->ClearLastHitSlotOps();
}

int SlotValueHolder::GetPaletteFXCycleCount(int effect) const {
    return (mIsFightObject && mOwner != nullptr) ? mOwner->GetPaletteFXCycleCount(effect) : 0;
}

template <typename Test>
bool SlotValueHolder::AnyTeamMember(Test test) const {
    if (!mIsFightObject || mOwner == nullptr) {
        return false;
    }
    const int side = SideOf(mSlots[kSlotPlayerNum]);
    // Without this return a side of -1 would ask the scene for slots -3 to -1.
    if (side < 0) {
        return false;
    }
    const SlotOpSceneQueries& scene = SlotOpSceneQueries::Get();
    for (int position = 0; position < 3; ++position) {
        // Side 0 covers scene slots 0 to 2 and side 1 covers 3 to 5. The object that asks is not
        // skipped, so it can satisfy the test itself.
        const SlotValueOwner* member = scene.GetPlayerByNum(side * 3 + position);
        if (member != nullptr && test(*member)) {
            return true;
        }
    }
    return false;
}

bool SlotValueHolder::IsAnyAssistAttacking() const {
    return AnyTeamMember([](const SlotValueOwner& m) { return m.IsAssistAndAttacking(); });
}

bool SlotValueHolder::DoesAnyAssistHaveTag(uint32_t tag) const {
    return AnyTeamMember([tag](const SlotValueOwner& m) { return m.CurrentStateHasTag(tag); });
}

int SlotValueHolder::GetNumCharactersOnMyTeam() const {
    if (!mIsFightObject || mOwner == nullptr) {
        return 0;
    }
    return SlotOpSceneQueries::Get().GetNumCharactersOnTeam(SideOf(mSlots[kSlotPlayerNum]));
}
