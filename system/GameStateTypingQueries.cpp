/*
 * Answers the typing mode's questions by reading GameState afresh on each call, so nothing is
 * cached between frames. Without a scene the questions about it give false or 0, and without an
 * input manager no key counts as pressed. Install hands one shared object to the mode through an
 * optional installation, which Uninstall destroys.
 */
#include "system/GameStateTypingQueries.h"

#include <optional>

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/InputManager.h"

namespace {

GameStateTypingQueries gQueries;
// Declared after gQueries so that it ends first at exit, since it holds that object's address.
std::optional<TypingOfTheVants::SceneQueries::Installation> gInstallation;

}  // namespace

bool GameStateTypingQueries::IsSwitchOn() const {
    return GameState::TheTypingOfTheVantsEnabled();
}

bool GameStateTypingQueries::HasScene() const {
    return GameState::pScene != nullptr;
}

bool GameStateTypingQueries::IsOnlineMatch() const {
    return GameState::pScene != nullptr && GameState::pScene->IsOnlineFight();
}

bool GameStateTypingQueries::HasTrainingOptions() const {
    // A fight whose description file asked for training mode.
    return GameState::pScene != nullptr && GameState::pScene->mFightFileTrainingMode;
}

// HasScene tells a missing scene apart from one whose state is 0.
int GameStateTypingQueries::GetSceneState() const {
    return GameState::pScene != nullptr ? GameState::pScene->mSceneState : 0;
}

int GameStateTypingQueries::GetMatchState() const {
    return GameState::pScene != nullptr ? GameState::pScene->Fight().mMatchState : 0;
}

bool GameStateTypingQueries::IsPaused() const {
    return GameState::pScene != nullptr && GameState::pScene->mPaused;
}

bool GameStateTypingQueries::WasRawKeyPressed(int key) const {
    return GameState::pInput != nullptr && GameState::pInput->GetRawKeyWasPressed(key);
}

void GameStateTypingQueries::SwitchOn() {
    GameState::EnableTheTypingOfTheVants(true);
}

void GameStateTypingQueries::Install() {
    if (!gInstallation) {
        gInstallation.emplace(&gQueries);
    }
}

void GameStateTypingQueries::Uninstall() {
    gInstallation.reset();
}
