#pragma once
// The variable set all character logic works on: 172 float slots (a slot may hold a name hash's
// 32-bit pattern, never converted numerically) and 96 flags in three groups of 32, plus weak
// links to the holders that slot-op prefixes reach (leader, enemy, throw victim, attacker,
// parent) and to the definition holder whose slots are the defaults. The prefix links are fight
// object indices, resolved by the owner through the fight's object storage, so a copied holder
// (a savestate) never points into memory it does not own. Fight objects, character definitions
// and the AI controller each own one; the links are set by their owners. Slot numbers are fixed
// by the character files. The 9 global slots belong to the running fight (FightGlobals), shared
// by all holders and the AI scripts. A copy keeps the links and the owner, so a copied fight
// object points the copy's owner at itself. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "include_Z/Character/FightGlobals.h"

class SlotOpChain;
class SlotValueOwner;
struct SlotPointF;
struct SlotPointI;

class SlotValueHolder final {
public:
    static constexpr int kNumSlots = 172;
    static constexpr int kNumFlags = 96;
    static constexpr int kNumFlagGroups = 3;
    static constexpr int kNumGlobalSlots = FightGlobals::kNumGlobalSlots;
    // Slots 0..36 are read-only to running slot ops.
    static constexpr int kLastReadOnlySlot = 36;
    static constexpr int kSlotPlayerNum = 25;
    static constexpr int kSlotMyName = 47;
    static constexpr int kSlotPointName = 48;
    static constexpr int kSlotEnemyName = 50;
    static constexpr int kSlotAttackerName = 51;

    explicit SlotValueHolder(bool isFightObject);

    void ResetAllSlotValuesToZero();
    void ResetAllFlagsToZero();
    // g 0..2; other values do nothing.
    void ResetFlagGroupToZero(int g);
    // Copies every slot of the defaults holder; nothing without one.
    void ResetCurrentSlotsToDefaultValues();
    void CopyAllFlagsFrom(const SlotValueHolder& other);

    // Runs every operation of the chain in link order; null does nothing.
    void DoArithmeticOps(const SlotOpChain* chain);
    // True when every condition holds, stopping at the first false; null is false.
    bool AndAllBooleanOps(const SlotOpChain* chain);

    // Slots outside 0..171 read 0 and are never written. Inline: the fight step reads and
    // writes slots of every object many times a frame.
    float GetCurrentValueOf(int n) const {
        return static_cast<unsigned>(n) < static_cast<unsigned>(kNumSlots)
                   ? mSlots[static_cast<size_t>(n)]
                   : 0.0f;
    }
    void SetCurrentValueOf(int n, float v) {
        if (static_cast<unsigned>(n) < static_cast<unsigned>(kNumSlots)) {
            mSlots[static_cast<size_t>(n)] = v;
        }
    }
    float GetDefaultValueOf(int n) const;
    uint32_t GetAsHashCurrentValueOf(int n) const;
    uint32_t GetAsHashDefaultValueOf(int n) const;
    void SetAsHashCurrentValueOf(int n, uint32_t h);
    // Flags 0..95; others read false and are never written.
    bool GetCurrentValueOfFlag(int n) const;
    void SetCurrentValueOfFlag(int n, bool on);
    uint32_t GetFlagGroup(int g) const;
    void SetFlagGroup(int g, uint32_t bits);
    // Every slot and flag group at once, for digests that read them all each frame.
    const std::array<float, kNumSlots>& Slots() const { return mSlots; }
    const std::array<uint32_t, kNumFlagGroups>& FlagGroups() const { return mFlags; }

    // Queries forwarded to the owning fight object or the scene; 0 or false unless the holder
    // is a fight object's with an owner set.
    SlotPointF GetThrowVictimPt(const uint32_t* pointHash) const;
    SlotPointF GetGenericPtOffset(const uint32_t* pointHash) const;
    SlotPointI GetGenericPtRawValue(const uint32_t* pointHash) const;
    float GetColorByPaletteSlot(int entry, int channel) const;
    bool CurrentSpriteStateHasTag(uint32_t tag) const;
    bool SpriteStateHasTag(int state, uint32_t tag) const;
    int GetCurrentPaletteNumber() const;
    bool HasLastHitSlotOps() const;
    bool ClearLastHitSlotOps();
    int GetPaletteFXCycleCount(int effect) const;
    bool IsAnyAssistAttacking() const;
    bool DoesAnyAssistHaveTag(uint32_t tag) const;
    int GetNumCharactersOnMyTeam() const;

    bool IsFightObject() const { return mIsFightObject; }
    SlotValueOwner* GetOwner() const { return mOwner; }
    void SetOwner(SlotValueOwner* owner) { mOwner = owner; }

    // A fight object's index in the fight's object storage; kNoLink for none.
    using Link = int32_t;
    static constexpr Link kNoLink = -1;
    // The linked holders as the owner resolves them; none without an owner or a link.
    SlotValueHolder* GetLeader() const { return Resolve(mLeader); }
    SlotValueHolder* GetEnemy() const { return Resolve(mEnemy); }
    SlotValueHolder* GetThrowVictim() const { return Resolve(mThrowVictim); }
    SlotValueHolder* GetAttacker() const { return Resolve(mAttacker); }
    SlotValueHolder* GetParent() const { return Resolve(mParent); }
    const SlotValueHolder* GetDefaults() const { return mDefaults; }
    void SetLeader(Link l) { mLeader = l; }
    void SetEnemy(Link l) { mEnemy = l; }
    void SetThrowVictim(Link l) { mThrowVictim = l; }
    void SetAttacker(Link l) { mAttacker = l; }
    void SetParent(Link l) { mParent = l; }
    // The definition's own holder, whose slots are this holder's defaults.
    void SetDefaults(const SlotValueHolder* h) { mDefaults = h; }

private:
    // The side's team positions visited in order; true at the first member `test` accepts.
    template <typename Test>
    bool AnyTeamMember(Test test) const;
    SlotValueHolder* Resolve(Link l) const;

    std::array<float, kNumSlots> mSlots{};
    std::array<uint32_t, kNumFlagGroups> mFlags{};
    bool mIsFightObject;
    Link mLeader = kNoLink;
    Link mEnemy = kNoLink;
    Link mThrowVictim = kNoLink;
    Link mAttacker = kNoLink;
    Link mParent = kNoLink;
    const SlotValueHolder* mDefaults = nullptr;
    SlotValueOwner* mOwner = nullptr;
};
