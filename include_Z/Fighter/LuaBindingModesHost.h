#pragma once
// What game scripts ask of the game modes (savestates, replays, the tutorial's input prompts)
// through the Lua binding. The modes are above the fighters, so the scene installs its answers
// for its lifetime (a seam of the system/Seam.h shape). Without an installation, `saveState` and
// `loadReplay` raise a script error saying they are not available and `setInputPrompts` returns
// false; the default object captures, restores and reads nothing. Main thread only.

#include <cstdint>
#include <string>

#include "system/Seam.h"

class LuaBindingModesHost {
public:
    // A captured fight as scripts hold it: the block, its length and its checksum.
    struct SaveStateBlock {
        void* block = nullptr;
        uint32_t length = 0;
        uint32_t checksum = 0;
    };

    // Captures the running fight; false when none can be made.
    virtual bool CreateSaveState(SaveStateBlock* out);
    // Restores a capture this host made (and re-checks the point character's art); false for a
    // block it did not hand out, one already freed, or a failed restore.
    virtual bool LoadSaveState(const SaveStateBlock& state);
    // Frees a capture this host made; anything else is ignored.
    virtual void FreeSaveState(const SaveStateBlock& state);
    // Reads replay inputs from a game path already confined to the game's folders.
    virtual bool ReadReplayInputsFromFile(const std::string& path, int mode);
    // The tutorial's show-me input list: cleared with Init, then filled entry by entry.
    virtual void InitInputPrompts(const std::string& name);
    virtual void AddInputPrompt(const std::string& motion, int frame, const std::string& input,
                                const std::string& details);

    // The installed answers, else the default object.
    static LuaBindingModesHost& Get();
    // Whether an installation provides the modes (scripts are told when they are absent).
    static bool IsAvailable() { return Seam<LuaBindingModesHost>::IsInstalled(); }
    using Installation = Seam<LuaBindingModesHost>::Installation;

protected:
    ~LuaBindingModesHost() = default;
};
