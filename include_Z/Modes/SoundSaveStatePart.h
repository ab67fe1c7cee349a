#pragma once
// The sound channels' part of a savestate: a copy of SoundEffect::SaveStateInfo with its two
// lists. Its content for the checksum is every value of the record, the sound frame counter
// excepted (it runs through menus too): request starts count by their age. The table, chooser and
// selection a channel points at count only as present or absent, since their addresses differ
// between processes while the tables themselves are the loaded data.

#include "include_Z/Modes/SaveState.h"
#include "include_Z/Sound/SoundEffect.h"

class SoundSaveStatePart final : public SaveState::Part {
public:
    // Takes the channel system's state now (SoundEffect::SaveInfoTo).
    static SoundSaveStatePart& TakeInto(SaveState* state);
    // Gives it back (SoundEffect::LoadInfoFrom); false when the next part is not the sound's.
    static bool LoadFrom(SaveState::Reader* reader);

    void AddContent(Fletcher32* sum) const override;

    SoundEffect::SaveStateInfo info;
};
