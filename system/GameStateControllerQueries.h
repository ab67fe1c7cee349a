#pragma once
// The shell driver's answers to the controls (include_Z/Controls/ControllerSceneQueries.h) from
// the scene, its UI manager, the typing mode and the command line. GameState::Init installs it.
// Main thread only.

#include "include_Z/Controls/ControllerSceneQueries.h"

class GameStateControllerQueries final : public ControllerSceneQueries {
public:
    bool HasScene() const override;
    int GetSceneState() const override;
    bool IsPaused() const override;
    bool IsViewActive(const std::string& view) const override;
    bool GetGameOption(const std::string& key, std::string* value) const override;
    bool IsTypingModeEnabled() const override;
    bool IsEnteringAWord() const override;
    bool HandleSOCDLikeHitbox() const override;
    // UIMSG_BANNER with (banner, text) to the first handler named `view`.
    void SendBannerMessage(const std::string& view, const std::string& banner,
                           const std::string& text) override;

    // Installs the process's one instance; Uninstall restores the answers of no scene.
    static void Install();
    static void Uninstall();
};
