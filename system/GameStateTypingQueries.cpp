#include "system/GameStateTypingQueries.h"

#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"

namespace {

GameStateTypingQueries gQueries;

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

int GameStateTypingQueries::GetSceneState() const {
    return GameState::pScene != nullptr ? GameState::pScene->mSceneState : 0;
}

int GameStateTypingQueries::GetMatchState() const {
    return GameState::pScene != nullptr ? GameState::pScene->Fight().mMatchState : 0;
}

bool GameStateTypingQueries::IsPaused() const {
    return GameState::pScene != nullptr && GameState::pScene->mPaused;
}

void GameStateTypingQueries::Install() {
    TypingOfTheVants::Install(&gQueries);
}

void GameStateTypingQueries::Uninstall() {
    TypingOfTheVants::Install(nullptr);
}
