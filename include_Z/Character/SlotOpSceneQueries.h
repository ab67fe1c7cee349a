#pragma once
// The scene's answers to the slot-op language (team members, last life bars, the stage name).
// A seam of the system/Seam.h shape: Get() is never null; without an installation every query
// answers 0, false or none, as outside a fight. Main thread only.

#include <cstdint>

#include "system/Seam.h"

class SlotValueOwner;

class SlotOpSceneQueries {
public:
    // The fight object in team slot 0..5, or none.
    virtual SlotValueOwner* GetPlayerByNum(int slot) const;
    virtual int GetNumCharactersOnTeam(int team) const;
    // For team 1 or 2.
    virtual bool IsLastLifebarForTeam(int team) const;
    // 0 when no stage is chosen.
    virtual uint32_t GetCurrentWorldNameHash() const;

    // The installed answers, else those outside a fight.
    static SlotOpSceneQueries& Get();
    using Installation = Seam<SlotOpSceneQueries>::Installation;

protected:
    ~SlotOpSceneQueries() = default;
};
