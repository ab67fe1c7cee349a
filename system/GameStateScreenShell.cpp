/*
 * Answers the screens' questions about the shell, such as menu input, beta state and enabled
 * features, by forwarding each call to GameState or a helper. No answer is cached, so each call
 * sees the current state. Install and Uninstall register and withdraw the one shared object.
 */
#include "system/GameStateScreenShell.h"

#include <optional>

#include "include_Z/Modes/TypingOfTheVants.h"
#include "system/BetaUtil.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateFiles.h"
#include "system/InputUtil.h"
#include "system/SystemHelper.h"

namespace {

GameStateScreenShell gShell;
std::optional<ScreenShell::Installation> gInstallation;

}  // namespace

bool GameStateScreenShell::NoMainMenuMode() {
    return GameState::IsNoMainMenuMode();
}

bool GameStateScreenShell::ShuttingDown() {
    return GameState::IsShuttingDown();
}

const InputManager* GameStateScreenShell::Input() {
    return GameState::pInput;
}

ScreenShell::MenuInput GameStateScreenShell::ReadMenuInput() {
    MenuInput menu;
    // Without an input manager the menu is returned as constructed, with nothing parsed into it.
    if (GameState::pInput != nullptr) {
        InputUtil::ParseMenuInput(GameState::pInput, nullptr, menu.accept, menu.back, menu.vertical,
                                  menu.horizontal, menu.start, menu.page);
    }
    return menu;
}

void GameStateScreenShell::QuitGame() {
    theSystemHelper.QuitGame();
}

bool GameStateScreenShell::BetaActive() {
    // Beta mode counts only while the beta is also allowed.
    return BetaUtil::IsBetaAllowed() && BetaUtil::sBetaMode;
}

void GameStateScreenShell::SetBetaEnabled(bool beta) {
    BetaUtil::SetBetaEnabled(beta);
}

void GameStateScreenShell::PromptBetaSwitch() {
    BetaUtil::PromptBetaSwitch();
}

bool GameStateScreenShell::HasArtGallery() {
    return GameState::HasArtGalleryPackage();
}

bool GameStateScreenShell::ReplaysEnabled() {
    return GameState::AreReplaysEnabled();
}

bool GameStateScreenShell::MenuWrapDisabled() {
    return GameState::bDisableMenuWrap;
}

bool GameStateScreenShell::TypingModeEnabled() {
    return TypingOfTheVants::GetInstance()->IsEnabled();
}

void GameStateScreenShell::Install() {
    // A second Install without an Uninstall in between does nothing.
    if (!gInstallation) {
        gInstallation.emplace(&gShell);
    }
}

void GameStateScreenShell::Uninstall() {
    // Harmless when nothing is installed, and a later Install registers the object again.
    gInstallation.reset();
}
