#pragma once
// The scene's answers to the slot-op language (team members, last life bars, the stage name).
// The scene installs its implementation for its lifetime; without one every query answers 0,
// false or none, as outside a fight. Main thread only.

#include <cstdint>

class SlotValueOwner;

class SlotOpSceneQueries {
public:
    // The fight object in team slot 0..5, or none.
    virtual SlotValueOwner* GetPlayerByNum(int slot) const = 0;
    virtual int GetNumCharactersOnTeam(int team) const = 0;
    // For team 1 or 2.
    virtual bool IsLastLifebarForTeam(int team) const = 0;
    // 0 when no stage is chosen.
    virtual uint32_t GetCurrentWorldNameHash() const = 0;

    // `queries` stays owned by the caller, who installs null before destroying it.
    static void Install(SlotOpSceneQueries* queries);
    static SlotOpSceneQueries* Get();

protected:
    ~SlotOpSceneQueries() = default;
};
