/*
 * Lets the game option code read and change settings kept in GameState without touching those
 * globals itself. Each method passes straight through to the current value, and Install registers
 * the one shared object.
 */
#include "system/GameStateOptionTargets.h"

#include <optional>

#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateGGPO.h"
#include "system/GameStateVideo.h"

namespace {

GameStateOptionTargets gTargets;
// Declared after gTargets so that it is destroyed first, while the object it points to still
// exists.
std::optional<GameOptionTargets::Installation> gInstallation;

}  // namespace

int GameStateOptionTargets::GGPODelay() const {
    return GameState::ggpo_delay;
}

void GameStateOptionTargets::SetGGPODelay(int frames) {
    GameState::ggpo_delay = frames;
}

VideoModeInfo GameStateOptionTargets::CurrentVideoMode() const {
    return GameState::currentVideoModeInfo;
}

VideoModeInfo GameStateOptionTargets::DesiredVideoMode() const {
    return GameState::desiredVideoModeInfo;
}

// Only records the wish; the current mode is not changed here.
void GameStateOptionTargets::SetDesiredVideoMode(const VideoModeInfo& mode) {
    GameState::desiredVideoModeInfo = mode;
}

// Builds a fresh list in the order of GameState::videoModes, empty when that is empty.
std::vector<GameOptionTargets::DisplayMode> GameStateOptionTargets::DisplayModes() const {
    std::vector<DisplayMode> modes;
    for (const GameState::DEVMODE& mode : GameState::videoModes) {
        modes.push_back({mode.unused, mode.width, mode.height});
    }
    return modes;
}

void GameStateOptionTargets::SetAllowMinimize(bool allow) {
    GameState::bAllowMinimize = allow;
}

bool GameStateOptionTargets::ResolutionFromCommandLine() const {
    return GameState::bResolutionOverriddenFromCommandLine;
}

bool GameStateOptionTargets::ShouldVSync() const {
    return GameState::ShouldVSync();
}

void GameStateOptionTargets::Install() {
    // Further calls change nothing.
    if (!gInstallation) {
        gInstallation.emplace(&gTargets);
    }
}
