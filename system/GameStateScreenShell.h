#pragma once
// The shell driver's answers to the title and menu screens (ui/views/ScreenShell.h): its
// command-line switches, the input manager, menu input, quitting and the beta switch.
// GameState::Init installs it. Main thread only.

#include "ui/views/ScreenShell.h"

class GameStateScreenShell final : public ScreenShell {
public:
    bool NoMainMenuMode() override;
    bool ShuttingDown() override;
    const InputManager* Input() override;
    MenuInput ReadMenuInput() override;
    void QuitGame() override;
    bool BetaActive() override;
    void SetBetaEnabled(bool beta) override;
    void PromptBetaSwitch() override;
    bool HasArtGallery() override;
    bool ReplaysEnabled() override;
    bool MenuWrapDisabled() override;
    bool TypingModeEnabled() override;

    static void Install();
    static void Uninstall();
};
