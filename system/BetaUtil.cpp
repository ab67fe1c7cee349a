#include "system/BetaUtil.h"

#include "include_Z/Modes/TrophyManager.h"
#include "system/GameState.h"
#include "system/GameStateFiles.h"
#include "system/ProcessUtil.h"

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
    // TODO: with a scene, send UI message 60 to the view "Global" (its beta marker) once the UI
    // manager offers VantorelleUI::SendMsgToView.
    if (enable) {
        // The beta build awards no achievements.
        if (TrophyManager::instance != nullptr) {
            TrophyManager::instance->Shutdown();
        }
        TrophyManager::is_enabled = false;
    }
}

// TODO: open the confirmation screen "BetaSwitch" with VantorelleUI::AddView once the UI manager
// offers it; character select reads "OPT_STR_BETASWITCH_NO_SAVE" when it closes.
void PromptBetaSwitch() {}

}  // namespace BetaUtil
