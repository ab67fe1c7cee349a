#include "system/ButtonConfigSaveData.h"

#include "system/GameState.h"

ButtonConfigSaveData theButtonConfigSaveData;

bool ButtonConfigSaveData::InitializeSaveData() {
    return GameState::ResetKeys();
}
