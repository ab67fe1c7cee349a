#pragma once
// The scene's game options: their defaults, the start-up load of the three option containers
// (game options, video settings, button configuration) and the appliers that push option values
// into the systems using them: sound, UI, video, language, fight rules and the rollback delay.
// An absent key leaves its target as it was (volumes take 100, the screen size 1.0); no applier
// fails. Process-wide targets (video modes, rollback delay) go through GameOptionTargets. A
// component of the scene, which owns it and outlives it. Main thread only.

class Scene;

class SceneGameOptions final {
public:
    explicit SceneGameOptions(Scene* scene) : mScene(scene) {}
    SceneGameOptions(const SceneGameOptions&) = delete;
    SceneGameOptions& operator=(const SceneGameOptions&) = delete;

    // Writes the defaults (only the always-written ones while paused); true when the language was
    // set to something other than "Default" and must be applied again.
    bool RestoreDefaultOptions();
    void ApplyMusicVolumeSetting();
    void ApplySFXVolumeSetting();
    void ApplySFXVolumeSettingPercentageToDodovSounds(float factor);
    void ApplyVOVolumeSetting();
    void ApplyChatVolumeSetting();
    void ApplyUISizeSetting();
    void ApplyScreenSizeSetting();
    void ApplyGameLanguageSetting();
    void ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight);
    void ApplyVideoSettings();
    void ApplyTimeLimitSetting();
    void ApplyTimeLimitTeamsSetting();
    void ApplyNumRoundsSetting();
    void ApplyNumRoundsTeamsSetting();
    void ApplyGGPOSetting();
    void ApplyNonInteractiveGameOptions();
    void ApplyAllGameOptions();
    // Start-up, once the save data is ready: defaults, then the three saved containers over
    // them, then every applier.
    void LoadGameOptions();

private:
    Scene* mScene;
};
