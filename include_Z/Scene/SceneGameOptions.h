#pragma once
// The scene's game options: their defaults, the start-up load of the three option containers
// (game options, video settings, button configuration) and the appliers that push option values
// into the systems using them: sound, UI, video, language, fight rules and the rollback delay.
// An absent key leaves its target as it was (volumes take 100, the screen size 1.0); no applier
// fails. Process-wide targets (video modes, rollback delay) go through GameOptionTargets. It is
// also the option screens' answerer (ui/views/OptionsQueries.h): the containers, the appliers,
// a checked video mode, the palette code, practice training and the practice pause menu's kept
// submenu stacks. A component of the scene, which owns it and outlives it. Main thread only.

#include <string>
#include <vector>

#include "ui/views/manager/OptionsQueries.h"

class Scene;

class SceneGameOptions final : public OptionsQueries {
public:
    explicit SceneGameOptions(Scene* scene) : mScene(scene) {}
    SceneGameOptions(const SceneGameOptions&) = delete;
    SceneGameOptions& operator=(const SceneGameOptions&) = delete;

    // Writes the defaults (only the always-written ones while paused); true when the language was
    // set to something other than "Default" and must be applied again.
    bool RestoreDefaultOptions() override;
    void ApplyMusicVolumeSetting();
    void ApplySFXVolumeSetting();
    void ApplySFXVolumeSettingPercentageToDodovSounds(float factor);
    void ApplyVOVolumeSetting();
    void ApplyChatVolumeSetting();
    void ApplyUISizeSetting();
    void ApplyScreenSizeSetting();
    void ApplyGameLanguageSetting();
    // Asks for the display mode `modeIndex` (fullscreen) or a window of the given size, as the
    // video settings' screen mode says; an index or size it cannot use leaves that part as it is.
    void SetVideoMode(int modeIndex, int windowedWidth, int windowedHeight);
    void ApplyVideoSettings();
    void ApplyTimeLimitSetting();
    void ApplyTimeLimitTeamsSetting();
    void ApplyNumRoundsSetting();
    void ApplyNumRoundsTeamsSetting();
    void ApplyGGPOSetting();
    void ApplyNonInteractiveGameOptions() override;
    void ApplyAllGameOptions() override;
    // Start-up, once the save data is ready: defaults, then the three saved containers over
    // them, then every applier.
    void LoadGameOptions();

    // The option screens' answers.
    OptionsContainer* GameOptions() override;
    OptionsContainer* ButtonConfig() override;
    OptionsContainer* VideoSettings() override;
    void ApplyGameOptionNow(const std::string& key) override;
    // Refuses a fullscreen mode the display does not list and a window larger than its largest
    // mode: the frame loop would otherwise retry a mode it cannot set on every frame.
    bool ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight) override;
    void UnlockPaletteCode() override;
    void BeginPracticeTraining() override;
    bool ApplyTrainingModeOptions() override;
    bool PracticeTrainingRuns() const override;
    // The practice pause menu's stack, kept until its next opening takes it.
    void KeepPauseMenuStack(const SavedMenuStack& stack) override;
    SavedMenuStack TakePauseMenuStack() override;

private:
    Scene* mScene;
    // Written and read only by the option menus; empty at start.
    SavedMenuStack mPauseMenuStack;
};
