/*
 * Answers the controls' questions by looking at the current scene, the typing mode and the command
 * line flags each time it is asked, and caches nothing. Install makes the one static object the
 * active provider, and Uninstall ends that. Questions about the scene have a neutral answer while
 * GameState::pScene is null, so they may be asked before a scene exists.
 */
#include "system/GameStateControllerQueries.h"

#include <optional>

#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

namespace {
GameStateControllerQueries gQueries;
// Declared after gQueries, so at exit it is destroyed first, while the object it points to still
// exists.
std::optional<ControllerSceneQueries::Installation> gInstallation;
}  // namespace

bool GameStateControllerQueries::HasScene() const {
    return GameState::pScene != nullptr;
}

// Gives 0 without a scene; HasScene tells whether the number comes from a real one.
int GameStateControllerQueries::GetSceneState() const {
    return GameState::pScene != nullptr ? GameState::pScene->mSceneState : 0;
}

bool GameStateControllerQueries::IsPaused() const {
    return GameState::pScene != nullptr && GameState::pScene->mPaused;
}

bool GameStateControllerQueries::IsViewActive(const std::string& view) const {
    return GameState::pScene != nullptr && GameState::pScene->mUI.GetActiveView(view) != nullptr;
}

// Without a scene it returns false and leaves `value` untouched.
bool GameStateControllerQueries::GetGameOption(const std::string& key, std::string* value) const {
    return GameState::pScene != nullptr &&
           GameState::pScene->mGameOptions.GetOptionString(key, value);
}

// Needs no scene; the typing mode is its own singleton.
bool GameStateControllerQueries::IsTypingModeEnabled() const {
    return TypingOfTheVants::GetInstance()->IsEnabled();
}

bool GameStateControllerQueries::IsEnteringAWord() const {
    return TypingOfTheVants::GetInstance()->IsEnteringAWord();
}

bool GameStateControllerQueries::HandleSOCDLikeHitbox() const {
    return GameState::bHandleSOCDLikeHitbox;
}

void GameStateControllerQueries::SendBannerMessage(const std::string& view,
                                                   const std::string& banner,
                                                   const std::string& text) {
    // Without a scene the message is dropped, not queued for later.
    if (GameState::pScene == nullptr) {
        return;
    }
    const UIMessagePair pair{banner, text};
    GameState::pScene->mUI.SendMsgToView(view, MakeUIMessage<UIMSG_BANNER>(pair), true);
}

void GameStateControllerQueries::Install() {
    // A second call keeps the existing installation.
    if (!gInstallation) {
        gInstallation.emplace(&gQueries);
    }
}

void GameStateControllerQueries::Uninstall() {
    gInstallation.reset();
}
