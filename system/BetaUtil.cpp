#include "system/BetaUtil.h"

#include "include_Z/Modes/TrophyManager.h"

namespace BetaUtil {

bool sBetaMode = false;

bool IsBetaAllowed() {
    return true;
}

// TODO: minimal until the package mounting and the relaunch exist: a switch after mounting must
// relaunch the program with "-beta" added or removed, and a switch with a scene tells the global
// overlay (UI message 60). Today only the command line switches, before anything is mounted.
void SetBetaEnabled(bool enable) {
    if (enable == sBetaMode) {
        return;
    }
    sBetaMode = enable;
    if (enable) {
        if (TrophyManager::instance != nullptr) {
            TrophyManager::instance->Shutdown();
        }
        TrophyManager::is_enabled = false;
    }
}

}  // namespace BetaUtil
