/*
 * Stands in for the fight objects and the scene that slot-op code asks questions of. FakeSlotOwner
 * answers from public fields a test sets beforehand, or from simple formulas on the arguments.
 * LinkedHolders builds a group of holders with one owner each, and all owners look up links in one
 * shared table. FakeScene finds players by slot and answers the team and world queries.
 */
#pragma once
// A scripted fight object and scene for the holder queries of the slot-op language.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "include_Z/Character/SlotOpSceneQueries.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SlotValueOwner.h"

class FakeSlotOwner final : public SlotValueOwner {
public:
    SlotPointF GetThrowPtOffset(uint32_t pointHash) const override {
        return pointHash == mPointHash ? mPoint : SlotPointF{};
    }
    SlotPointI GetFRMPtRawValue(uint32_t pointHash) const override {
        return pointHash == mPointHash ? mRawPoint : SlotPointI{};
    }
    int GetPaletteEntryValue(int entry, int channel) const override {
        // Encodes both arguments in the answer, so a test can tell which were passed: entry 3,
        // channel 2 gives 3002.
        return entry * 1000 + channel;
    }
    bool CurrentStateHasTag(uint32_t tag) const override { return mCurrentTags.count(tag) != 0; }
    bool SpriteStateHasTag(int state, uint32_t tag) const override {
        return mStateTags.count({state, tag}) != 0;
    }
    int GetCurrentPaletteNumber() const override { return mPalette; }
    bool HasLastHitSlotOps() const override { return mLastHitOps; }
    // Returns whether there was something to clear, so a second call in a row returns false.
    bool ClearLastHitSlotOps() override {
        const bool had = mLastHitOps;
        mLastHitOps = false;
        return had;
    }
    int GetPaletteFXCycleCount(int effect) const override { return effect * 2; }
    bool IsAssistAndAttacking() const override { return mAssistAttacking; }
    SlotValueHolder* GetLinkedHolder(int32_t link) const override {
        if (mLinks == nullptr) {
            return nullptr;
        }
        auto it = mLinks->find(link);
        return it != mLinks->end() ? it->second : nullptr;
    }

    uint32_t mPointHash = 0;
    SlotPointF mPoint;
    SlotPointI mRawPoint;
    std::set<uint32_t> mCurrentTags;
    std::set<std::pair<int, uint32_t>> mStateTags;
    int mPalette = 0;
    bool mLastHitOps = false;
    bool mAssistAttacking = false;
    // The fight's objects by index, shared by the owners of one test.
    const std::map<int32_t, SlotValueHolder*>* mLinks = nullptr;
};

// Holders that name one another by index, each with an owner resolving through one table, as
// fight objects do through the fight's object storage.
class LinkedHolders final {
public:
    LinkedHolders(int count, bool fightObjects) : mOwners(static_cast<size_t>(count)) {
        // The table below keeps addresses of the elements. Reserving up front and adding every
        // holder before the second loop keeps the vector from moving them.
        mHolders.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            mHolders.emplace_back(fightObjects);
        }
        for (int i = 0; i < count; ++i) {
            mTable[i] = &mHolders[static_cast<size_t>(i)];
            mOwners[static_cast<size_t>(i)].mLinks = &mTable;
            mHolders[static_cast<size_t>(i)].SetOwner(&mOwners[static_cast<size_t>(i)]);
        }
    }
    SlotValueHolder& operator[](int i) { return mHolders[static_cast<size_t>(i)]; }
    FakeSlotOwner& Owner(int i) { return mOwners[static_cast<size_t>(i)]; }

private:
    // Members are destroyed in reverse order, so the holders go first, while their owners and the
    // table still exist. Keep this order.
    std::map<int32_t, SlotValueHolder*> mTable;
    std::vector<FakeSlotOwner> mOwners;
    std::vector<SlotValueHolder> mHolders;
};

// Installs itself for its lifetime.
class FakeScene final : public SlotOpSceneQueries {
public:
    FakeScene() = default;
    FakeScene(const FakeScene&) = delete;
    FakeScene& operator=(const FakeScene&) = delete;

    SlotValueOwner* GetPlayerByNum(int slot) const override {
        // Counts every lookup, found or not, so a test can check how often the scene was asked.
        // The counter is mutable because the query is const.
        ++mPlayerQueries;
        auto it = mPlayers.find(slot);
        return it != mPlayers.end() ? it->second : nullptr;
    }
    int GetNumCharactersOnTeam(int team) const override {
        // Only teams 0 and 1 index the array; other numbers give 0.
        return (team == 0 || team == 1) ? mTeamSizes[team] : 0;
    }
    bool IsLastLifebarForTeam(int team) const override { return team == mLastLifebarTeam; }
    uint32_t GetCurrentWorldNameHash() const override { return mWorldHash; }

    std::map<int, SlotValueOwner*> mPlayers;
    int mTeamSizes[2] = {0, 0};
    // With this default, team 0 counts as being on its last lifebar until a test sets another
    // value.
    int mLastLifebarTeam = 0;
    uint32_t mWorldHash = 0;
    mutable int mPlayerQueries = 0;

private:
    // Declared last, so it is set up after the fields the queries read and ends before they are
    // destroyed.
    Installation mInstallation{this};
};
