#include "include_Z/Scene/ScenePauseInfo.h"

#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/VantorelleUI.h"

#include "morvane/poison_clock.h"

void ScenePauseInfo::SetUnpaused(VantorelleUI* ui) {
    paused = false;
    pausingPlayer = -1;
    if (ui != nullptr) {
        const float notice = 0.0f;
        ui->SendMsgToView("HUD", MakeUIMessage<UIMSG_PAUSE_NOTICE>(notice), false);
        ui->RemoveView("GameOptionsPause");
        ui->RemoveView("HelpScreenInGame");
    }
}
