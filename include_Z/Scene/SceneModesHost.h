#pragma once
// The scene's answers to what scripts and replay playback ask of the game modes: script
// savestates and "loadReplay" (LuaBindingModesHost), and the rewind list's savestates and seeds
// (ReplayPlayback::Host). Scripts name savestates by the handles the scene hands out, so a handle
// that was freed, or never came from here, is refused. The scene owns the host and installs it
// for its lifetime. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Fighter/LuaBindingModesHost.h"
#include "include_Z/Modes/ReplayPlayback.h"

class Scene;

class SceneModesHost final : public LuaBindingModesHost, public ReplayPlayback::Host {
public:
    explicit SceneModesHost(Scene* scene) : mScene(scene) {}
    SceneModesHost(const SceneModesHost&) = delete;
    SceneModesHost& operator=(const SceneModesHost&) = delete;

    bool CreateSaveState(SaveStateBlock* out) override;
    bool LoadSaveState(const SaveStateBlock& state) override;
    void FreeSaveState(const SaveStateBlock& state) override;
    bool ReadReplayInputsFromFile(const std::string& path, int mode) override;
    // The tutorial's show-me prompts go to the scene's ShowMeController.
    void InitInputPrompts(const std::string& name) override;
    void AddInputPrompt(const std::string& motion, int frame, const std::string& input,
                        const std::string& details) override;

    std::unique_ptr<SaveState> TakeSaveState() override;
    bool LoadSaveState(const SaveState& state) override;
    int32_t SlotOpSeed() const override;
    int32_t SoundSeed() const override;
    void SetSeeds(int32_t slotOpSeed, int32_t soundSeed) override;

private:
    Scene* mScene;
};
