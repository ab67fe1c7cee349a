#include "include_Z/Scene/ScenePauseInfo.h"

#include "ui/views/VantorelleUI.h"

#include "morvane/poison_clock.h"

void ScenePauseInfo::SetUnpaused(VantorelleUI* ui) {
    paused = false;
    pausingPlayer = -1;
    if (ui != nullptr) {
        // TODO: the HUD hears the pause notice (0) once the UI manager carries messages.
        ui->RemoveView("GameOptionsPause");
        ui->RemoveView("HelpScreenInGame");
    }
}
