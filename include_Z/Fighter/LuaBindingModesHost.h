#pragma once
// What game scripts ask of the game modes (savestates, replays, the tutorial's input prompts)
// through the Lua binding. The modes are above the fighters, so the scene installs its answers
// for its lifetime and installs null before it goes. Without them, `saveState` and `loadReplay`
// raise a script error saying they are not available and `setInputPrompts` returns false.
// Main thread only.

#include <cstdint>
#include <string>

class LuaBindingModesHost {
public:
    // A captured fight as scripts hold it: the block, its length and its checksum.
    struct SaveStateBlock {
        void* block = nullptr;
        uint32_t length = 0;
        uint32_t checksum = 0;
    };

    // Captures the running fight; false when none can be made.
    virtual bool CreateSaveState(SaveStateBlock* out) = 0;
    // Restores a capture this host made (and re-checks the point character's art); false for a
    // block it did not hand out, one already freed, or a failed restore.
    virtual bool LoadSaveState(const SaveStateBlock& state) = 0;
    // Frees a capture this host made; anything else is ignored.
    virtual void FreeSaveState(const SaveStateBlock& state) = 0;
    // Reads replay inputs from a game path already confined to the game's folders.
    virtual bool ReadReplayInputsFromFile(const std::string& path, int mode) = 0;
    // The tutorial's show-me input list: cleared with Init, then filled entry by entry.
    virtual void InitInputPrompts(const std::string& name) = 0;
    virtual void AddInputPrompt(const std::string& motion, int frame, const std::string& input,
                                const std::string& details) = 0;

    // `host` stays owned by the caller, who installs null before destroying it.
    static void Install(LuaBindingModesHost* host);
    static LuaBindingModesHost* Get();

protected:
    ~LuaBindingModesHost() = default;
};
