#pragma once
// What the sound layer asks of the fight objects and the scene above it: resolving a fighter
// reference, a fighter's x, slots, definition and links, its sound-event handler, the camera's
// view and the sound tables a savestate walks. A seam of the system/Seam.h shape: the scene
// installs its answers for its lifetime; without them no fighter resolves, no scene exists (the
// per-frame step does nothing) and savestates carry no chooser state. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "system/Seam.h"

class SlotValueHolder;
class SoundTable;
class SpriteData;
class ZSprite;

// A weak reference to a fight object, as the fighters' handle holds it: list index, object id and
// definition. Plain value; the hooks tell whether it still names a live fighter.
struct SoundSpriteRef {
    int32_t mIndex = -1;
    uint32_t mGUID = 0;
    const SpriteData* mData = nullptr;

    bool IsEmpty() const { return mIndex < 0 && mGUID == 0 && mData == nullptr; }
};

class SoundHooks {
public:
    enum class Link { Enemy, Attacker, Leader };

    // The live fighter the reference names, or null.
    virtual ZSprite* Resolve(const SoundSpriteRef& ref);
    virtual int32_t PositionX(const ZSprite& fighter);
    // The fighter's slots, or null.
    virtual SlotValueHolder* Slots(ZSprite* fighter);
    virtual const SpriteData* Definition(const ZSprite& fighter);
    // The name of the fighter's definition ("" without one).
    virtual std::string DefinitionName(const ZSprite& fighter);
    // The linked fighter, or null when it has none.
    virtual const ZSprite* Linked(const ZSprite& fighter, Link link);
    // The fighter's sound-event handler for the five hashes; fighter and definition may be null
    // (a UI sound request).
    virtual void HandleSoundEvents(ZSprite* fighter, const SpriteData* definition,
                                   const uint32_t* hashes);
    // False without a scene; else the left and right world x of the camera's view.
    virtual bool CameraSpan(float* left, float* right);
    // The sound tables whose choosers savestates carry, in savestate order: the hit-spark
    // sprite's, then team slots 0..5 (a slot without a definition adds nothing). Written into
    // `tables` (emptied first), whose room is reused: every savestate asks.
    virtual void SaveStateSoundTables(std::vector<const SoundTable*>* tables);

    // The installed answers, else those of a game with no scene.
    static SoundHooks& Get();
    using Installation = Seam<SoundHooks>::Installation;

protected:
    ~SoundHooks() = default;
};
