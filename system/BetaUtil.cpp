#include "system/BetaUtil.h"

#include "include_Z/Modes/TrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateFiles.h"
#include "system/ProcessUtil.h"
#include "ui/views/manager/UIMessageData.h"

namespace BetaUtil {

bool sBetaMode = false;

bool IsBetaAllowed() {
    return true;
}

void SetBetaEnabled(bool enable) {
    if (enable == sBetaMode) {
        return;
    }
    sBetaMode = enable;
    if (GameState::ArePackagesMounted()) {
        // The running instance cannot change the data it mounted.
        ProcessUtil::RelaunchQZProcess(enable ? "-beta" : "", enable ? "" : "-beta");
        return;
    }
    // The global overlay shows or hides its beta marker; during command-line processing there
    // is no scene yet, and the overlay reads the mode when it starts.
    if (GameState::pScene != nullptr) {
        GameState::pScene->mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_BETA_CHANGED>(), true);
    }
    if (enable) {
        // The beta build awards no achievements.
        if (TrophyManager::instance != nullptr) {
            TrophyManager::instance->Shutdown();
        }
        TrophyManager::is_enabled = false;
    }
}

void PromptBetaSwitch() {
    if (GameState::pScene != nullptr) {
        GameState::pScene->mUI.AddView("BetaSwitch");
    }
}

}  // namespace BetaUtil
