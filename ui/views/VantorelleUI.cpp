#include "ui/views/VantorelleUI.h"

#include "system/LogManager.h"

void VantorelleUI::ClearDrawing() {}

UIHandler* VantorelleUI::GetActiveView(const std::string& /*view*/) const {
    return nullptr;
}

void VantorelleUI::TEMPBackFromOldMenu() {
    gLogManager.Log("TEMPBackFromOldMenu: no screen to return to");
}
