#pragma once
// What the slot-op language asks of the fight object that owns a SlotValueHolder. The fight
// object implements it and registers itself with SlotValueHolder::SetOwner; a holder without an
// owner (a definition's or the AI controller's) answers 0 or false. Main thread only.

#include <cstdint>

class SlotValueHolder;

struct SlotPointF {
    float x = 0.0f;
    float y = 0.0f;
};

struct SlotPointI {
    int32_t x = 0;
    int32_t y = 0;
};

class SlotValueOwner {
public:
    // Offset of the named point of the current frame, facing applied.
    virtual SlotPointF GetThrowPtOffset(uint32_t pointHash) const = 0;
    // The named point of the current frame as stored.
    virtual SlotPointI GetFRMPtRawValue(uint32_t pointHash) const = 0;
    virtual int GetPaletteEntryValue(int entry, int channel) const = 0;
    virtual bool CurrentStateHasTag(uint32_t tag) const = 0;
    // Whether state number `state` of the owner's definition has the tag; false outside it.
    virtual bool SpriteStateHasTag(int state, uint32_t tag) const = 0;
    virtual int GetCurrentPaletteNumber() const = 0;
    virtual bool HasLastHitSlotOps() const = 0;
    // Drops the pending last-hit slot ops; true when there were any.
    virtual bool ClearLastHitSlotOps() = 0;
    virtual int GetPaletteFXCycleCount(int effect) const = 0;
    virtual bool IsAssistAndAttacking() const = 0;
    // The variable set of the fight object at index `link` of the fight's object storage; none
    // for an index that names no live object.
    virtual SlotValueHolder* GetLinkedHolder(int32_t link) const = 0;

protected:
    ~SlotValueOwner() = default;
};
