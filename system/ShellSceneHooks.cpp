/*
 * Gives the scene its answers before a driver is installed: every switch is off, no voice pack
 * exists, and no pad or key is active. An installed driver overrides these virtual bodies, and Get
 * chooses between the two.
 */
#include "system/ShellSceneHooks.h"

namespace {

class NotStarted final : public ShellSceneHooks {};

NotStarted gNotStarted;

}  // namespace

bool ShellSceneHooks::JPCharacterVoicesExist() {
    return false;
}

bool ShellSceneHooks::JPVoiceExistsForCharacter(const std::string& /*name*/) {
    return false;
}

bool ShellSceneHooks::JPStoryVoicesExist() {
    return false;
}

bool ShellSceneHooks::ExtraOfflineDelayActive() {
    return false;
}

// Returns at once, so code that waits through this hook loses no time before start-up.
void ShellSceneHooks::SleepMilliseconds(int /*ms*/) {}

bool ShellSceneHooks::EnableRollbackCamera() {
    return false;
}

bool ShellSceneHooks::CopiesImportantTextToClipboard() {
    return false;
}

bool ShellSceneHooks::EnableExtraSuperShadows() {
    return false;
}

bool ShellSceneHooks::DisplayOnlinePerformanceBorder() {
    return false;
}

bool ShellSceneHooks::GamepadConnected(int /*pad*/) {
    return false;
}

bool ShellSceneHooks::KeyWentDown(int /*key*/) {
    return false;
}

ShellSceneHooks& ShellSceneHooks::Get() {
    return Seam<ShellSceneHooks>::Get(gNotStarted);
}
