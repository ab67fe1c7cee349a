#pragma once
// The scene's answers to the main menu's lobby browser (ui/views/LobbyBrowserServices.h), over
// its online manager: the matchmaking manager's social lobby helper, the lobby-search task and
// the matchmaking lobby's shutdown; the clock is the performance counter the lobby helpers use.
// The scene outlives it. Main thread only.

#include "ui/views/manager/LobbyBrowserServices.h"

class Scene;

class SceneLobbyBrowser final : public LobbyBrowserServices {
public:
    explicit SceneLobbyBrowser(Scene* scene) : mScene(scene) {}

    LobbyHelper* SocialLobbyHelper() override;
    bool PrepareLobbySearch(OptionsContainer& filters) override;
    void ShutdownLobby() override;
    double ClockSeconds() override;

private:
    Scene* mScene;
};
