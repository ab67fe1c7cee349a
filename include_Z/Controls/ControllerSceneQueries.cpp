/*
 * Provides the answers the controls get until a driver installs its own. Get() passes the seam a
 * file-local fallback object that overrides nothing, so the base-class bodies below answer for it.
 * An installed class can override just some of the questions and inherit the rest.
 */
#include "include_Z/Controls/ControllerSceneQueries.h"

#include "morvane/poison_clock.h"

namespace {

class NoScene final : public ControllerSceneQueries {};

NoScene gNoScene;

}  // namespace

bool ControllerSceneQueries::HasScene() const {
    return false;
}

int ControllerSceneQueries::GetSceneState() const {
    // Matches none of the states 2, 3 and 4, so tests for a fight or character select fail.
    return -1;
}

bool ControllerSceneQueries::IsPaused() const {
    return false;
}

bool ControllerSceneQueries::IsViewActive(const std::string& /*view*/) const {
    return false;
}

bool ControllerSceneQueries::GetGameOption(const std::string& /*key*/,
                                           std::string* /*value*/) const {
    // The output string is left as it was, so test the result before reading it.
    return false;
}

bool ControllerSceneQueries::IsTypingModeEnabled() const {
    return false;
}

bool ControllerSceneQueries::IsEnteringAWord() const {
    return false;
}

bool ControllerSceneQueries::HandleSOCDLikeHitbox() const {
    return false;
}

void ControllerSceneQueries::SendBannerMessage(const std::string& /*view*/,
                                               const std::string& /*banner*/,
                                               const std::string& /*text*/) {}

ControllerSceneQueries& ControllerSceneQueries::Get() {
    return Seam<ControllerSceneQueries>::Get(gNoScene);
}
